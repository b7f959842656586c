#pragma once
// The user's locale settings from the system: the thousands separator of the
// number format (LOCALE_STHOUSAND). Read anew on every call, so a change the
// system announces (WM_WININICHANGE) is seen after LocaleSettingsChanged().

#include <string_view>

#include "platform/text/Locale.h"

namespace dv {

class Win32Locale final : public LocaleSource {
 public:
  char ThousandSeparator() const override;
};

// The one character that stands for the locale's separator text: a single
// character as it is, 0 for none or a longer text, so the default applies.
char SeparatorFromLocaleText(std::string_view text);

}  // namespace dv
