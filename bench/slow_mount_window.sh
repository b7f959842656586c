#!/bin/sh
# The Qt window on a slow mount: a double-click on the mount's row in the
# list of its parent, with the tests' user-space file system answering each
# query after a delay, mounted in a mount namespace of this script's own and
# ended by it.
#   bench/slow_mount_window.sh [BUILD] [FILES] [DELAY_US]
# BUILD defaults to build, FILES to 30000, DELAY_US to 3000 (3 ms a query).
# The target: the window goes at most 0.2 s without a repaint (repaint_gap_ms).
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILES=${2:-30000}
DELAY_US=${3:-3000}
[ -e /dev/fuse ] || { echo "no /dev/fuse: nothing to measure" >&2; exit 0; }
[ -x "$BUILD/tests/slow_fs" ] && [ -x "$BUILD/bench/bench_qt_slow_mount" ] ||
  { echo "build slow_fs and bench_qt_slow_mount in $BUILD first" >&2; exit 2; }

if [ "${SLOW_MOUNT_INSIDE:-}" != 1 ]; then
  SLOW_MOUNT_INSIDE=1 exec unshare -m --propagation private "$0" "$BUILD" "$FILES" "$DELAY_US"
fi

# The mount alone in a folder of its own, so that its parent lists quickly.
top=$(mktemp -d "${TMPDIR:-/tmp}/slow_window.XXXXXX")
mnt=$top/slow
mkdir "$mnt"
SLOWFS_FILES=$FILES SLOWFS_DELAY_US=$DELAY_US "$BUILD/tests/slow_fs" "$mnt" -f 2>/dev/null &
fs=$!
trap 'umount -l "$mnt" 2>/dev/null; kill -9 $fs 2>/dev/null; rmdir "$mnt" "$top"' EXIT INT TERM
for _ in $(seq 100); do
  [ "$(stat -f -c %t "$mnt")" = 65735546 ] && break
  sleep 0.05
done
BENCH_SLOW_FOLDER=$mnt "$BUILD/bench/bench_qt_slow_mount"
