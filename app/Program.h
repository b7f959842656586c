#pragma once
// The program: the application initialised, Form1 created from its stored
// description, the loop run until the form closes. Returns the exit code: 0,
// or 1 when the creation of the form failed (the error is shown first). The
// backends and the front end are the ones installed (ScopedServices).

#include <functional>
#include <string>

namespace dv {

// Opens a file (a full path in the platform's form) with the desktop's
// default application; raises Exception with a message for a person on failure.
using DocumentOpener = std::function<void(const std::string& path)>;

// A path in the platform's form as the system writes it, for other programs
// (the clipboard's "Copy path"); empty when it has no such form.
using NativePath = std::function<std::string(const std::string& path)>;

// With an opener, a double click on a file row of the list opens that file;
// with native, "Copy path" copies the system's own form of the path.
int RunDirview(DocumentOpener open = {}, NativePath native = {});

}  // namespace dv
