#!/bin/sh
# Peak memory of dirlist listing a folder of many empty files.
#   bench/dirlist_memory.sh [DIRLIST] [FILES]
# DIRLIST defaults to build/tools/dirlist/dirlist, FILES to 100000. The folder
# is made in a fresh temporary folder and removed afterwards. Each output form
# is measured; the target is a peak resident size of at most 40 MB.
set -eu
cd "$(dirname "$0")/.."
DIRLIST=${1:-build/tools/dirlist/dirlist}
FILES=${2:-100000}
TARGET_KB=$((40 * 1024))

[ -x "$DIRLIST" ] || { echo "no dirlist at $DIRLIST (build it first)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dirlist_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/files"
seq -f "$work/files/file%06.0f.txt" 1 "$FILES" | xargs touch

# The peak resident set size in kilobytes of one run, its output discarded.
peak_kb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' -o "$work/time" "$@" > /dev/null
    tail -n 1 "$work/time"
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
  fi
}

status=0
for form in "" --tsv --totals "--click 0"; do
  # shellcheck disable=SC2086  # the form is split on purpose
  kb=$(peak_kb "$DIRLIST" $form "$work/files")
  verdict=met
  [ "$kb" -le "$TARGET_KB" ] || { verdict=missed; status=1; }
  printf 'dirlist %-10s %7d files: peak %6.1f MB (target <= 40 MB: %s)\n' \
    "${form:-(table)}" "$FILES" "$(awk -v kb="$kb" 'BEGIN { print kb / 1024 }')" "$verdict"
done
exit $status
