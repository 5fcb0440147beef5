# The program writing into a pipe whose reader goes away, as in
# `loan-projection < input | head -c 100`: it must end at once and quietly,
# killed by SIGPIPE or (on Windows, which has no such signal) with status 141,
# and never write to standard error.
# Variables: PROGRAM EMULATOR WORK_DIR
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK_DIR}")
# Far more output than a pipe holds, so the program is still writing when
# head has gone.
string(REPEAT "5 1000 500 " 5000 scenarios)
file(WRITE "${WORK_DIR}/closed_pipe.in" "${scenarios}-1\n")
find_program(HEAD head REQUIRED)
execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}"
  COMMAND "${HEAD}" -c 100
  INPUT_FILE "${WORK_DIR}/closed_pipe.in"
  OUTPUT_FILE "${WORK_DIR}/closed_pipe.out"
  ERROR_VARIABLE err
  RESULTS_VARIABLE statuses)
list(GET statuses 0 status)
file(SIZE "${WORK_DIR}/closed_pipe.out" length)
if(NOT (status STREQUAL "SIGPIPE" OR status STREQUAL "141") OR NOT err STREQUAL "" OR NOT length EQUAL 100)
  message(FATAL_ERROR "program status ${status} (expected SIGPIPE or 141), ${length} bytes read, "
                      "standard error:\n${err}")
endif()
