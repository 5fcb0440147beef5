# What `cmake --install` puts where, and the packages cpack makes from it: the
# program and its compressed manual page everywhere, Debian's copyright and
# changelog on Linux, README and LICENSE beside the program on Windows.
include(GNUInstallDirs)
install(TARGETS loan-projection RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Compressed, as Debian's policy and most systems' man expect; without a time
# stamp, so that the same source gives the same package.
set(man_page ${PROJECT_BINARY_DIR}/man/loan-projection.1)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/loan-projection.1 ${man_page}
  COMMAND gzip -9nf ${man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/man/loan-projection.1
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(WIN32)
  install(FILES README.md LICENSE DESTINATION .)
else()
  set(debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
  add_custom_command(OUTPUT ${debian_changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_changelog}
    COMMAND gzip -9nf ${debian_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog}.gz)
  install(FILES packaging/copyright ${debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/loan-projection)
endif()

# cpack: a .deb on Linux, a .zip with loan-projection.exe, README and LICENSE on Windows.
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
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  if(NOT CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
include(CPack)
