/*
 * Checks that the thousand separator comes from the installed locale, falls back to a comma when
 * the locale gives '\0', and is kept until a settings change is announced.
 */
#include <gtest/gtest.h>

#include "platform/services/Services.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

class StubLocale final : public LocaleSource {
 public:
  explicit StubLocale(char separator) : separator_(separator) {}
  char ThousandSeparator() const override { return separator_; }
  void Set(char separator) { separator_ = separator; }

 private:
  char separator_;
};

TEST(ThousandSeparator, ReadFromTheInstalledLocale) {
  StubLocale dot('.');
  {
    ScopedServices services(nullptr, nullptr, &dot);
    EXPECT_EQ(ThousandSeparator(), '.');
  }
  // Leaving the scope must also drop the remembered '.', or the removed locale would still show
  // through.
  EXPECT_EQ(ThousandSeparator(), ',');  // the C locale has none: ","
}

TEST(ThousandSeparator, CommaWhenTheLocaleGivesNone) {
  StubLocale none('\0');
  ScopedServices services(nullptr, nullptr, &none);
  EXPECT_EQ(ThousandSeparator(), ',');
}

TEST(ThousandSeparator, ReadAgainOnlyWhenTheSettingsChange) {
  StubLocale locale('.');
  ScopedServices services(nullptr, nullptr, &locale);
  locale.Set('\'');
  // The stub already answers with an apostrophe, so the old '.' proves that the value is
  // remembered; LocaleSettingsChanged makes the next call ask again.
  EXPECT_EQ(ThousandSeparator(), '.');
  LocaleSettingsChanged();
  EXPECT_EQ(ThousandSeparator(), '\'');
  locale.Set('\0');
  LocaleSettingsChanged();
  EXPECT_EQ(ThousandSeparator(), ',');
}

}  // namespace
}  // namespace dv
