# The Windows resources of a program: its manifest (the system's current
# common controls for a program with windows, screen resolution awareness,
# UTF-8 as the code page of the system's ANSI calls where the system has it),
# the application icon (dirview.ico, drawn from app/desktop/dirview.svg by
# make_icon.py) and the version information from the project's version.
#   dirview_win32_resources(target DESCRIPTION text [WINDOWS])
enable_language(RC)
set(DIRVIEW_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(dirview_win32_resources target)
  cmake_parse_arguments(ARG "WINDOWS" "DESCRIPTION" "" ${ARGN})
  set(DIRVIEW_RC_NAME ${target})
  set(DIRVIEW_RC_FILE ${target}.exe)
  set(DIRVIEW_RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(DIRVIEW_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(DIRVIEW_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(DIRVIEW_RC_DEPENDENCY "")
  if(ARG_WINDOWS)
    string(CONCAT DIRVIEW_RC_DEPENDENCY
      "  <dependency>\n    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"\n"
      "                        version=\"6.0.0.0\" processorArchitecture=\"x86\"\n"
      "                        publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
      "    </dependentAssembly>\n  </dependency>")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(DIRVIEW_RC_MANIFEST ${out}/${target}.manifest)
  set(DIRVIEW_RC_ICON "1 ICON \"${DIRVIEW_RESOURCES_DIR}/dirview.ico\"")
  configure_file(${DIRVIEW_RESOURCES_DIR}/program.manifest.in ${DIRVIEW_RC_MANIFEST} @ONLY)
  configure_file(${DIRVIEW_RESOURCES_DIR}/program.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc)
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS
    "${DIRVIEW_RC_MANIFEST};${DIRVIEW_RESOURCES_DIR}/dirview.ico")
endfunction()
