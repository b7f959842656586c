# Installs the build into a fresh prefix, then configures, builds and runs a
# small project that finds the package with find_package(dirview).
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/install-test-${tag})
file(REMOVE_RECURSE ${work})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/prefix)
foreach(expected ${PROGRAMS} include/dirview/platform/controls/Controls.h
    include/dirview/dirtree/DirTree.h include/dirview/filelist/FileListView.h
    include/dirview/widgets/DirTreeWidget.h include/dirview/widgets/FileListWidget.h
    share/applications/dirview.desktop share/icons/hicolor/scalable/apps/dirview.svg)
  if(NOT EXISTS ${work}/prefix/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# Libraries built with sanitizers need their run time in the program too.
set(sanitize)
if(SANITIZE)
  set(sanitize -DCMAKE_CXX_FLAGS=-fsanitize=${SANITIZE} -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=${SANITIZE})
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${work}/build -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${work}/prefix -DCMAKE_BUILD_TYPE=Release
  ${sanitize})
run(${CMAKE_COMMAND} --build ${work}/build)
run(${work}/build/consumer)

# The Qt widgets in a Qt program of its own: the example's window, driven.
if(EMBED_CHECK_DIR)
  run(${CMAKE_COMMAND} -S ${EMBED_CHECK_DIR} -B ${work}/embed -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${work}/prefix -DCMAKE_BUILD_TYPE=Release
    -DEXAMPLE_DIR=${EXAMPLE_DIR} ${sanitize})
  run(${CMAKE_COMMAND} --build ${work}/embed)
  set(runtime ${work}/runtime)
  file(MAKE_DIRECTORY ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${runtime}
    ${work}/embed/qt-embed-check)
endif()
file(REMOVE_RECURSE ${work})
