"""Reads dirview's window from the accessibility bus as a screen reader does
and checks the names and roles it finds; exit 1 when one is wrong."""
import sys
import time

import dbus

CAPTION = "This is a demo of the TDirtree and TFileListView components..."
ACCESSIBLE = "org.a11y.atspi.Accessible"


def accessibility_bus():
    session = dbus.SessionBus()
    launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    return dbus.bus.BusConnection(launcher.GetAddress(dbus_interface="org.a11y.Bus"))


class Node:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, name, path
        self.obj = bus.get_object(name, path)

    def _get(self, prop):
        return self.obj.Get(ACCESSIBLE, prop, dbus_interface="org.freedesktop.DBus.Properties")

    def label(self):
        return str(self._get("Name"))

    def role(self):
        return str(self.obj.GetRoleName(dbus_interface=ACCESSIBLE))

    def children(self):
        return [Node(self.bus, str(n), str(p))
                for n, p in self.obj.GetChildren(dbus_interface=ACCESSIBLE)]

    def child(self, index):
        n, p = self.obj.GetChildAtIndex(index, dbus_interface=ACCESSIBLE)
        return Node(self.bus, str(n), str(p))

    def __str__(self):
        return "%s '%s'" % (self.role(), self.label())


def find_frame(bus, deadline):
    while time.time() < deadline:
        root = Node(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        for app in root.children():
            try:
                for frame in app.children():
                    if frame.label() == CAPTION:
                        return frame
            except dbus.DBusException:
                pass
        time.sleep(0.2)
    return None


def main():
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append("%s: %r, not %r" % (what, got, want))

    frame = find_frame(accessibility_bus(), time.time() + 20)
    if frame is None:
        print("no window captioned %r on the accessibility bus" % CAPTION)
        return 1
    expect("the window", frame.role(), "frame")
    parts = {}
    deadline = time.time() + 10
    # The status bar's name follows the tree's first report.
    while time.time() < deadline:
        parts = {child.role(): child for child in frame.children()}
        if "status bar" in parts and parts["status bar"].label():
            break
        time.sleep(0.2)
    for role in ("tree", "table", "status bar"):
        if role not in parts:
            failures.append("no %s in the window (it holds %s)"
                            % (role, ", ".join(str(c) for c in frame.children())))
    if not failures:
        tree, table, bar = parts["tree"], parts["table"], parts["status bar"]
        expect("the tree", tree.label(), "Folders")
        expect("the tree's header", tree.child(0).label(), "Folders")
        expect("the list", table.label(), "Files")
        headers = [table.child(i) for i in range(5)]
        expect("the list's headers", [h.role() for h in headers], ["column header"] * 5)
        expect("the list's header texts", [h.label() for h in headers],
               ["File Name", "Size", "Type", "Date/Time", "Attr"])
        columns = table.obj.Get("org.a11y.atspi.Table", "NColumns",
                                dbus_interface="org.freedesktop.DBus.Properties")
        expect("the list's columns", int(columns), 5)
        # The root of the file system begins with folders.
        first = [table.child(5 + i) for i in range(2)]
        expect("a folder row's roles", [c.role() for c in first], ["cell"] * 2)
        expect("a folder row's kind", first[1].label(), "folder")
        if first[0].label() != first[0].label().strip() or not first[0].label():
            failures.append("a folder row's name %r is padded or empty" % first[0].label())
        expect("the status bar", bar.label(), "C:\\")
    for line in failures:
        print(line)
    print("%s: %s" % ("FAILED" if failures else "ok", frame))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
