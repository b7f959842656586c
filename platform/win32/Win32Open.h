#pragma once
// Opening a file the way the shell does, with its open verb.

#include <string>

namespace dv {

// Opens the file with the program the shell associates with its type (the
// path goes as one argument, through no command interpreter); raises
// Exception with the system's message when the shell cannot.
void ShellOpen(const std::string& path);

}  // namespace dv
