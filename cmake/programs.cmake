# console_program(NAME [LIBS lib...]): the program NAME from NAME.cpp in the calling folder, its
# routine as a library for the dialogue tests, and NAME_test.cpp (if present) as its tests.
# NAME.cpp defines `void NAME_main()` in namespace `programs`; main.cpp is generated.
function(console_program name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    message(STATUS "${name}: no ${name}.cpp yet, skipped")
    return()
  endif()
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      message(STATUS "${name}: ${lib} not built yet, skipped")
      return()
    endif()
  endforeach()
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
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  if(CIRCUIT_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}_test.cpp)
    add_executable(${name}_test ${name}_test.cpp)
    target_link_libraries(${name}_test PRIVATE ${name}_routine console_testing GTest::gtest_main)
    target_compile_definitions(${name}_test PRIVATE PROGRAM_BINARY="$<TARGET_FILE:${name}>")
    add_dependencies(${name}_test ${name})
    if(TARGET console_e2e)
      target_link_libraries(${name}_test PRIVATE console_e2e)
    endif()
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
