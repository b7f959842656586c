#!/bin/sh
# The listing of a 10,000-entry folder by the Windows dirlist under Wine
# against the Linux dirlist on the same folder.
#   bench/dirlist_wine.sh [LINUX_DIRLIST] [WINDOWS_DIRLIST] [ENTRIES]
# Defaults: build/tools/dirlist/dirlist, build-win32/tools/dirlist/dirlist.exe,
# 10000. The folder (documents of a dozen types and 1% folders, as a person's
# folder holds) is made in a fresh temporary folder. Each run lists every
# column (the default); the best of five counts, less the best run on an empty
# folder (the start of the process and of Wine), so the figures are the
# listings' own. The target is a ratio of at most 3.
set -eu
cd "$(dirname "$0")/.."
LINUX=${1:-build/tools/dirlist/dirlist}
WINDOWS=${2:-build-win32/tools/dirlist/dirlist.exe}
ENTRIES=${3:-10000}

[ -x "$LINUX" ] || { echo "no dirlist at $LINUX (build it first)" >&2; exit 2; }
[ -f "$WINDOWS" ] || { echo "no dirlist.exe at $WINDOWS (build it first)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dirlist_wine.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/empty" "$work/many"
python3 - "$work/many" "$ENTRIES" <<'PY'
import os, sys
folder, entries = sys.argv[1], int(sys.argv[2])
types = ["txt", "pdf", "doc", "html", "png", "jpg", "zip", "c", "h", "json", "xml", "md"]
for i in range(entries):
    if i % 100 == 0:
        os.mkdir(os.path.join(folder, f"folder{i:06d}"))
    else:
        with open(os.path.join(folder, f"file{i:06d}.{types[i % len(types)]}"), "w") as f:
            f.write("x" * (i % 1000))
PY

# The best wall time of five runs, in milliseconds.
best_ms() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
    took = (time.perf_counter() - start) * 1000
    best = took if best is None else min(best, took)
print(f"{best:.1f}")
PY
}

export WINEDEBUG=-all
winpath() { echo "Z:$1" | tr / '\\'; }
wine wineboot </dev/null >/dev/null 2>&1 || true
linux_empty=$(best_ms "$LINUX" "$work/empty")
linux_many=$(best_ms "$LINUX" "$work/many")
wine_empty=$(best_ms wine "$WINDOWS" "$(winpath "$work/empty")")
wine_many=$(best_ms wine "$WINDOWS" "$(winpath "$work/many")")
python3 - "$ENTRIES" "$linux_empty" "$linux_many" "$wine_empty" "$wine_many" <<'PY'
import sys
n, le, lm, we, wm = int(sys.argv[1]), *map(float, sys.argv[2:])
linux, windows = max(lm - le, 0.1), max(wm - we, 0.1)
print(f"{n} entries: Linux {lm:.0f} ms ({le:.0f} ms empty), Wine {wm:.0f} ms ({we:.0f} ms empty)")
print(f"listing: Linux {linux:.0f} ms, Wine {windows:.0f} ms, ratio {windows / linux:.2f} (target 3)")
PY
