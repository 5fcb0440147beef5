# Run by cpack once the .deb's files are staged (CPACK_PRE_BUILD_SCRIPTS):
# adds the package's lintian overrides, which belong to the package only, not
# to what `cmake --install` puts in /usr/local.
set(overrides ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
file(MAKE_DIRECTORY ${overrides})
file(COPY_FILE ${CPACK_LOAN_PROJECTION_SOURCE_DIR}/packaging/lintian-overrides ${overrides}/loan-projection)
