# Writes OUTPUT: TEMPLATE with the scripts CORE_JS and CHART_JS and the
# WebAssembly module MODULE (as base64) embedded, so that the page is one file
# that works opened from disk.
execute_process(COMMAND base64 -w 0 "${MODULE}" OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR encoded STREQUAL "")
  message(FATAL_ERROR "cannot encode ${MODULE} (base64 from coreutils is needed)")
endif()
file(READ "${TEMPLATE}" page)
file(READ "${CORE_JS}" core_js)
file(READ "${CHART_JS}" chart_js)
string(REPLACE "@PAGE_CORE_JS@" "${core_js}" page "${page}")
string(REPLACE "@PAGE_CHART_JS@" "${chart_js}" page "${page}")
string(REPLACE "@PAGE_MODULE_BASE64@" "${encoded}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
