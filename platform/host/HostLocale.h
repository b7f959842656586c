#pragma once
// The user's locale settings on the host, read from the C library's locale
// data without touching the process's global locale.

#include <string>
#include <string_view>

#include "platform/text/Locale.h"

namespace dv {

class HostLocale final : public LocaleSource {
 public:
  // name: a locale such as "de_DE.UTF-8"; empty takes the user's, from the
  // environment (LC_ALL, LC_NUMERIC, LANG).
  explicit HostLocale(std::string name = {});

  // Read anew on every call, so a changed environment is seen after
  // LocaleSettingsChanged().
  char ThousandSeparator() const override;

 private:
  std::string name_;
};

// The one character that stands for a locale's thousands separator (its
// nl_langinfo THOUSEP text): a single ASCII character as it is; the spaces
// that UTF-8 locales use (no-break U+00A0, narrow no-break U+202F as in
// fr_FR, thin U+2009, figure U+2007) become a plain space, since the texts
// are 8-bit; the apostrophes (U+2019 as in de_CH, U+02BC) become "'"; 0
// for none or any other character, so the default applies.
char SeparatorFromLangInfo(std::string_view text);

}  // namespace dv
