# Installation: the programs in bin/, the component libraries (static) with
# their headers under include/dirview (so "platform/controls/X.h" keeps working), a
# CMake package with the targets as dirview::<name>, and what puts dirview on
# the desktop (app/desktop/).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DIRVIEW_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/dirview)
set(dirview_components
  dirview_platform_base dirview_platform_text dirview_platform_system dirview_platform_published
  dirview_platform_controls dirview_platform_streaming dirview_platform_services
  dirview_platform_core dirview_platform dirview_platform_memory dirview_platform_host dirview_platform_qt
  dirview_dirtree dirview_filelist dirview_qt)

foreach(target ${dirview_components})
  string(REPLACE "dirview_" "" export_name ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  get_property(headers GLOBAL PROPERTY DIRVIEW_HEADERS_${target})
  foreach(header ${headers})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dirview/${folder}
      COMPONENT development)
  endforeach()
endforeach()
# The warning flags are only linked privately; the export must still name them.
set_target_properties(dirview_warnings PROPERTIES EXPORT_NAME warnings)

install(TARGETS ${dirview_components} dirview_warnings EXPORT dirviewTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dirview)
install(EXPORT dirviewTargets NAMESPACE dirview:: DESTINATION ${DIRVIEW_CMAKE_DIR}
  COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/dirviewConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dirviewConfig.cmake INSTALL_DESTINATION ${DIRVIEW_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dirviewConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dirviewConfig.cmake
  ${PROJECT_BINARY_DIR}/dirviewConfigVersion.cmake
  DESTINATION ${DIRVIEW_CMAKE_DIR} COMPONENT development)

set(dirview_programs)
foreach(program dirview dirlist)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    list(APPEND dirview_programs ${CMAKE_INSTALL_BINDIR}/${program})
  endif()
endforeach()
# The file types module the programs load on first need (platform/host/).
if(TARGET dirview_filetypes)
  install(TARGETS dirview_filetypes LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/dirview
    COMPONENT runtime)
endif()
# A place on the desktop: the menu entry, its icon in the hicolor theme (the
# PNGs are drawn from the SVG by app/desktop/render-icons.sh), what software
# centres show, the manual pages and dirlist's shell completion.
set(desktop ${PROJECT_SOURCE_DIR}/app/desktop)
set(DIRVIEW_ICON_SIZES 16 22 24 32 48 64 128 256)
install(FILES ${desktop}/dirview.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
install(FILES ${desktop}/dirview.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)
foreach(size ${DIRVIEW_ICON_SIZES})
  install(FILES ${desktop}/icons/dirview-${size}.png RENAME dirview.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT runtime)
endforeach()
install(FILES ${desktop}/io.github.dirview.dirview.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT runtime)
foreach(page dirview dirlist)
  configure_file(${desktop}/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
endforeach()
install(FILES ${desktop}/completion/dirlist.bash RENAME dirlist
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT runtime)
install(FILES ${desktop}/completion/_dirlist
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT runtime)

# Installs into a temporary prefix and builds a small program against it.
if(DIRVIEW_BUILD_TESTS)
  add_test(NAME install.find_package
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DCONSUMER_DIR=${PROJECT_SOURCE_DIR}/tests/install/consumer
      -DEMBED_CHECK_DIR=${PROJECT_SOURCE_DIR}/tests/install/qt-embed-check
      -DEXAMPLE_DIR=${PROJECT_SOURCE_DIR}/examples/qt-embed
      -DGENERATOR=${CMAKE_GENERATOR} -DCXX=${CMAKE_CXX_COMPILER}
      "-DSANITIZE=${DIRVIEW_SANITIZE}"
      "-DPROGRAMS=${dirview_programs}"
      "-DFILETYPES_BUILT=$<$<TARGET_EXISTS:dirview_filetypes>:$<TARGET_FILE:dirview_filetypes>>"
      -P ${PROJECT_SOURCE_DIR}/tests/install/InstallAndConsume.cmake)
  set_tests_properties(install.find_package PROPERTIES TIMEOUT 300)
  # The desktop files as the validators read them, and the Debian package.
  add_test(NAME install.desktop_files
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/check_desktop_files.sh ${PROJECT_BINARY_DIR}
      ${PROJECT_VERSION})
  add_test(NAME install.deb_package
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/check_deb_package.sh ${PROJECT_BINARY_DIR}
      ${PROJECT_VERSION})
  set_tests_properties(install.desktop_files install.deb_package PROPERTIES TIMEOUT 120
    SKIP_RETURN_CODE 77)
endif()
