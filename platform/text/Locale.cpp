// The thousands separator and the ASCII case helpers; the comparison itself is
// in Collation.cpp.
#include "platform/text/Locale.h"
#include "platform/base/WindowThread.h"

namespace dv {
namespace {
// A cached copy, so that reading it needs no call to the locale source.
char separator = ',';

// The C locale: no thousands separator of its own.
class CLocale final : public LocaleSource {
 public:
  char ThousandSeparator() const override { return 0; }
};

CLocale c_locale;
LocaleSource* current_locale = &c_locale;

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

LocaleSource& LocaleSettings() { return *current_locale; }

// The caller keeps ownership: the locale must outlive its time as the installed one. nullptr
// brings back the C locale, so the result is never null and can be passed in again to restore it.
LocaleSource* InstallLocale(LocaleSource* locale) {
  CheckWindowThread("the locale installed");
  LocaleSource* previous = current_locale;
  current_locale = locale != nullptr ? locale : &c_locale;
  // Has to follow the switch, as it reads the separator through current_locale.
  LocaleSettingsChanged();
  return previous;
}

char ThousandSeparator() {
  CheckWindowThread("the locale's settings");
  return separator;
}

void LocaleSettingsChanged() {
  CheckWindowThread("the locale's settings");
  const char c = LocaleSettings().ThousandSeparator();
  separator = c != 0 ? c : ',';
}

std::string UpperCaseAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
  return r;
}

// Differing lengths settle it at once, since upper-casing ASCII keeps the length; bytes beyond
// ASCII must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace dv
