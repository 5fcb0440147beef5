# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): every
# time stamp in the package is SOURCE_DATE_EPOCH's, which cpack's DEB and ZIP
# generators honour. It is the environment's where set (the convention of
# reproducible builds), else the date of the source tree's last commit, else,
# outside a git checkout, the date of packaging/changelog's newest entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source ${CPACK_LOAN_PROJECTION_SOURCE_DIR})
  execute_process(COMMAND git -C ${source} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    file(STRINGS ${source}/packaging/changelog trailer REGEX "^ -- .*  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*  " "" date "${trailer}")
    execute_process(COMMAND date -d "${date}" +%s OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "no SOURCE_DATE_EPOCH: not a git checkout, and no date in ${source}/packaging/changelog")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
