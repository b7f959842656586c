#pragma once
// The services the widgets stand on. The first widget installs, for the
// whole program, the host's file system, shell, locale and folder watcher and
// the Qt front end, each only where the program has not installed one of its
// own; they stay until the QApplication goes.

#include <string>

namespace dv {

// Installs what is missing; needs the QApplication. Safe to call again.
void EnsureWidgetServices();

// A path in the platform's form ("C:\usr\share") as the host writes it
// ("/usr/share"); the path itself when the file system in use is not the host's.
std::string NativePathOf(const std::string& path);

}  // namespace dv
