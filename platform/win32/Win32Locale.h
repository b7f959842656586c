#pragma once
// The user's locale settings from the system: the thousands separator of the
// number format (LOCALE_STHOUSAND), read anew on every call, so a change the
// system announces (WM_WININICHANGE) is seen after LocaleSettingsChanged();
// and the system's string comparison in the user's default locale
// (CompareStringA, as lstrcmpA and lstrcmpiA compare) with its sort keys
// (LCMapStringA), on texts in the ANSI code page.

#include <string>
#include <string_view>

#include "platform/text/Locale.h"

namespace dv {

class Win32Locale final : public LocaleSource {
 public:
  char ThousandSeparator() const override;
  bool HasCollation() const override { return true; }
  int Collate(std::string_view a, std::string_view b, bool ignore_case) const override;
  std::string CollationKey(std::string_view s, bool ignore_case) const override;
};

// The one character that stands for the locale's separator text: a single
// character as it is, 0 for none or a longer text, so the default applies.
char SeparatorFromLocaleText(std::string_view text);

}  // namespace dv
