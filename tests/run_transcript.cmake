# Runs the program once on CASE.in and compares standard output with CASE.out,
# standard error with CASE.err (empty when there is no such file) and the exit
# status with EXPECTED_STATUS, byte for byte. The expected messages are kept
# with LF line ends; with TEXT_LINE_END=CRLF (Windows) they are expected with
# CR LF. The table on standard output is CR LF everywhere.
get_filename_component(name "${CASE}" NAME)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(actual_out "${WORK_DIR}/${name}.out")
set(actual_err "${WORK_DIR}/${name}.err")

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}"
  INPUT_FILE "${CASE}.in"
  OUTPUT_FILE "${actual_out}"
  ERROR_FILE "${actual_err}"
  RESULT_VARIABLE status)

set(failures "")
if(NOT "${status}" STREQUAL "${EXPECTED_STATUS}")
  string(APPEND failures "exit status ${status}, expected ${EXPECTED_STATUS}\n")
endif()

foreach(stream out err)
  set(expected_file "${CASE}.${stream}")
  if(EXISTS "${expected_file}")
    file(READ "${expected_file}" expected HEX)
  else()
    set(expected "")
  endif()
  if(stream STREQUAL "err" AND TEXT_LINE_END STREQUAL "CRLF" AND EXISTS "${expected_file}")
    # Messages are printable text: read as text, they keep every byte.
    file(READ "${expected_file}" text)
    string(REPLACE "\n" "\r\n" text "${text}")
    string(HEX "${text}" expected)
  endif()
  file(READ "${WORK_DIR}/${name}.${stream}" actual HEX)
  if(NOT expected STREQUAL actual)
    file(READ "${WORK_DIR}/${name}.${stream}" actual_text)
    string(APPEND failures "std${stream} differs from ${expected_file}\n"
           "  expected (hex): ${expected}\n  actual (hex):   ${actual}\n  actual text:\n${actual_text}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "transcript ${name}:\n${failures}")
endif()
