#!/bin/sh
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run    install what is missing, build, start dirview
#   ./dev.sh test   install what is missing, build, run every test
set -eu
cd "$(dirname "$0")"

BUILD=${BUILD_DIR:-build}
PACKAGES="cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev \
  libgl-dev xvfb xauth strace"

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

build() {
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD"
}

case "${1:-}" in
  run)
    install_missing
    build
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$BUILD/app/dirview"
    else
      echo "No display: starting dirview under xvfb-run" >&2
      exec xvfb-run -a "$BUILD/app/dirview"
    fi
    ;;
  test)
    install_missing
    build -DDIRVIEW_WERROR=ON
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
      ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
