# Writes OUTPUT: TEMPLATE with the WebAssembly module MODULE embedded as
# base64, so that the page is one file that works opened from disk.
execute_process(COMMAND base64 -w 0 "${MODULE}" OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR encoded STREQUAL "")
  message(FATAL_ERROR "cannot encode ${MODULE} (base64 from coreutils is needed)")
endif()
file(READ "${TEMPLATE}" page)
string(REPLACE "@PAGE_MODULE_BASE64@" "${encoded}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
