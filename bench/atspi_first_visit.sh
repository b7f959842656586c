#!/bin/sh
# How long dirview leaves a screen reader without an answer while it visits
# a slow mount for the first time: the program under a virtual X server on a
# private session and accessibility bus, started in the folder that holds the
# tests' user-space file system (mounted in a mount namespace of this
# script's own); atspi_first_visit.py opens the mount from the list and times
# every accessibility call meanwhile.
#   bench/atspi_first_visit.sh [BUILD] [FILES] [DELAY_US] [SECONDS]
# BUILD defaults to build, FILES to 30000, DELAY_US to 3000, SECONDS to 30;
# the other SLOWFS_* options pass through to the file system (for example
# SLOWFS_HANG_READS=1 ATSPI_VISIT_BELOW=F0001.TXT: a name looked up ignoring
# case in a folder whose read never answers). ATSPI_VISIT_* in
# atspi_first_visit.py choose how the mount is visited.
# The target: no answer takes longer than a turn of long work (longest_answer_s
# well under 0.5). Skips (exit 0) where a piece is missing.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILES=${2:-30000}
DELAY_US=${3:-3000}
SECONDS_=${4:-30}
skip() {
  echo "skipped: $1"
  exit 0
}
[ -e /dev/fuse ] || skip "no /dev/fuse"
if [ -z "${ATSPI_VISIT_STAGE:-}" ]; then
  [ -x "$BUILD/tests/slow_fs" ] && [ -x "$BUILD/app/dirview" ] ||
    { echo "build slow_fs and dirview in $BUILD first" >&2; exit 2; }
fi
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "no accessibility bus (at-spi2-core)"
command -v xvfb-run >/dev/null || skip "no virtual X server (xvfb-run)"
command -v dbus-run-session >/dev/null || skip "no session bus (dbus-run-session)"
command -v xdotool >/dev/null || skip "no xdotool"
/usr/bin/python3 -c 'import dbus' 2>/dev/null || skip "no D-Bus for Python (python3-dbus)"

case "${ATSPI_VISIT_STAGE:-}" in
"")
  ATSPI_VISIT_STAGE=namespace exec unshare -m --propagation private "$0" "$BUILD" "$FILES" \
    "$DELAY_US" "$SECONDS_"
  ;;
namespace)
  top=$(mktemp -d "${TMPDIR:-/tmp}/atspi_visit.XXXXXX")
  mnt=$top/slow
  mkdir "$mnt"
  # The mount by another name: a link beside it (ATSPI_VISIT_THROUGH=way).
  ln -s slow "$top/way"
  SLOWFS_FILES=$FILES SLOWFS_DELAY_US=$DELAY_US "$BUILD/tests/slow_fs" "$mnt" -f 2>/dev/null &
  fs=$!
  trap 'umount -l "$mnt" 2>/dev/null; kill -9 $fs 2>/dev/null; rm -f "$top/way"; rmdir "$mnt" "$top"' EXIT INT TERM
  for _ in $(seq 100); do
    [ "$(stat -f -c %t "$mnt")" = 65735546 ] && break
    sleep 0.05
  done
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  app=$(cd "$BUILD/app" && pwd)/dirview
  here=$(pwd)
  (cd "$top" && XDG_RUNTIME_DIR=$runtime ATSPI_VISIT_FOLDER=$mnt ATSPI_VISIT_STAGE=bus xvfb-run -a -n $((200 + $$ % 500)) dbus-run-session -- \
    sh "$here/bench/atspi_first_visit.sh" "$app" "$FILES" "$DELAY_US" "$SECONDS_") || true
  rm -rf "$runtime"
  ;;
bus)
  # Here BUILD is the program itself.
  "$launcher" --launch-immediately &
  launcher_pid=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$BUILD" &
  app_pid=$!
  echo "dirview: pid $app_pid"
  /usr/bin/python3 "$(dirname "$0")/atspi_first_visit.py" "$SECONDS_" || true
  # Not waited for: a program stuck in the mount ends when the mount does.
  kill -9 "$app_pid" 2>/dev/null
  kill "$launcher_pid" 2>/dev/null
  wait "$launcher_pid" 2>/dev/null || true
  ;;
esac
