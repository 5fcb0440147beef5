# Installs the build into a scratch prefix and checks what the tree holds: the
# program, stripped, and its manual; on Windows the manual as HTML beside
# README and LICENSE, elsewhere the compressed manual page, which must render
# without warnings, and Debian's copyright and changelog.
# Variables: BUILD_DIR PREFIX PROGRAM (the built one) PROGRAM_NAME WINDOWS STRIP
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
if(WINDOWS)
  set(paths "bin/${PROGRAM_NAME}" README.md LICENSE loan-projection-manual.html)
else()
  set(paths "bin/${PROGRAM_NAME}" share/man/man1/loan-projection.1.gz share/doc/loan-projection/copyright
      share/doc/loan-projection/changelog.gz)
endif()
foreach(path IN LISTS paths)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "the installed tree has no ${path}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT paths)
if(NOT installed STREQUAL paths)
  message(FATAL_ERROR "the installed tree holds [${installed}], expected [${paths}]")
endif()

# Stripped: the built program has symbols, the installed one none.
if(STRIP)
  execute_process(COMMAND "${STRIP}" -o "${PREFIX}/stripped" "${PROGRAM}" RESULT_VARIABLE status)
  file(SIZE "${PREFIX}/stripped" stripped_size)
  file(SIZE "${PREFIX}/bin/${PROGRAM_NAME}" installed_size)
  file(SIZE "${PROGRAM}" built_size)
  if(NOT status EQUAL 0 OR NOT installed_size LESS_EQUAL stripped_size OR NOT stripped_size LESS built_size)
    message(FATAL_ERROR "the installed program is not stripped: ${installed_size} bytes; built ${built_size}, "
            "stripped ${stripped_size}")
  endif()
endif()

if(NOT WINDOWS)
  find_program(GROFF groff REQUIRED)
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/loan-projection.1.gz"
                  COMMAND "${GROFF}" -man -Tutf8 -ww -z
                  RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the manual page does not render cleanly (${status}):\n${warnings}")
  endif()
endif()
