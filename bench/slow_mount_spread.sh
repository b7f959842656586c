#!/bin/sh
# A slow mount's small folders: dirlist against a program that asks 32
# statuses at once, on the tests' user-space file system at 20 ms a query,
# mounted in a mount namespace of this script's own and ended by it.
#   bench/slow_mount_spread.sh [BUILD] [ROUNDS] [DELAY_US]
# BUILD defaults to build, ROUNDS to 5, DELAY_US to 20000. Folders of 200
# and of 2,000 files. The target: dirlist takes at most 1.2 times as long.
#
# The file system answers 64 queries at once. The kernel looks up a name it
# has not met yet one at a time in each folder, so both programs run once
# before they are timed; then each status is two queries (the name again,
# then its status), asked by many threads at once.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${2:-5}
DELAY_US=${3:-20000}
[ -e /dev/fuse ] || { echo "no /dev/fuse: nothing to measure" >&2; exit 0; }
[ -x "$BUILD/tests/slow_fs" ] && [ -x "$BUILD/bench/bench_slow_mount_spread" ] ||
  { echo "build slow_fs and bench_slow_mount_spread in $BUILD first" >&2; exit 2; }

if [ "${SLOW_MOUNT_INSIDE:-}" != 1 ]; then
  SLOW_MOUNT_INSIDE=1 exec unshare -m --propagation private "$0" "$BUILD" "$ROUNDS" "$DELAY_US"
fi

for files in 200 2000; do
  mnt=$(mktemp -d "${TMPDIR:-/tmp}/slow_mount.XXXXXX")
  SLOWFS_FILES=$files SLOWFS_DELAY_US=$DELAY_US SLOWFS_THREADS=64 \
    "$BUILD/tests/slow_fs" "$mnt" -f 2>/dev/null &
  fs=$!
  trap 'umount -l "$mnt" 2>/dev/null; kill -9 $fs 2>/dev/null; rmdir "$mnt"' EXIT INT TERM
  for _ in $(seq 100); do
    [ "$(stat -f -c %t "$mnt")" = 65735546 ] && break
    sleep 0.05
  done
  echo "$files files, $DELAY_US us a query:"
  "$BUILD/bench/bench_slow_mount_spread" "$mnt" "$ROUNDS"
  umount -l "$mnt"
  kill -9 $fs 2>/dev/null || true
  wait $fs 2>/dev/null || true
  rmdir "$mnt"
  trap - EXIT INT TERM
done
