#include "filelist/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/text/Locale.h"

namespace dv {
namespace {

// The decimal digits of a whole, finite, non-negative value, exactly, into
// buf (room for 320); their count.
std::size_t WholeDigits(double whole, char* buf) {
  // Below 2^64 the value converts to an integer exactly: the usual case.
  if (whole < 18446744073709551616.0)
    return static_cast<std::size_t>(
        std::to_chars(buf, buf + 320, static_cast<std::uint64_t>(whole)).ptr - buf);
  // %.0f prints the exact decimal expansion of a double; the value is whole,
  // so no rounding takes place. 309 digits are the most a double can need.
  return static_cast<std::size_t>(std::snprintf(buf, 320, "%.0f", whole));
}

}  // namespace

std::string FormatFloatN(double value, int width) {
  std::string_view body;  // the text before the padding, without grouping
  bool negative = false;
  char digits[320];
  std::size_t count = 0;
  if (std::isnan(value)) {
    body = "NAN";
  } else if (std::isinf(value)) {
    body = value < 0 ? "-INF" : "INF";
  } else {
    const double whole = std::round(value);
    // A value that rounds to zero shows as "0", never "-0".
    negative = whole < 0;
    count = WholeDigits(std::fabs(whole), digits);
  }
  const std::size_t groups = count > 0 ? (count - 1) / 3 : 0;
  const std::size_t length = count > 0 ? (negative ? 1 : 0) + count + groups : body.size();
  const std::size_t padded = width > 0 ? std::max(length, static_cast<std::size_t>(width)) : length;
  // Written once, from the right: this runs for every row of a listing.
  std::string text(padded, ' ');
  if (count == 0) {
    text.replace(padded - length, length, body);
    return text;
  }
  const char separator = ThousandSeparator();
  std::size_t at = padded;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && i % 3 == 0) text[--at] = separator;
    text[--at] = digits[count - 1 - i];
  }
  if (negative) text[--at] = '-';
  return text;
}

}  // namespace dv
