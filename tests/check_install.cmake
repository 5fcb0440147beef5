# Installs the build into a scratch prefix and checks that the tree holds the
# program and its manual page, and that the manual page renders without warnings.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(path "bin/${PROGRAM_NAME}" "share/man/man1/loan-projection.1.gz")
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "the installed tree has no ${path}")
  endif()
endforeach()

find_program(GROFF groff REQUIRED)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/loan-projection.1.gz"
                COMMAND "${GROFF}" -man -Tutf8 -ww -z
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "the manual page does not render cleanly (${status}):\n${warnings}")
endif()
