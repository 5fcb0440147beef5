# The manual page as HTML, for Windows, which has no man:
#   cmake -DINPUT=man/loan-projection.1 -DOUTPUT=... -P cmake/manual_html.cmake
# groff's html device writes the time it ran into the page; that line is left
# out, so that the same manual gives the same file. A warning fails the build.
cmake_minimum_required(VERSION 3.25)
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "no groff: the manual as HTML needs Debian's groff (tools/install-dependencies all)")
endif()
execute_process(COMMAND ${GROFF} -man -Thtml -ww INPUT_FILE ${INPUT} OUTPUT_VARIABLE html ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT html MATCHES "</html>")
  message(FATAL_ERROR "groff -Thtml failed (${status}); its html device is in Debian's groff, not groff-base:\n"
          "${warnings}")
endif()
string(REGEX REPLACE "<!-- CreationDate: [^\n]*-->\n" "" html "${html}")
file(WRITE ${OUTPUT} "${html}")
