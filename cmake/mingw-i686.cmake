# Cross build for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32).
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
# The programs are linked statically, so they run under Wine without extra DLLs;
# the tests run through Wine as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
# Unless asked otherwise, programs without debug information: it makes the
# cross build several times slower and the programs several times larger.
if(NOT DEFINED CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
endif()
set(CMAKE_SYSTEM_PROCESSOR x86)

set(DIRVIEW_MINGW_PREFIX i686-w64-mingw32)
# The posix thread model gives the standard library its full thread support.
set(CMAKE_C_COMPILER ${DIRVIEW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DIRVIEW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DIRVIEW_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DIRVIEW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Floating point in SSE registers: the x87 default keeps excess precision,
# so a conversion to single precision would not round as the number texts need.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(DIRVIEW_WINE wine)
if(DIRVIEW_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIRVIEW_WINE})
endif()
