// The thousands separator of the host's locale.
#include "platform/host/HostLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace dv {
namespace {

// Checks how a locale's thousands text becomes one byte, first with a table of texts given to
// SeparatorFromLangInfo, then with HostLocale objects made from a name or from the environment. A
// result of 0 means no separator. Real locales differ from machine to machine, so their test
// probes for each one and is skipped when none is there.
struct SeparatorCase {
  const char* thousep;
  char separator;
};

class SeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, OneByteStandsForTheLocalesText) {
  EXPECT_EQ(SeparatorFromLangInfo(GetParam().thousep), GetParam().separator) << GetParam().thousep;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeparatorTest,
    testing::Values(SeparatorCase{"", 0}, SeparatorCase{",", ','}, SeparatorCase{".", '.'},
                    SeparatorCase{" ", ' '}, SeparatorCase{"'", '\''},
                    SeparatorCase{"\u00A0", ' '},  // no-break space
                    SeparatorCase{"\u202F", ' '},  // narrow no-break space (fr_FR)
                    SeparatorCase{"\u2009", ' '}, SeparatorCase{"\u2019", '\''},  // de_CH
                    SeparatorCase{"\xA0", ' '},  // no-break space of an 8-bit locale
                    SeparatorCase{"\u066C", 0}, SeparatorCase{"\x7F", 0}, SeparatorCase{"\x01", 0},
                    SeparatorCase{"ab", 0}));

TEST(HostLocale, TheCLocaleHasNoSeparator) {
  EXPECT_EQ(HostLocale("C").ThousandSeparator(), 0);
  EXPECT_EQ(HostLocale("POSIX").ThousandSeparator(), 0);
}

TEST(HostLocale, AnUnknownLocaleCannotBeRead) {
  EXPECT_EQ(HostLocale("xx_NOWHERE.UTF-8").ThousandSeparator(), 0);
}

TEST(HostLocale, ReadsInstalledLocalesWithoutTouchingTheGlobalOne) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  struct Known {
    const char* name;
    char separator;
  };
  int tried = 0;
  for (const Known k : {Known{"de_DE.UTF-8", '.'}, Known{"en_US.UTF-8", ','},
                        Known{"fr_FR.UTF-8", ' '}, Known{"de_CH.UTF-8", '\''}}) {
    // newlocale gives a null handle for a locale that is not installed; such a row is passed over.
    const locale_t probe = newlocale(LC_NUMERIC_MASK, k.name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) continue;
    freelocale(probe);
    ++tried;
    EXPECT_EQ(HostLocale(k.name).ThousandSeparator(), k.separator) << k.name;
    // The user's locale is the environment's.
    const char* saved = std::getenv("LC_ALL");
    // Copied, because the setenv below may invalidate the text getenv points to.
    const std::string old = saved != nullptr ? saved : "";
    setenv("LC_ALL", k.name, 1);
    EXPECT_EQ(HostLocale().ThousandSeparator(), k.separator) << k.name;
    // An LC_ALL that was not set is removed again, since an empty one is not the same as none.
    if (saved != nullptr)
      setenv("LC_ALL", old.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
  // Reading a locale must leave the process's own LC_NUMERIC as it was.
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
  if (tried == 0) GTEST_SKIP() << "no locale with a separator is installed";
}

}  // namespace
}  // namespace dv
