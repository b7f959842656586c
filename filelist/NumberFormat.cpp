#include "filelist/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "platform/Locale.h"

namespace dv {
namespace {

// The decimal digits of a whole, finite, non-negative value, exactly.
std::string WholeDigits(double whole) {
  // %.0f prints the exact decimal expansion of a double; the value is whole,
  // so no rounding takes place. 309 digits are the most a double can need.
  char buf[320];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  return buf;
}

std::string Grouped(const std::string& digits, char separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(separator);
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string FormatFloatN(double value, int width) {
  std::string text;
  if (std::isnan(value)) {
    text = "NAN";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-INF" : "INF";
  } else {
    const double whole = std::round(value);
    // A value that rounds to zero shows as "0", never "-0".
    if (whole < 0) text = "-";
    text += Grouped(WholeDigits(std::fabs(whole)), ThousandSeparator());
  }
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace dv
