#pragma once
// Whether the Qt platform chosen by the environment can open a display.
// Decided before a QApplication exists: Qt would abort the process instead.

#include <optional>
#include <string>

namespace dv {

// Empty when a display can be opened (or the platform needs none, such as
// "offscreen"); otherwise the one line that tells the user what to do.
std::optional<std::string> MissingDisplay();

// Whether an X server answers at a DISPLAY text such as ":0", ":99.0",
// "unix:1" or "host:10.0".
bool XDisplayReachable(const std::string& display);

}  // namespace dv
