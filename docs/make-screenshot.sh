#!/bin/sh
# Takes docs/screenshot.png (dirview on this machine's file system after a
# click on /etc in the tree and one on the Size header) and docs/path-box.png
# (the path box, Ctrl+L, with a folder name completed by Tab), each under a
# virtual X server with a window manager. Needs xvfb, openbox, xdotool and
# imagemagick.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}

# shoot FILE STEPS: starts dirview, runs the xdotool steps on its window ($w),
# and keeps a picture of the screen, trimmed, as FILE.
shoot() {
  shot=$(mktemp --suffix=.png)
  xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c "
    openbox >/dev/null 2>&1 &
    sleep 1
    $BUILD/app/dirview >/dev/null 2>&1 &
    sleep 3
    w=\$(xdotool search --name 'This is a demo' | head -1)
    $2
    import -window root $shot
    kill \$!"
  convert "$shot" -fuzz 2% -trim +repage "$1"
  rm -f "$shot"
  echo "$1"
}

shoot docs/screenshot.png "
  xdotool mousemove --window \$w 70 82 click 1   # etc, in the tree
  sleep 1
  xdotool mousemove --window \$w 280 10 click 1  # the Size header
  sleep 1
  xdotool mousemove --window \$w 400 200
  sleep 1"
shoot docs/path-box.png "
  xdotool mousemove --window \$w 400 200 click 1
  sleep 0.5
  xdotool key ctrl+l
  sleep 0.5
  xdotool type --delay 50 '/usr/sha'
  xdotool key Tab
  sleep 1"
