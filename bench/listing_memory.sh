#!/bin/sh
# Peak memory of listing a huge folder: dirlist in each output form, and the
# window (bench_window_memory: the main form offscreen, the folder chosen in
# its tree and painted).
#   bench/listing_memory.sh [BUILD] [FILES]
# BUILD defaults to build, FILES to 1000000. The folder of empty files is made
# in a memory file system (/dev/shm, else /tmp) and removed afterwards. The
# targets are a peak resident size of at most 160 MB for dirlist and 200 MB
# for the window.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILES=${2:-1000000}
DIRLIST=$BUILD/tools/dirlist/dirlist
WINDOW=$BUILD/bench/bench_window_memory
DIRLIST_MB=160
WINDOW_MB=200

[ -x "$DIRLIST" ] || { echo "no dirlist at $DIRLIST (build it first)" >&2; exit 2; }
[ -x "$WINDOW" ] || { echo "no bench_window_memory at $WINDOW (build it first)" >&2; exit 2; }

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/listing_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/files"
(cd "$work/files" && seq -f "file%07.0f.txt" 1 "$FILES" | xargs touch)

verdict() {  # peak in MB, target in MB
  awk -v mb="$1" -v target="$2" 'BEGIN { print (mb <= target ? "met" : "missed") }'
}

status=0
for form in "" --tsv --totals; do
  # shellcheck disable=SC2086  # the form is split on purpose
  /usr/bin/time -f '%M' -o "$work/time" "$DIRLIST" $form "$work/files" > /dev/null
  mb=$(awk '{ kb = $1 } END { printf "%.1f", kb / 1024 }' "$work/time")
  v=$(verdict "$mb" "$DIRLIST_MB")
  [ "$v" = met ] || status=1
  printf 'dirlist %-8s %7d files: peak %6s MB (target <= %d MB: %s)\n' \
    "${form:-(table)}" "$FILES" "$mb" "$DIRLIST_MB" "$v"
done

mb=$(BENCH_HUGE_FOLDER="$work/files" "$WINDOW" --benchmark_format=json 2>/dev/null |
  awk -F': ' '/"peak_MB"/ { gsub(/,/, "", $2); printf "%.1f", $2 }')
v=$(verdict "$mb" "$WINDOW_MB")
[ "$v" = met ] || status=1
printf 'window           %7d files: peak %6s MB (target <= %d MB: %s)\n' "$FILES" "$mb" "$WINDOW_MB" "$v"
exit $status
