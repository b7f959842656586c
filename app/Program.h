#pragma once
// The program: the application initialised, Form1 created from its stored
// description, the loop run until the form closes. Returns the exit code: 0,
// or 1 when the creation of the form failed (the error is shown first). The
// backends and the front end are the ones installed (ScopedServices).

namespace dv {

int RunDirview();

}  // namespace dv
