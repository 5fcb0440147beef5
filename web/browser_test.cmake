# Opens the built page in headless Chromium with the fields in its address and
# checks what it shows. With EXPECT_TABLE the page's #table text must equal the
# table the console program (PROGRAM) writes for the same input, lines joined
# by LF; otherwise #message must read EXPECT_MESSAGE and #table be empty.
# Variables: CHROMIUM PAGE PROGRAM WORK_DIR NAME RATE LOAN PAYMENT, and
# EXPECT_TABLE or EXPECT_MESSAGE.

# Percent-encodes every byte but letters, digits and -._~ for a query string.
function(url_encode text out)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(encoded "")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    math(EXPR value "0x${byte}")
    if((value GREATER_EQUAL 48 AND value LESS_EQUAL 57) OR (value GREATER_EQUAL 65 AND value LESS_EQUAL 90) OR
       (value GREATER_EQUAL 97 AND value LESS_EQUAL 122) OR value EQUAL 45 OR value EQUAL 46 OR value EQUAL 95 OR
       value EQUAL 126)
      string(ASCII ${value} character)
      string(APPEND encoded "${character}")
    else()
      string(TOUPPER "${byte}" byte)
      string(APPEND encoded "%${byte}")
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "${encoded}" PARENT_SCOPE)
endfunction()

# The text of the element with this id, from a DOM dump.
function(element_text dom id out)
  string(REGEX MATCH "id=\"${id}\"[^>]*>([^<]*)<" match "${dom}")
  set(text "${CMAKE_MATCH_1}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

url_encode("${RATE}" rate)
url_encode("${LOAN}" loan)
url_encode("${PAYMENT}" payment)
file(MAKE_DIRECTORY "${WORK_DIR}/${NAME}")
execute_process(
  COMMAND "${CHROMIUM}" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
          --disable-background-networking --disable-component-update --disable-sync
          "--user-data-dir=${WORK_DIR}/${NAME}/profile" --virtual-time-budget=10000 --dump-dom
          "file://${PAGE}?rate=${rate}&loan=${loan}&payment=${payment}"
  OUTPUT_VARIABLE dom ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT dom MATCHES "data-ready=\"true\"")
  message(FATAL_ERROR "the page did not finish loading (status ${status}):\n${dom}")
endif()
element_text("${dom}" table page_table)
element_text("${dom}" message page_message)

if(DEFINED EXPECT_TABLE)
  file(WRITE "${WORK_DIR}/${NAME}/input" "${RATE}\n${LOAN}\n${PAYMENT}\n-1\n")
  # Through a file read as hex: execute_process and file(READ) as text would
  # drop the carriage returns.
  execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${WORK_DIR}/${NAME}/input" OUTPUT_FILE "${WORK_DIR}/${NAME}/output"
                  RESULT_VARIABLE status)
  file(READ "${WORK_DIR}/${NAME}/output" console HEX)
  # The console writes the table after the amounts prompt and the line end
  # that closes its line, and an empty line after it; the page's table with
  # CR LF in place of LF must stand there, whole.
  string(REPLACE "\n" "\r\n" page_lines "${page_table}")
  string(HEX "amounts: \r\n${page_lines}\r\n\r\n" wanted)
  string(FIND "${console}" "${wanted}" at)
  math(EXPR odd "${at} % 2")
  if(NOT status EQUAL 0 OR page_table STREQUAL "" OR at LESS 0 OR odd OR NOT page_message STREQUAL "")
    file(READ "${WORK_DIR}/${NAME}/output" console_text)
    message(FATAL_ERROR "the page's table is not the console's\npage:\n${page_table}\nconsole:\n${console_text}\n"
                        "message: ${page_message}")
  endif()
else()
  if(NOT page_message STREQUAL EXPECT_MESSAGE OR NOT page_table STREQUAL "")
    message(FATAL_ERROR "expected the message \"${EXPECT_MESSAGE}\" and no table\n"
                        "message: ${page_message}\ntable:\n${page_table}")
  endif()
endif()
