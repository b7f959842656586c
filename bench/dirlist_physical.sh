#!/bin/sh
# dirlist against the physical mark: a plain C program that reads the names,
# fetches the statuses with statx on 8 threads and prints in the folder's
# order (c8), and the same sorting the names with strcmp (c8sort). All run
# interleaved, round after round; the figures are medians of whole-process
# wall times, with the ratios of dirlist to both programs.
#   bench/dirlist_physical.sh [DIRLIST] [ROUNDS] FOLDER...
# DIRLIST defaults to build/tools/dirlist/dirlist, ROUNDS to 7. Each FOLDER
# is listed as it is (make them with many files first; an empty one gives the
# cost of a start). Peak memory per row is printed for each form. With
# DIRLIST_BEFORE set to another build's dirlist, that one runs in the same
# rounds (tsv0, table0), for a step's figures before and after.
set -eu
cd "$(dirname "$0")/.."
DIRLIST=${1:-build/tools/dirlist/dirlist}
ROUNDS=${2:-7}
shift 2 || { echo "usage: $0 DIRLIST ROUNDS FOLDER..." >&2; exit 2; }
[ -x "$DIRLIST" ] || { echo "no dirlist at $DIRLIST (build it first)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dirlist_physical.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cc -O2 -pthread -o "$work/statx_listing" bench/statx_listing.c

exec python3 - "$DIRLIST" "$ROUNDS" "$work/statx_listing" "${DIRLIST_BEFORE:-}" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, time
dirlist, rounds, c8, before = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
folders = sys.argv[5:]
forms = {"c8": [c8], "c8sort": [c8, "-s"], "tsv": [dirlist, "--tsv"], "table": [dirlist]}
if before:
    forms.update({"tsv0": [before, "--tsv"], "table0": [before]})
def run(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
def peak_kb(cmd):
    # /usr/bin/time reports the child's own peak, not ours inherited.
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(out.split()[-1])
medians = {}
for folder in folders:
    rows = max(len(os.listdir(folder)), 1)
    times = {f: [] for f in forms}
    for f in forms: run(forms[f] + [folder])  # warm the caches
    for _ in range(rounds):
        for f in forms: times[f].append(run(forms[f] + [folder]))
    m = {f: statistics.median(t) * 1000 for f, t in times.items()}
    medians[folder] = (rows, m)
    print(f"{folder} ({rows} entries), median of {rounds} ms:",
          "  ".join(f"{f} {m[f]:.1f}" for f in forms))
    for f in [f for f in forms if f.startswith("t")]:
        print(f"  {f:6}: {m[f] / m['c8']:.2f}x c8, {m[f] / m['c8sort']:.2f}x c8sort,"
              f" peak {peak_kb(forms[f] + [folder]) * 1024 / rows:.0f} bytes per row"
              f" (c8 {peak_kb(forms['c8'] + [folder]) * 1024 / rows:.0f})")
sizes = sorted(medians.values(), key=lambda v: v[0])
for (n1, a), (n2, b) in zip(sizes, sizes[1:]):
    if n1 > 1:
        print(f"growth {n1} -> {n2}:", "  ".join(f"{f} {b[f] / a[f]:.1f}x" for f in forms))
PY
