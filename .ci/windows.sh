#!/bin/sh
# CI, Windows stage: cross-builds dirview, dirlist and the tests as 32-bit
# Windows programs with mingw-w64 and runs the tests under Wine, headless.
# Fails when a test fails. Runs on a fresh Debian 12 machine:
#   .ci/windows.sh
set -eu
cd "$(dirname "$0")/.."

BUILD=${BUILD_DIR_WIN32:-build-win32}
# A folder named from here, or a whole path.
case "$BUILD" in /*) ;; *) BUILD="$PWD/$BUILD" ;; esac
PACKAGES="cmake ninja-build libgtest-dev mingw-w64 wine wine32:i386"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

install_missing() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  # wine32 is a package of the i386 architecture.
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

# A Wine prefix of its own, headless: the null graphics driver needs no display.
# The ANSI code page follows LANG: C.UTF-8 gives code page 1252, which the
# collation data are written in.
wine_prefix() {
  export WINEPREFIX="$BUILD/wineprefix" WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # A program that crashes ends at once instead of waiting in the debugger.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
      /d '' /f </dev/null >/dev/null 2>&1
    # The desktop started so far has no display: it starts anew with the null driver.
    wineserver -k || true
    wineserver -w
  fi
  # One server for all test programs, so each starts quickly; its services
  # start now, detached from the test runner's output (a service started by
  # the first test would hold ctest's pipes open).
  wineserver -p || true  # one may run already (a developer's own)
  wineboot </dev/null >/dev/null 2>&1
}

install_missing
start=$(date +%s)
# The Linux stage's build type, without the debug information, which makes
# the cross build several times slower: the configuration the README gives,
# so that a directory it built is only brought up to date. A directory
# configured already (with other settings, say) is built as it is.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake "$BUILD" >/dev/null
else
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    -DDIRVIEW_WERROR=ON -DDIRVIEW_BUILD_BENCH=OFF
fi
cmake --build "$BUILD"
built=$(date +%s)
wine_prefix
status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
wineserver -k || true
echo "Windows stage: build $((built - start)) s, tests $(($(date +%s) - built)) s"
exit $status
