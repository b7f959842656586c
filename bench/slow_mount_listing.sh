#!/bin/sh
# The whole listing against the plain single-threaded loop on a slow mount:
# the tests' user-space file system with a delay per query, mounted in a
# mount namespace of this script's own and ended by it.
#   bench/slow_mount_listing.sh [BUILD] [FILES] [DELAY_US]
# BUILD defaults to build, FILES to 2000, DELAY_US to 2000 (2 ms a query).
# The target: dirlist takes at most 1/8 of the loop's time.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILES=${2:-2000}
DELAY_US=${3:-2000}
[ -e /dev/fuse ] || { echo "no /dev/fuse: nothing to measure" >&2; exit 0; }
[ -x "$BUILD/tests/slow_fs" ] && [ -x "$BUILD/bench/bench_parallel_listing" ] ||
  { echo "build slow_fs and bench_parallel_listing in $BUILD first" >&2; exit 2; }

if [ "${SLOW_MOUNT_INSIDE:-}" != 1 ]; then
  SLOW_MOUNT_INSIDE=1 exec unshare -m --propagation private "$0" "$BUILD" "$FILES" "$DELAY_US"
fi

mnt=$(mktemp -d "${TMPDIR:-/tmp}/slow_mount.XXXXXX")
SLOWFS_FILES=$FILES SLOWFS_DELAY_US=$DELAY_US "$BUILD/tests/slow_fs" "$mnt" -f 2>/dev/null &
fs=$!
trap 'umount -l "$mnt" 2>/dev/null; kill -9 $fs 2>/dev/null; rmdir "$mnt"' EXIT INT TERM
for _ in $(seq 100); do
  [ "$(stat -f -c %T "$mnt")" = fuseblk ] || [ "$(stat -f -c %t "$mnt")" = 65735546 ] && break
  sleep 0.05
done
BENCH_FOLDER=$mnt "$BUILD/bench/bench_parallel_listing" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
