#pragma once
// The streams dirlist writes its output and its errors to. On Linux the
// standard streams; on Windows a stream written to a console shows the ANSI
// texts as Unicode through the console's own call, whatever the console's
// code page, while a redirected one gets the ANSI bytes as they are.

#include <ostream>

#include "tools/dirlist/DirListEscape.h"

namespace dv {

std::ostream& StandardOutput();
std::ostream& StandardError();

// How the names in those texts are coded, for their escapes.
TextCoding OutputCoding();

}  // namespace dv
