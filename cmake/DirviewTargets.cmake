# Every folder's sources are picked up by a glob, so adding a file needs no edit here.
function(dirview_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    target_link_libraries(${name} PRIVATE dirview_warnings)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(WIN32)
      # Components register their classes from static objects, which the
      # Windows linker leaves out of a program when nothing else refers to
      # them: every program takes the whole library.
      target_link_options(${name} INTERFACE
        "LINKER:--whole-archive,$<TARGET_FILE:${name}>,--no-whole-archive")
    endif()
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:include/dirview>)
  set_property(GLOBAL APPEND PROPERTY DIRVIEW_HEADERS_${name} ${headers})
  set(DIRVIEW_LIB_SCOPE ${scope} PARENT_SCOPE)
endfunction()
