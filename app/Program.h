#pragma once
// The program: the application initialised, Form1 created from its stored
// description, the loop run until the form closes. Returns the exit code: 0,
// or 1 when the creation of the form failed (the error is shown first). The
// backends and the front end are the ones installed (ScopedServices).

#include <functional>
#include <string>

#include "app/PathBox.h"

namespace dv {

// Opens a file (a full path in the platform's form) with the desktop's
// default application; raises Exception with a message for a person on failure.
using DocumentOpener = std::function<void(const std::string& path)>;

// With an opener, a double click on a file row of the list opens that file;
// with the system's path forms, "Copy path" copies and the path box shows and
// takes paths as the system writes them.
int RunDirview(DocumentOpener open = {}, PathForms forms = {});

}  // namespace dv
