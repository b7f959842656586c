"""Times dirview's answers on the accessibility bus while it visits a slow
folder for the first time: the path box (Ctrl+L) is given the mount (and
ATSPI_VISIT_BELOW below it), or with ATSPI_VISIT_BY=row the mount's parent,
whose row of the mount is then double-clicked (ATSPI_VISIT_IN=tree: its node
in the tree); ATSPI_VISIT_THROUGH=way visits it through a link beside it. Meanwhile the window's name and the list's row count are asked
again and again, each call timed, for the given seconds."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "atspi"))
import dbus  # noqa: E402
from read_window import CAPTION, accessibility_bus, find_frame  # noqa: E402

PROPERTIES = "org.freedesktop.DBus.Properties"


def type_path(path):
    """Through the path box (Ctrl+L), as a person who knows the folder does."""
    subprocess.run(["xdotool", "key", "ctrl+l"])
    time.sleep(0.5)
    subprocess.run(["xdotool", "type", "--delay", "5", path])
    subprocess.run(["xdotool", "key", "Return"])


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    frame = find_frame(accessibility_bus(), time.time() + 20)
    if frame is None:
        print("no window captioned %r on the accessibility bus" % CAPTION)
        return 1
    table = None
    deadline = time.time() + 10
    while table is None and time.time() < deadline:
        table = next((c for c in frame.children() if c.role() == "table"), None)
        time.sleep(0.2)
    if table is None:
        print("no table in the window")
        return 1
    table.obj.GrabFocus(dbus_interface="org.a11y.atspi.Component")
    window = subprocess.run(["xdotool", "search", "--name", "^" + CAPTION.replace(".", "\\.")],
                            capture_output=True, text=True).stdout.split()
    if window:
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]])
    time.sleep(1)
    by_row = os.environ.get("ATSPI_VISIT_BY") == "row"
    bar = next((c for c in frame.children() if c.role() == "status bar"), None)
    if by_row:
        type_path(os.path.dirname(os.environ["ATSPI_VISIT_FOLDER"]))
        deadline = time.time() + 10
        while time.time() < deadline and bar and "atspi_visit" not in bar.label():
            time.sleep(0.2)
        subprocess.run(["xdotool", "key", "Escape"])
        time.sleep(0.5)
    print("from %s" % (bar.label() if bar else "?"))

    calls = []  # (began, took, what)

    def ask(what, call):
        began = time.monotonic()
        try:
            value = call()
        except dbus.DBusException as error:
            value = "error: %s" % error.get_dbus_name()
        calls.append((began, time.monotonic() - began, what))
        return value

    def rows():
        return int(table.obj.Get("org.a11y.atspi.Table", "NRows", dbus_interface=PROPERTIES,
                                 timeout=60))

    def name():
        return str(frame.obj.Get("org.a11y.atspi.Accessible", "Name", dbus_interface=PROPERTIES,
                                 timeout=60))

    before = ask("rows", rows)
    folder = os.environ["ATSPI_VISIT_FOLDER"]
    if os.environ.get("ATSPI_VISIT_THROUGH"):
        folder = os.path.join(os.path.dirname(folder), os.environ["ATSPI_VISIT_THROUGH"])
    if by_row:
        # A double-click on the mount's row in the list of its parent (or
        # with ATSPI_VISIT_IN=tree, on its node in the tree).
        view = table
        if os.environ.get("ATSPI_VISIT_IN") == "tree":
            view = next(c for c in frame.children() if c.role() == "tree")
        cell = next(c for c in view.children() if c.label() == os.path.basename(folder))
        x, y, w, h = cell.obj.GetExtents(0, dbus_interface="org.a11y.atspi.Component")
        subprocess.run(["xdotool", "mousemove", str(x + min(w, 40) // 2), str(y + h // 2),
                        "click", "--repeat", "2", "--delay", "80", "1"])
    else:
        # ATSPI_VISIT_BELOW names a folder of the mount, so that the tree's
        # walk opens the mount's node on the way.
        type_path(os.path.join(folder, os.environ.get("ATSPI_VISIT_BELOW", "")))
    opened = time.monotonic()
    last_rows = before
    while time.monotonic() - opened < seconds:
        last_rows = ask("rows", rows)
        ask("name", name)
        time.sleep(0.05)
    print("to %s" % (bar.label() if bar else "?"))
    longest = max(calls[1:], key=lambda c: c[1])
    print("rows before %s, after %s; %d calls" % (before, last_rows, len(calls)))
    for began, took, what in calls:
        if took >= 0.2:
            print("  at %6.2f s: %-4s took %6.2f s" % (began - opened, what, took))
    print("longest_answer_s=%.2f (%s at %.2f s after Enter)"
          % (longest[1], longest[2], longest[0] - opened))
    return 0


if __name__ == "__main__":
    sys.exit(main())
