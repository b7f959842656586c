#pragma once
// Opening a file the way the desktop does, with the application it names
// for the file's type.

#include <string>

namespace dv {

// Opens the file at a host path with the desktop's default application (the
// path goes as one argument, through no command shell); raises Exception
// with a message for a person when the desktop cannot.
void OpenWithDesktop(const std::string& host_path);

}  // namespace dv
