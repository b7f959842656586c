#!/bin/sh
# The listing of a 10,000-entry folder by the Windows dirlist under Wine
# against the Linux dirlist on the same folder.
#   bench/dirlist_wine.sh [LINUX_DIRLIST] [WINDOWS_DIRLIST] [ENTRIES]
# Defaults: build/tools/dirlist/dirlist, build-win32/tools/dirlist/dirlist.exe,
# 10000. The folder (documents of a dozen types and 1% folders, as a person's
# folder holds) is made in a fresh temporary folder. Each run lists every
# column (the default); the best of RUNS (default 10, taken in turn with the
# other runs) counts, less the best run on an empty folder (the start of the
# process and of Wine), so the figures are the listings' own. The target is a
# ratio of at most 3.
set -eu
cd "$(dirname "$0")/.."
LINUX=${1:-build/tools/dirlist/dirlist}
WINDOWS=${2:-build-win32/tools/dirlist/dirlist.exe}
ENTRIES=${3:-10000}
RUNS=${RUNS:-10}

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

export WINEDEBUG=-all
winpath() { echo "Z:$1" | tr / '\\'; }
wine wineboot </dev/null >/dev/null 2>&1 || true
# Each run is timed; the four commands are taken in turn, RUNS rounds, so a
# passing load on the machine falls on all of them alike.
python3 - "$RUNS" "$ENTRIES" "$LINUX" "$WINDOWS" "$work" "$(winpath "$work")" <<'PY'
import subprocess, sys, time
runs, n = int(sys.argv[1]), int(sys.argv[2])
linux, windows, work, wine_work = sys.argv[3:]
commands = {
    "linux_empty": [linux, f"{work}/empty"],
    "linux_many": [linux, f"{work}/many"],
    "wine_empty": ["wine", windows, f"{wine_work}\\empty"],
    "wine_many": ["wine", windows, f"{wine_work}\\many"],
}
best = {}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        took = (time.perf_counter() - start) * 1000
        best[name] = min(best.get(name, took), took)
le, lm, we, wm = (best[k] for k in ("linux_empty", "linux_many", "wine_empty", "wine_many"))
linux_ms, wine_ms = max(lm - le, 0.1), max(wm - we, 0.1)
print(f"{n} entries: Linux {lm:.0f} ms ({le:.0f} ms empty), Wine {wm:.0f} ms ({we:.0f} ms empty)")
print(f"listing: Linux {linux_ms:.0f} ms, Wine {wine_ms:.0f} ms, ratio {wine_ms / linux_ms:.2f} (target 3)")
PY
