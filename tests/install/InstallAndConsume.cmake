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
# The installed dirlist finds the file types module it installs, from its own
# folder: a file's type is described, by the module beside the programs.
foreach(program ${PROGRAMS})
  if(program MATCHES "dirlist$")
    file(MAKE_DIRECTORY ${work}/typed)
    file(WRITE ${work}/typed/notes.txt "x")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=C LC_ALL=C LANGUAGE= LD_DEBUG=files
      ${work}/prefix/${program} --tsv ${work}/typed
      RESULT_VARIABLE code OUTPUT_VARIABLE listed ERROR_VARIABLE loads)
    if(NOT code EQUAL 0 OR NOT listed MATCHES "notes.txt\t[^\t]*\tPlain text document\t")
      message(FATAL_ERROR "the installed dirlist names no file type (${code}):\n${listed}")
    endif()
    # Each place tried is told; the build tree is tried only when the
    # installed module is not found.
    if(NOT loads MATCHES "file=${work}/prefix/[^ ]*/libdirview-filetypes.so"
        OR (FILETYPES_BUILT AND loads MATCHES "file=${FILETYPES_BUILT}"))
      message(FATAL_ERROR "the installed dirlist did not load its own file types module:\n"
        "${loads}")
    endif()
    # A folder with no file in it is listed without loading the module (nor Qt).
    file(MAKE_DIRECTORY ${work}/empty)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
      ${work}/prefix/${program} --tsv ${work}/empty
      RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE loads)
    if(NOT code EQUAL 0 OR loads MATCHES "libQt6Core|libdirview-filetypes")
      message(FATAL_ERROR "dirlist loaded Qt for an empty folder (${code}):\n${loads}")
    endif()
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
