// The thousands separator from the system's locale settings, read again after
// the settings change.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/services/Services.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32Locale.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

TEST(Win32Locale, TheSeparatorTextBecomesOneCharacterOrNone) {
  struct Case {
    std::string text;
    char separator;
  };
  const Case cases[] = {{",", ','},  {".", '.'}, {" ", ' '}, {"\xa0", '\xa0'},
                        {"'", '\''}, {"", 0},    {"ab", 0}};
  for (const Case& c : cases) EXPECT_EQ(SeparatorFromLocaleText(c.text), c.separator) << c.text;
}

// The separator that the system's own number format puts into 1234567 (where
// the groups go depends on the grouping setting; the first mark is the one).
char SystemNumberSeparator() {
  std::array<char, 64> out{};
  if (::GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "1234567", nullptr, out.data(),
                         static_cast<int>(out.size())) <= 0)
    return 0;
  const std::string text = out.data();
  const std::size_t at = text.find_first_not_of("0123456789");
  return at != std::string::npos ? text[at] : 0;
}

// Sets the user's thousands separator for the test and puts the old one back.
class UserSeparator {
 public:
  UserSeparator() {
    std::array<char, 8> old{};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, old.data(),
                     static_cast<int>(old.size()));
    old_ = old.data();
  }
  ~UserSeparator() { Set(old_.c_str()); }
  static bool Set(const char* text) {
    return ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text) != 0;
  }

 private:
  std::string old_;
};

TEST(Win32Locale, TheSeparatorIsTheOneTheSystemFormatsNumbersWith) {
  const char expected = SystemNumberSeparator();
  ASSERT_NE(expected, 0);
  EXPECT_EQ(Win32Locale().ThousandSeparator(), expected);
}

TEST(Win32Locale, AChangedSettingIsInUseAfterTheChangeIsAnnounced) {
  Win32Locale locale;
  ScopedServices services(nullptr, nullptr, &locale);
  UserSeparator restore;
  if (!UserSeparator::Set(".")) GTEST_SKIP() << "the user's settings cannot be changed";
  EXPECT_NE(ThousandSeparator(), '.');  // not yet announced
  LocaleSettingsChanged();
  EXPECT_EQ(ThousandSeparator(), '.');
  ASSERT_TRUE(UserSeparator::Set(""));
  LocaleSettingsChanged();
  EXPECT_EQ(ThousandSeparator(), ',');  // none: the default
}

// The system's own key, measured first, without its closing NUL.
std::string SystemKey(const std::string& s, DWORD flags) {
  const int size = static_cast<int>(s.size());
  const int needed =
      ::LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, s.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::string key(static_cast<std::size_t>(needed), '\0');
  ::LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, s.data(), size, key.data(), needed);
  while (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

// Short and long texts, with letters that weigh more than one (ligatures,
// accents, case), as long as keys get.
TEST(Win32Locale, SortKeysAreTheSystemsOwnWhateverTheirLength) {
  const Win32Locale locale;
  const std::string texts[] = {"",
                               "a",
                               " file000001.json",
                               std::string(300, '\xe6'),
                               std::string(200, '\xc6') + "\xdf\xe9\xc5",
                               std::string(2000, 'Z')};
  for (const std::string& text : texts) {
    EXPECT_EQ(locale.CollationKey(text, false), SystemKey(text, 0)) << text.size();
    EXPECT_EQ(locale.CollationKey(text, true), SystemKey(text, NORM_IGNORECASE)) << text.size();
  }
}

}  // namespace
}  // namespace dv
