// Placeholder: byte order until the locale collation lands.
#include "platform/Locale.h"

#include <algorithm>

#include "platform/Services.h"

namespace dv {
namespace {
char separator = ',';
}

char ThousandSeparator() { return separator; }
void LocaleSettingsChanged() {
  const char c = LocaleSettings().ThousandSeparator();
  separator = c != 0 ? c : ',';
}
int CompareStr(std::string_view a, std::string_view b) { return a.compare(b); }
int CompareText(std::string_view a, std::string_view b) {
  return UpperCaseAscii(a).compare(UpperCaseAscii(b));
}
std::string SortKey(std::string_view s) { return std::string(s); }
std::string SortKeyNoCase(std::string_view s) { return UpperCaseAscii(s); }
std::string UpperCaseAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}
bool SameTextAscii(std::string_view a, std::string_view b) {
  return UpperCaseAscii(a) == UpperCaseAscii(b);
}
}  // namespace dv
