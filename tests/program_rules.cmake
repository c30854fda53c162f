# cmake -P program_rules.cmake -DSOURCE_DIR=... -DWORK_DIR=...: configures small projects that
# declare programs through cmake/programs.cmake and checks that a misspelt program or library
# name fails the configure with a message naming it, while correct ones pass.
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# run_case(NAME EXPECT pass|fail MESSAGE text FOLDER_A lines FOLDER_B lines FILES names)
function(run_case case)
  cmake_parse_arguments(ARG "" "EXPECT;MESSAGE" "FOLDER_A;FOLDER_B;FILES" ${ARGN})
  set(dir ${WORK_DIR}/${case})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/src/a ${dir}/src/b)
  file(WRITE ${dir}/src/CMakeLists.txt
"cmake_minimum_required(VERSION 3.25)
project(program_rules LANGUAGES CXX)
set(CIRCUIT_TESTS OFF)
add_library(console INTERFACE)
add_library(dialogue INTERFACE)
include(${SOURCE_DIR}/cmake/programs.cmake)
add_subdirectory(a)
add_subdirectory(b)
circuit_check_programs()
")
  string(REPLACE ";" "\n" a "${ARG_FOLDER_A}")
  string(REPLACE ";" "\n" b "${ARG_FOLDER_B}")
  file(WRITE ${dir}/src/a/CMakeLists.txt "${a}\n")
  file(WRITE ${dir}/src/b/CMakeLists.txt "${b}\n")
  foreach(f IN LISTS ARG_FILES)
    file(WRITE ${dir}/src/${f} "")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir}/src -B ${dir}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok TRUE)
  if(ARG_EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
    set(ok FALSE)
  elseif(ARG_EXPECT STREQUAL "fail")
    if(result EQUAL 0)
      set(ok FALSE)
    else()
      string(REPLACE "\n  " " " joined "${err}")
      string(FIND "${joined}" "${ARG_MESSAGE}" at)
      if(at EQUAL -1)
        set(ok FALSE)
      endif()
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "${case}: expected the configure to ${ARG_EXPECT} "
                       "(\"${ARG_MESSAGE}\"), got status ${result}:\n${err}")
  endif()
  file(REMOVE_RECURSE ${dir})
endfunction()

run_case(correct_program EXPECT pass
         FOLDER_A "console_program(good)" FILES a/good.cpp a/good_test.cpp)
run_case(library_from_a_later_folder EXPECT pass
         FOLDER_A "console_program(good LIBS shared_bits)"
         FOLDER_B "add_library(shared_bits INTERFACE)" FILES a/good.cpp)
run_case(misspelt_program EXPECT fail MESSAGE "console_program(goood): there is no goood.cpp"
         FOLDER_A "console_program(goood)" FILES a/good.cpp)
run_case(misspelt_library EXPECT fail
         MESSAGE "console_program(good): LIBS names shared_bit, which is no target"
         FOLDER_A "console_program(good LIBS shared_bit)"
         FOLDER_B "add_library(shared_bits INTERFACE)" FILES a/good.cpp)
run_case(program_declared_twice EXPECT fail
         MESSAGE "console_program(good): a program of that name exists already"
         FOLDER_A "console_program(good)" FOLDER_B "console_program(good)"
         FILES a/good.cpp b/good.cpp)
