# What `cmake --install` puts where, and the packages cpack makes from it: the
# program, stripped, everywhere; its compressed manual page, Debian's
# copyright and changelog on Linux; README, LICENSE and the manual as HTML
# beside the program on Windows. The same commit gives the same package,
# byte for byte, wherever and whenever it is built (see SOURCE_DATE_EPOCH
# below; tools/check_packages.sh builds it twice to hold this).
include(GNUInstallDirs)
install(TARGETS loan-projection RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian's packages are: no symbols, no compiler's notes. The
# program runs the same; it is only smaller.
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:loan-projection>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endif()

if(WIN32)
  # Windows has no man: the manual as HTML (groff's html device, which
  # Debian's groff has and groff-base has not), without groff's time stamp.
  set(manual_html ${PROJECT_BINARY_DIR}/man/loan-projection-manual.html)
  add_custom_command(OUTPUT ${manual_html}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/man/loan-projection.1 -DOUTPUT=${manual_html}
      -P ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/man/loan-projection.1 ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
    VERBATIM)
  add_custom_target(manual_html ALL DEPENDS ${manual_html})
  install(FILES README.md LICENSE ${manual_html} DESTINATION .)
else()
  # Compressed, as Debian's policy and most systems' man expect; gzip -n
  # leaves out the file's name and time.
  set(man_page ${PROJECT_BINARY_DIR}/man/loan-projection.1)
  add_custom_command(OUTPUT ${man_page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/loan-projection.1 ${man_page}
    COMMAND gzip -9nf ${man_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/loan-projection.1
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page}.gz)
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  set(debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
  add_custom_command(OUTPUT ${debian_changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_changelog}
    COMMAND gzip -9nf ${debian_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog}.gz)
  install(FILES packaging/copyright ${debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/loan-projection)
endif()

# cpack: a .deb on Linux, a .zip with loan-projection.exe, README, LICENSE and
# the manual on Windows.
set(CPACK_PACKAGE_NAME loan-projection)
set(CPACK_PACKAGE_VENDOR "loan-projection developers")
# There is no real address; .invalid is reserved for exactly that.
set(CPACK_PACKAGE_CONTACT "loan-projection developers <maintainers@loan-projection.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Asks for a yearly interest rate and the amounts borrowed and repaid every\n"
    "year, and prints for 4 to 10 years of study the debt at graduation and the\n"
    "whole years of repayment. The arithmetic is 64-bit extended precision with\n"
    "every amount stored as a double, the same bits on every platform.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Every time stamp in a package is SOURCE_DATE_EPOCH's, set when cpack runs
# (cmake/cpack_time.cmake: the environment's, else the last commit's date).
set(CPACK_LOAN_PROJECTION_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_time.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_lintian.cmake)
  if(NOT CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
include(CPack)
