#!/bin/sh
# Renders dirview.svg into the PNG icons of the hicolor theme's usual sizes
# (icons/dirview-<size>.png), with rsvg-convert from Debian's librsvg2-bin, the
# same library that draws the Windows icon (app/win32/make_icon.py). Run it
# after changing the picture and commit the results:
#   app/desktop/render-icons.sh
set -eu
cd "$(dirname "$0")"
mkdir -p icons
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png --output "icons/dirview-$size.png" \
    dirview.svg
done
