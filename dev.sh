#!/bin/sh
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run    install what is missing, build, start dirview
#   ./dev.sh test   install what is missing, check the formatting, build, run every test
#                   (the house rules on includes among them), then again under
#                   the address, undefined-behaviour and leak sanitizers, then a short
#                   run of each fuzz target
set -eu
cd "$(dirname "$0")"

BUILD=${BUILD_DIR:-build}
ASAN_BUILD=build-asan
PACKAGES="cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev \
  libgl-dev xvfb xauth strace clang clang-format libclang-rt-14-dev fuse3 libfuse3-dev libfontconfig-dev \
  desktop-file-utils appstream man-db dpkg-dev zsh"

install_missing() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

build_in() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir"
}

build() {
  build_in "$BUILD" "$@"
}

# Every source formatted as .clang-format says; seconds, so before the builds.
check_format() {
  find app bench dirtree examples filelist fuzz platform tests tools widgets \( -name '*.cpp' -o -name '*.h' \) \
    -print0 | xargs -0 clang-format --dry-run --Werror
}

case "${1:-}" in
  run)
    install_missing
    # Only the program and what it stands on: no tests, no benchmarks.
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD" --target dirview
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$BUILD/app/dirview"
    else
      shot="$PWD/$BUILD/dirview-started.png"
      echo "No display: starting dirview under xvfb-run (Ctrl-C ends it); a picture of its" \
        "window goes to $shot" >&2
      DIRVIEW_SCREENSHOT=$shot exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
        "$BUILD/app/dirview"
    fi
    ;;
  test)
    install_missing
    check_format
    build -DDIRVIEW_WERROR=ON
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
      ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    # The whole suite again with the sanitizers; any finding ends its test with
    # a failure (no recovery from undefined behaviour, leaks reported at exit).
    build_in "$ASAN_BUILD" -DDIRVIEW_WERROR=ON -DDIRVIEW_BUILD_BENCH=OFF \
      -DDIRVIEW_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all \
      -DDIRVIEW_CHECK_WINDOW_THREAD=ON
    lsan_options=print_suppressions=0
    [ -f tests/lsan.supp ] && lsan_options="suppressions=$PWD/tests/lsan.supp:$lsan_options"
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
      ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=$lsan_options \
      ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$(nproc)"
    fuzz/run.sh
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
