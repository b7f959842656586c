// The thousands separator and the ASCII case helpers; the comparison itself is
// in Collation.cpp.
#include "platform/Locale.h"

#include "platform/Services.h"

namespace dv {
namespace {
char separator = ',';

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

char ThousandSeparator() { return separator; }

void LocaleSettingsChanged() {
  const char c = LocaleSettings().ThousandSeparator();
  separator = c != 0 ? c : ',';
}

std::string UpperCaseAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
  return r;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace dv
