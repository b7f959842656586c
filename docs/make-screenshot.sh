#!/bin/sh
# Takes docs/screenshot.png: dirview on this machine's file system, under a
# virtual X server with a window manager, after a click on /etc in the tree
# and one on the Size header, and docs/path-box.png. Needs xvfb, openbox,
# xdotool and imagemagick.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
shot=$(mktemp --suffix=.png)
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c "
  openbox >/dev/null 2>&1 &
  sleep 1
  $BUILD/app/dirview >/dev/null 2>&1 &
  sleep 3
  w=\$(xdotool search --name 'This is a demo' | head -1)
  xdotool mousemove --window \$w 70 82 click 1   # etc, in the tree
  sleep 1
  xdotool mousemove --window \$w 280 10 click 1  # the Size header
  sleep 1
  xdotool mousemove --window \$w 400 200
  sleep 1
  import -window root $shot
  kill \$!"
convert "$shot" -fuzz 2% -trim +repage docs/screenshot.png
rm -f "$shot"
echo docs/screenshot.png

# docs/path-box.png: the path box (Ctrl+L) with a folder name completed by Tab.
shot=$(mktemp --suffix=.png)
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c "
  openbox >/dev/null 2>&1 &
  sleep 1
  $BUILD/app/dirview >/dev/null 2>&1 &
  sleep 3
  w=\$(xdotool search --name 'This is a demo' | head -1)
  xdotool mousemove --window \$w 400 200 click 1
  sleep 0.5
  xdotool key ctrl+l
  sleep 0.5
  xdotool type --delay 50 '/usr/sha'
  xdotool key Tab
  sleep 1
  import -window root $shot
  kill \$!"
convert "$shot" -fuzz 2% -trim +repage docs/path-box.png
rm -f "$shot"
echo docs/path-box.png
