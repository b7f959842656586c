#!/bin/sh
# The listing of a big folder by the Windows dirlist under Wine against a
# bare FindFirstFileA/FindNextFileA loop that prints each entry's name, size
# and date (what Wine's own directory read allows), with the Linux dirlist's
# figure beside it.
#   bench/dirlist_wine.sh [LINUX_DIRLIST] [WINDOWS_DIRLIST] [ENTRIES...]
# Defaults: build/tools/dirlist/dirlist, build-win32/tools/dirlist/dirlist.exe,
# 10000 and 100000 entries. Each folder (documents of a dozen types and 1%
# folders, as a person's folder holds) is made in a fresh temporary folder.
# Every program writes to a pipe that is read to its end (under Wine, output
# to /dev/null is far slower than to a pipe). The commands are taken in turn,
# RUNS rounds (default 10); the best run of each counts, less the best run
# of the same program on an empty folder (the start of the process and of
# Wine). The target: dirlist.exe at most 1.1 times the loop.
# CONSOLE=1 also times dirlist.exe writing to a console (a terminal made by
# script(1)) against the pipe: the target there is at most twice the pipe.
# Beside it, what the console alone costs: a bare program that writes the
# same output, read beforehand, in one WriteConsoleW call; dirlist's pipe
# time plus that is as fast as a console listing can be.
set -eu
cd "$(dirname "$0")/.."
LINUX=${1:-build/tools/dirlist/dirlist}
WINDOWS=${2:-build-win32/tools/dirlist/dirlist.exe}
[ $# -gt 2 ] && shift 2 || set --
SIZES=${*:-10000 100000}
RUNS=${RUNS:-10}

[ -x "$LINUX" ] || { echo "no dirlist at $LINUX (build it first)" >&2; exit 2; }
[ -f "$WINDOWS" ] || { echo "no dirlist.exe at $WINDOWS (build it first)" >&2; exit 2; }
command -v i686-w64-mingw32-gcc >/dev/null || { echo "no i686-w64-mingw32-gcc" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dirlist_wine.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/empty"

# The bare loop: the system's search, one line per entry through stdio.
cat >"$work/loop.c" <<'C'
#include <stdio.h>
#include <windows.h>
int main(int argc, char** argv) {
  char pattern[MAX_PATH];
  WIN32_FIND_DATAA found;
  HANDLE search;
  if (argc < 2) return 2;
  snprintf(pattern, sizeof pattern, "%s\\*.*", argv[1]);
  search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  do {
    FILETIME local;
    SYSTEMTIME t;
    FileTimeToLocalFileTime(&found.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &t);
    printf("%s\t%llu\t%02d.%02d.%04d %02d:%02d\n", found.cFileName,
           (unsigned long long)found.nFileSizeHigh << 32 | found.nFileSizeLow, t.wDay, t.wMonth,
           t.wYear, t.wHour, t.wMinute);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return 0;
}
C
i686-w64-mingw32-gcc -O2 -o "$work/loop.exe" "$work/loop.c"

# The bare console write: a file's bytes, converted from the ANSI code page,
# in one call.
cat >"$work/conwrite.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
int main(int argc, char** argv) {
  FILE* in;
  char* text;
  WCHAR* wide;
  long size;
  int length;
  DWORD written;
  if (argc < 2 || (in = fopen(argv[1], "rb")) == NULL) return 2;
  fseek(in, 0, SEEK_END);
  size = ftell(in);
  fseek(in, 0, SEEK_SET);
  text = malloc(size + 1);
  wide = malloc((size + 1) * sizeof(WCHAR));
  if (fread(text, 1, size, in) != (size_t)size) return 1;
  length = MultiByteToWideChar(CP_ACP, 0, text, (int)size, wide, (int)size + 1);
  return WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide, length, &written, NULL) ? 0 : 1;
}
C
i686-w64-mingw32-gcc -O2 -o "$work/conwrite.exe" "$work/conwrite.c"

for n in $SIZES; do
  mkdir "$work/many$n"
  python3 - "$work/many$n" "$n" <<'PY'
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
done

export WINEDEBUG=-all
winpath() { echo "Z:$1" | tr / '\\'; }
wine wineboot </dev/null >/dev/null 2>&1 || true
python3 - "$RUNS" "$LINUX" "$WINDOWS" "$work" "$(winpath "$work")" "${CONSOLE:-0}" $SIZES <<'PY'
import shlex, subprocess, sys, time
runs = int(sys.argv[1])
linux, windows, work, wine_work, console = sys.argv[2:7]
sizes = [int(s) for s in sys.argv[7:]]
loop = f"{work}/loop.exe"

def timed(command, on_console=False):
    start = time.perf_counter()
    if on_console:
        # A terminal of its own; what it shows is read to its end.
        subprocess.run(["script", "-qfec", shlex.join(command), "/dev/null"],
                       stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, check=True)
    else:
        subprocess.run(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000

for n in sizes:
    many, wine_many = f"{work}/many{n}", f"{wine_work}\\many{n}"
    commands = {
        "linux_empty": ([linux, f"{work}/empty"], False),
        "linux_many": ([linux, many], False),
        "loop_empty": (["wine", loop, f"{wine_work}\\empty"], False),
        "loop_many": (["wine", loop, wine_many], False),
        "dirlist_empty": (["wine", windows, f"{wine_work}\\empty"], False),
        "dirlist_many": (["wine", windows, wine_many], False),
    }
    if console == "1":
        commands["console_empty"] = (["wine", windows, f"{wine_work}\\empty"], True)
        commands["console_many"] = (["wine", windows, wine_many], True)
        for name, folder in (("empty", f"{wine_work}\\empty"), ("many", wine_many)):
            with open(f"{work}/output_{name}{n}", "wb") as out:
                subprocess.run(["wine", windows, folder], stdout=out, stdin=subprocess.DEVNULL,
                               check=True)
            commands[f"bare_{name}"] = (["wine", f"{work}/conwrite.exe",
                                         f"{wine_work}\\output_{name}{n}"], True)
    best = {}
    for _ in range(runs):
        for name, (command, on_console) in commands.items():
            took = timed(command, on_console)
            best[name] = min(best.get(name, took), took)
    own = lambda k: max(best[k + "_many"] - best[k + "_empty"], 0.1)
    linux_ms, loop_ms, dirlist_ms = own("linux"), own("loop"), own("dirlist")
    print(f"{n} entries: dirlist.exe {dirlist_ms:.0f} ms, bare loop {loop_ms:.0f} ms, "
          f"ratio {dirlist_ms / loop_ms:.2f} (target 1.1); Linux dirlist {linux_ms:.0f} ms")
    if console == "1":
        console_ms = own("console")
        bare_ms = own("bare")
        print(f"{n} entries to a console: {console_ms:.0f} ms, "
              f"{console_ms / dirlist_ms:.2f} times the pipe (target 2); the same output "
              f"in one bare WriteConsoleW call {bare_ms:.0f} ms, so at best "
              f"{(dirlist_ms + bare_ms) / dirlist_ms:.2f} times the pipe")
PY
