# console_program(NAME [LIBS lib...]): the program NAME from NAME.cpp in the calling folder, its
# routine as a library for the dialogue tests, and NAME_test.cpp as its tests.
# NAME.cpp defines `void NAME_main()` in namespace `programs`; main.cpp is generated.
# Every program is recorded in the global property CIRCUIT_PROGRAMS, so that tests over all
# programs (tests/) cover each one without being edited.

# A misspelt name must not pass as a program that simply is not there yet.
function(console_program name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "console_program(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    message(FATAL_ERROR "console_program(${name}): there is no ${name}.cpp in "
                        "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_property(known GLOBAL PROPERTY CIRCUIT_PROGRAMS)
  if(name IN_LIST known)
    message(FATAL_ERROR "console_program(${name}): a program of that name exists already")
  endif()
  set_property(GLOBAL APPEND PROPERTY CIRCUIT_PROGRAMS ${name})
  # Libraries may be defined in folders read later; they are checked when all are read.
  set_property(GLOBAL PROPERTY CIRCUIT_PROGRAM_LIBS_${name} ${ARG_LIBS})

  add_library(${name}_routine STATIC ${name}.cpp)
  target_link_libraries(${name}_routine PUBLIC console dialogue ${ARG_LIBS})
  set(main_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp)
  file(CONFIGURE OUTPUT ${main_file} CONTENT
"#include \"console/program.hpp\"
namespace programs { void ${name}_main(); }
int main() { return console::run_program(\"${name}\", programs::${name}_main); }
")
  add_executable(${name} ${main_file})
  target_link_libraries(${name} PRIVATE ${name}_routine)
  circuit_fast_start(${name})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  if(CIRCUIT_TESTS)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}_test.cpp)
      add_executable(${name}_test ${name}_test.cpp)
      target_link_libraries(${name}_test PRIVATE ${name}_routine console_testing console_e2e
                                                 GTest::gtest_main)
      target_compile_definitions(${name}_test PRIVATE PROGRAM_BINARY="$<TARGET_FILE:${name}>")
      add_dependencies(${name}_test ${name})
      gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
    else()
      message(WARNING "console_program(${name}): no ${name}_test.cpp, the program has no "
                      "dialogue tests")
    endif()
  endif()
endfunction()

# Half of a short run used to be the dynamic loader binding the C++ runtime; linked in, a
# program starts with a few relocations of its own. The sanitizers need the shared runtime.
function(circuit_fast_start target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CIRCUIT_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# Called once every folder is read: each LIBS entry must name a target. Writes the list of
# program binaries to programs.txt in the build folder (bench/ starts each one).
function(circuit_check_programs)
  get_property(programs GLOBAL PROPERTY CIRCUIT_PROGRAMS)
  foreach(name IN LISTS programs)
    get_property(libs GLOBAL PROPERTY CIRCUIT_PROGRAM_LIBS_${name})
    foreach(lib IN LISTS libs)
      if(NOT TARGET ${lib})
        message(SEND_ERROR "console_program(${name}): LIBS names ${lib}, which is no target")
      endif()
    endforeach()
  endforeach()
  set(binaries "")
  foreach(name IN LISTS programs)
    string(APPEND binaries "$<TARGET_FILE:${name}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${binaries}")
endfunction()
