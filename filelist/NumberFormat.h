#pragma once
// The "n" number conversion: a whole number with the locale's thousands
// separator, right-aligned to a width.

#include <string>

namespace dv {

// value rounded to a whole number (halves away from zero), its digits grouped
// by three from the right with ThousandSeparator(), a leading "-" when
// negative, and spaces in front up to width characters; a longer text is never
// cut. Callers pass single-precision values: every number shown is one.
std::string FormatFloatN(double value, int width);

}  // namespace dv
