#!/bin/sh
# The Windows window under Wine on a big folder against dirlist.exe's
# listing of it: from the choice of the folder in the tree to its rows
# painted, with every window asked to repaint all the time, and the longest
# the list goes without a repaint meanwhile.
#   bench/window_wine.sh [BUILD_WIN32] [ENTRIES]
# Defaults: build-win32, 100000 entries (documents of a dozen types and 1%
# folders) made in a fresh folder on the Wine prefix's drive C: (the Z:
# drive's root is the whole of this system's, which the tree reads). The
# commands are taken in turn, RUNS rounds (default 3); the best of each
# counts, dirlist.exe's less its best run on an empty folder (the start of
# the process and of Wine). The targets: the window at most 1.3 times
# dirlist.exe, and at most 0.2 s without a repaint.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-win32}
ENTRIES=${2:-100000}
RUNS=${RUNS:-3}
BENCH=$BUILD/bench/win32/bench_win32_window.exe
DIRLIST=$BUILD/tools/dirlist/dirlist.exe
[ -f "$BENCH" ] && [ -f "$DIRLIST" ] || { echo "build $BENCH and $DIRLIST first" >&2; exit 2; }

export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
prefix=${WINEPREFIX:-$HOME/.wine}
wine wineboot </dev/null >/dev/null 2>&1 || true
work=$(mktemp -d "$prefix/drive_c/window_wine.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
name=$(basename "$work")
mkdir "$work/empty" "$work/big"
python3 - "$work/big" "$ENTRIES" <<'PY'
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
python3 - "$RUNS" "$BENCH" "$DIRLIST" "C:\\$name" <<'PY'
import re, subprocess, sys, time
runs, bench, dirlist, folder = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def timed(command):
    start = time.perf_counter()
    out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         stdin=subprocess.DEVNULL, check=True).stdout
    return (time.perf_counter() - start) * 1000, out.decode(errors="replace")

best = {}
window = None
for _ in range(runs):
    for key, command in (("empty", ["wine", dirlist, folder + "\\empty"]),
                         ("dirlist", ["wine", dirlist, folder + "\\big"])):
        took, _ = timed(command)
        best[key] = min(best.get(key, took), took)
    _, out = timed(["wine", bench, folder + "\\big"])
    figures = dict((k, float(v)) for k, v in re.findall(r"(\w+) (-?[\d.]+)", out))
    if window is None or figures["first_rows_ms"] < window["first_rows_ms"]:
        window = figures
dirlist_ms = max(best["dirlist"] - best["empty"], 0.1)
print(f"{int(window['rows'])} rows: window {window['first_rows_ms']:.0f} ms to the painted rows "
      f"(listing {window['listed_ms']:.0f} ms), dirlist.exe {dirlist_ms:.0f} ms, "
      f"ratio {window['first_rows_ms'] / dirlist_ms:.2f} (target 1.3); longest without a repaint "
      f"{window['repaint_gap_ms']:.0f} ms at {window['gap_at_ms']:.0f} ms (target 200)")
PY
