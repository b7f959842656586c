#!/bin/sh
# dirview as a screen reader reads it on the desktop's accessibility bus: the
# program on a private session bus with the accessibility bus and its
# registry, under a virtual X server; read_window.py walks what it shows.
# Exits 77 (skipped) where a piece is missing.
set -u
app=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "skipped: $1"
  exit 77
}

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "no accessibility bus (at-spi2-core)"
command -v xvfb-run >/dev/null || skip "no virtual X server (xvfb-run)"
command -v dbus-run-session >/dev/null || skip "no session bus (dbus-run-session)"
python=""
for candidate in /usr/bin/python3 python3; do
  "$candidate" -c 'import dbus' 2>/dev/null && python=$candidate && break
done
[ -n "$python" ] || skip "no D-Bus for Python (python3-dbus)"

if [ "${DIRVIEW_ON_PRIVATE_BUS:-}" != 1 ]; then
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime DIRVIEW_ON_PRIVATE_BUS=1 xvfb-run -a dbus-run-session -- sh "$0" "$app"
  result=$?
  rm -rf "$runtime"
  exit $result
fi

"$launcher" --launch-immediately &
launcher_pid=$!
# Qt's bridge talks to the bus only while a screen reader is said to run.
# Under the address sanitizer: the X keyboard library copies its names with
# strndup from buffers longer than the name, which the strict string check
# takes for an overflow.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" &
app_pid=$!
"$python" "$here/read_window.py"
result=$?
kill "$app_pid" "$launcher_pid" 2>/dev/null
wait "$app_pid" "$launcher_pid" 2>/dev/null
exit $result
