# The program's command line through the real binary: each row gives the
# arguments, the exit status, standard output and standard error. Standard
# input holds a negative rate, so a row that runs the dialogue writes the rate
# prompt and one that must not run it writes nothing. The help and version
# texts are kept with LF line ends; with TEXT_LINE_END=CRLF (Windows) they and
# the messages are expected with CR LF.
# Variables: PROGRAM EMULATOR DIR (tests/command_line) WORK_DIR VERSION TEXT_LINE_END
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(prompt "Enter interest rate (in %, -ve to stop): ")
set(try " (try 'loan-projection --help')\n")

function(expected_file name out)
  file(READ "${DIR}/${name}" text)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
expected_file(help.txt help)
expected_file(version.txt version)

set(failures "")
set(row_number 0)
# check(STATUS n OUT text ERR text ARGS arguments...)
function(check)
  cmake_parse_arguments(PARSE_ARGV 0 row "" "STATUS;OUT;ERR" "ARGS")
  math(EXPR row_number "${row_number} + 1")
  set(row_number ${row_number} PARENT_SCOPE)
  set(out_file "${WORK_DIR}/row${row_number}.out")
  set(err_file "${WORK_DIR}/row${row_number}.err")
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${row_ARGS}
                  INPUT_FILE "${DIR}/dialogue.in" OUTPUT_FILE "${out_file}" ERROR_FILE "${err_file}"
                  RESULT_VARIABLE status)
  set(problems "")
  if(NOT status STREQUAL row_STATUS)
    string(APPEND problems "  exit status ${status}, expected ${row_STATUS}\n")
  endif()
  foreach(stream OUT ERR)
    set(wanted "${row_${stream}}")
    if(TEXT_LINE_END STREQUAL "CRLF")
      string(REPLACE "\n" "\r\n" wanted "${wanted}")
    endif()
    string(HEX "${wanted}" wanted)
    string(TOLOWER ${stream} name)
    file(READ "${WORK_DIR}/row${row_number}.${name}" actual HEX)
    if(NOT actual STREQUAL wanted)
      file(READ "${WORK_DIR}/row${row_number}.${name}" actual_text)
      string(APPEND problems "  std${name} differs:\n  expected (hex): ${wanted}\n  actual (hex):   ${actual}\n"
             "  actual text:\n${actual_text}\n")
    endif()
  endforeach()
  if(problems)
    set(failures "${failures}arguments [${row_ARGS}]:\n${problems}" PARENT_SCOPE)
  endif()
endfunction()

check(ARGS --help STATUS 0 OUT "${help}")
check(ARGS -h STATUS 0 OUT "${help}")
check(ARGS --he STATUS 0 OUT "${help}")
check(ARGS --version STATUS 0 OUT "${version}")
check(ARGS -V STATUS 0 OUT "${version}")
check(ARGS --vers STATUS 0 OUT "${version}")
# The first option decides; operands count only when no option did.
check(ARGS --help --bogus STATUS 0 OUT "${help}")
check(ARGS -Vh STATUS 0 OUT "${version}")
check(ARGS extra --version STATUS 0 OUT "${version}")
check(ARGS --bogus --help STATUS 2 ERR "loan-projection: unrecognized option '--bogus'${try}")
check(ARGS -x STATUS 2 ERR "loan-projection: invalid option -- 'x'${try}")
check(ARGS -hx STATUS 0 OUT "${help}")
check(ARGS -xh STATUS 2 ERR "loan-projection: invalid option -- 'x'${try}")
check(ARGS --help=yes STATUS 2 ERR "loan-projection: option '--help' doesn't allow an argument${try}")
check(ARGS --version= STATUS 2 ERR "loan-projection: option '--version' doesn't allow an argument${try}")
check(ARGS --helpful STATUS 2 ERR "loan-projection: unrecognized option '--helpful'${try}")
check(ARGS 5 STATUS 2 ERR "loan-projection: extra operand '5'${try}")
check(ARGS - STATUS 2 ERR "loan-projection: extra operand '-'${try}")
check(ARGS -- --help STATUS 2 ERR "loan-projection: extra operand '--help'${try}")
check(ARGS "--a\"b\\c" STATUS 2 ERR "loan-projection: unrecognized option '--a\\\"b\\\\c'${try}")
check(ARGS "--12345678901234567890123456789012345678901234567890" STATUS 2
      ERR "loan-projection: unrecognized option '--12345678901234567890123456789012345678...'${try}")
# "--" alone ends the options and leaves none: the dialogue runs.
check(ARGS -- STATUS 0 OUT "${prompt}")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
