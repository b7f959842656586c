# The Debian package: the programs and their place on the desktop (the
# "runtime" install component), with dependencies found by dpkg-shlibdeps.
#   cpack -G DEB --config build/CPackConfig.cmake   (makes dirview_<version>_<arch>.deb)
set(CPACK_PACKAGE_NAME dirview)
set(CPACK_PACKAGE_VENDOR "dirview developers")
set(CPACK_PACKAGE_CONTACT "dirview developers <dirview@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file browser with a folder tree and a file list")
set(CPACK_PACKAGE_DESCRIPTION
  "dirview shows the drives and folders in a tree, read only as its folders are
opened, and the entries of the chosen folder in a list with their size, type,
date and attributes. The dirlist command lists a folder, the drives or a
folder tree from the command line with the same engine.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The menu shows the icon through the hicolor theme.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
