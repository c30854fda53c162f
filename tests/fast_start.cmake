# cmake -P fast_start.cmake -DREADELF=... -DBINARY=...: a program must start without the
# dynamic loader binding the C++ runtime or the sound library (that one is loaded when the
# first tone plays).
execute_process(COMMAND ${READELF} -d ${BINARY} RESULT_VARIABLE result OUTPUT_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the dynamic section of ${BINARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${out}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "libstdc\\+\\+|libasound|libgcc_s")
    message(FATAL_ERROR "${BINARY} binds ${entry} at start")
  endif()
endforeach()
