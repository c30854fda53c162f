# cmake -P output_gone.cmake -DBINARY=...: an endless input line while the reader of the output
# goes away (`cat /dev/zero | program | head -c1`): the program notices while it collects the
# line and ends in order within a second, status 0, nothing on standard error. A program that
# does not notice is killed after a few seconds, so a failing run cannot linger.
set(sources "cat /dev/zero" "yes | tr -d '\\n'")
foreach(source IN LISTS sources)
  execute_process(
    COMMAND bash -c "start=$EPOCHREALTIME
{ ${source}; } 2>/dev/null | timeout -s KILL 5 \"$1\" | head -c1 >/dev/null
status=\${PIPESTATUS[1]}
end=$EPOCHREALTIME
echo \"$status $(( (\${end//[.,]/} - \${start//[.,]/}) / 1000 ))\"" _ ${BINARY}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  string(STRIP "${out}" out)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^([0-9]+) ([0-9]+)$")
    message(FATAL_ERROR "${source}: the pipeline did not run: ${result} ${out} ${err}")
  endif()
  set(status ${CMAKE_MATCH_1})
  set(millis ${CMAKE_MATCH_2})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${source} | ${BINARY} | head -c1: exit status ${status} "
                        "after ${millis} ms (137: killed, still reading)")
  endif()
  if(millis GREATER 1000)
    message(FATAL_ERROR "${source} | ${BINARY} | head -c1: ended only after ${millis} ms")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${source} | ${BINARY} | head -c1: wrote to standard error: ${err}")
  endif()
endforeach()
