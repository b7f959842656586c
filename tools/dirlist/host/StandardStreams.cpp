// dirlist on the Linux host: the texts are written as they are.
#include "tools/dirlist/StandardStreams.h"

#include <iostream>

namespace dv {

std::ostream& StandardOutput() { return std::cout; }
std::ostream& StandardError() { return std::cerr; }

TextCoding OutputCoding() { return TextCoding::Utf8; }

}  // namespace dv
