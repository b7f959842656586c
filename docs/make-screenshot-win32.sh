#!/bin/sh
# Takes docs/screenshot-win32.png: the Windows dirview under Wine, as it
# starts (the current drive's root in the tree and the list), in a Wine
# desktop of its own on a virtual X server. Needs the Windows build
# (build-win32, or BUILD_DIR_WIN32), Wine, Xvfb and python3. The Wine prefix
# is made afresh in a temporary folder, so the system's default settings show.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR_WIN32:-build-win32}
[ -f "$BUILD/app/dirview.exe" ] || { echo "no $BUILD/app/dirview.exe (build it first)" >&2; exit 2; }
WIDTH=660
HEIGHT=340

work=$(mktemp -d "${TMPDIR:-/tmp}/screenshot-win32.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
display=:$((90 + $$ % 100))
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -fbdir "$work" >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
wineboot --init </dev/null >/dev/null 2>&1
# The program starts in C:\ (the prefix's drive C), so that is what it shows.
(cd "$WINEPREFIX/drive_c" && wine explorer "/desktop=dirview,${WIDTH}x$HEIGHT" \
  "$OLDPWD/$BUILD/app/dirview.exe" </dev/null >/dev/null 2>&1 &)
sleep 8

# The screen as Xvfb keeps it (an XWD image), cut to the Wine desktop.
python3 - "$work/Xvfb_screen0" docs/screenshot-win32.png "$WIDTH" "$HEIGHT" <<'PY'
import struct, sys, zlib
source, target, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(source, "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, pixmap_width, bytes_per_line, ncolors = header[0], header[4], header[12], header[19]
pixels = header_size + ncolors * 12
rows = []
for y in range(height):
    line = data[pixels + y * bytes_per_line: pixels + y * bytes_per_line + 4 * width]
    rows.append(b"\0" + b"".join(line[x + 2:x + 3] + line[x + 1:x + 2] + line[x:x + 1]
                                 for x in range(0, 4 * width, 4)))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(target, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
PY
echo docs/screenshot-win32.png
