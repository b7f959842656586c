#pragma once
// A locale for tests whose thousands separator is set by the test (0: none
// readable). After a change, LocaleSettingsChanged() makes it the one in use.

#include "platform/text/Locale.h"

namespace dv {

class MemoryLocale final : public LocaleSource {
 public:
  explicit MemoryLocale(char separator = ',') : separator_(separator) {}
  void SetThousandSeparator(char separator) { separator_ = separator; }
  char ThousandSeparator() const override { return separator_; }

 private:
  char separator_;
};

}  // namespace dv
