/*
 * Checks the texts built for directory entries and totals: joined paths, attribute letters, date
 * stamps, sizes and grouped numbers. Most tests run a table of inputs with their exact expected
 * text, padding included, and name the failing input in the message. The separator between
 * thousands comes from the locale service, so the fixture installs a stub that answers with a
 * comma, and the last test installs one with a dot instead. Sizes pass through single precision
 * before they are formatted, which is why many expected figures differ from the input in their
 * last digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filelist/EntryText.h"
#include "filelist/NumberFormat.h"
#include "platform/base/Exceptions.h"
#include "platform/services/Services.h"
#include "platform/system/DosTime.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

class StubLocale final : public LocaleSource {
 public:
  explicit StubLocale(char separator) : separator_(separator) {}
  char ThousandSeparator() const override { return separator_; }

 private:
  char separator_;
};

// The texts with "," as the thousands separator.
class EntryText : public ::testing::Test {
 protected:
  // Declared before services, which is given its address: members are built in this order and
  // destroyed in reverse, so the locale outlives its registration.
  StubLocale comma{','};
  ScopedServices services{nullptr, nullptr, &comma};
};

// Right-aligns the expected text. A text as wide as the column or wider comes back unchanged; the
// comparison before the subtraction keeps the unsigned difference from wrapping.
std::string Pad(const std::string& visible, std::size_t width) {
  return std::string(visible.size() < width ? width - visible.size() : 0, ' ') + visible;
}

TEST_F(EntryText, JoinPath) {
  const struct {
    const char* Folder;
    const char* Name;
    const char* Path;
  } cases[] = {
      {"C:\\", "a.txt", "C:\\a.txt"},            // a root already ends in the separator
      {"C:\\Data", "a.txt", "C:\\Data\\a.txt"},  // exactly one between
      {"C:\\Data\\", "a.txt", "C:\\Data\\a.txt"},
      {"C:\\Data", "..", "C:\\Data\\.."},  // nothing resolved
      {"C:\\Data", ".", "C:\\Data\\."},
      {"C:\\Data", "sub\\x.txt", "C:\\Data\\sub\\x.txt"},  // a name with a folder part, unchanged
      {"C:\\Data/", "a", "C:\\Data/\\a"},                  // only a backslash counts
      {"\\\\SERVER\\SHARE", "x", "\\\\SERVER\\SHARE\\x"},
      {"", "a.txt", "a.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.Folder, c.Name), c.Path) << c.Folder;
}

// Six fixed places, R H S V D A, stand for the bits 1, 2, 4, 8, 16 and 32, with a dash for a clear
// bit. So 39 = 32 + 4 + 2 + 1 gives RHS--A, and bits above 32 leave no trace.
TEST_F(EntryText, AttrText) {
  const struct {
    std::uint32_t Attr;
    const char* Text;
  } cases[] = {
      {0, "------"},  {32, "-----A"},  {33, "R----A"},          {39, "RHS--A"},
      {16, "----D-"}, {8, "---V--"},   {2, "-H----"},           {4, "--S---"},
      {63, "RHSVDA"}, {128, "------"}, {0x80000000u, "------"}, {0xFFFFFFFFu, "RHSVDA"},
  };
  for (const auto& c : cases) EXPECT_EQ(AttrText(c.Attr), c.Text) << c.Attr;
}

// The seconds are even throughout because a DOS stamp stores them halved: 58 is kept as 29, and an
// odd second could not come back.
TEST_F(EntryText, DateTimeTextOfValidStamps) {
  const struct {
    std::uint32_t Packed;
    const char* Text;
  } cases[] = {
      {PackDosTimeRaw(1997, 3, 5, 14, 7, 8), "1997/03/05  14:07:08"},
      {PackDosTimeRaw(1980, 1, 1, 0, 0, 0), "1980/01/01  00:00:00"},       // the smallest stamp
      {PackDosTimeRaw(2107, 12, 31, 23, 59, 58), "2107/12/31  23:59:58"},  // the largest
      {PackDosTimeRaw(2000, 2, 29, 12, 0, 0), "2000/02/29  12:00:00"},     // divisible by 400
      {PackDosTimeRaw(1996, 2, 29, 1, 2, 4), "1996/02/29  01:02:04"},
      {PackDosTimeRaw(1999, 4, 30, 9, 5, 2), "1999/04/30  09:05:02"},
      {PackDosTimeRaw(2024, 1, 31, 23, 0, 0), "2024/01/31  23:00:00"},
  };
  for (const auto& c : cases) {
    const std::string text = DateTimeText(c.Packed);
    EXPECT_EQ(text, c.Text);
    // Ten characters of date, two blanks and eight of time; fields are padded with zeros, so the
    // length does not vary.
    EXPECT_EQ(text.size(), 20u);
  }
}

TEST_F(EntryText, DateTimeTextRejectsImpossibleStamps) {
  const std::string date = "Invalid argument to date encode";
  const std::string time = "Invalid argument to time encode";
  const struct {
    std::uint32_t Packed;
    // A reference to one of the two strings above, which must therefore be declared before the
    // table and outlive it.
    const std::string& Message;
    const char* Why;
  } cases[] = {
      {0, date, "month 0"},
      {PackDosTimeRaw(1997, 13, 1, 0, 0, 0), date, "month 13"},
      {PackDosTimeRaw(1997, 3, 0, 0, 0, 0), date, "day 0"},
      {PackDosTimeRaw(1981, 2, 29, 0, 0, 0), date, "29 February, no leap year"},
      {PackDosTimeRaw(2100, 2, 29, 0, 0, 0), date, "29 February, divisible by 100"},
      {PackDosTimeRaw(1997, 4, 31, 0, 0, 0), date, "31 April"},
      {PackDosTimeRaw(1997, 3, 5, 24, 0, 0), time, "hour 24"},
      {PackDosTimeRaw(1997, 3, 5, 0, 60, 0), time, "minute 60"},
      {PackDosTimeRaw(1997, 3, 5, 0, 0, 60), time, "second field 30"},
      {PackDosTimeRaw(1997, 3, 5, 0, 0, 62), time, "second field 31"},
      {PackDosTimeRaw(1997, 2, 30, 25, 61, 62), date, "both invalid: the date first"},
  };
  for (const auto& c : cases) {
    // Written out instead of using EXPECT_THROW because the message is compared too: it tells
    // whether the date or the time was refused. ADD_FAILURE is reached only when nothing was
    // thrown, and the loop then goes on to the remaining cases.
    try {
      DateTimeText(c.Packed);
      ADD_FAILURE() << c.Why << ": no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Why;
    }
  }
}

struct SizeCase {
  std::int64_t size;
  const char* visible;  // the text after the padding
};

// Above 2^24 single precision cannot hold every whole number. Near 123,456,789 its steps are 8
// wide, so the nearest value, 123,456,792, is what is shown.
TEST_F(EntryText, SizeTextInBytes) {
  const SizeCase cases[] = {
      {0, "0"},
      {1234, "1,234"},
      {16'777'216, "16,777,216"},
      {16'777'217, "16,777,216"},  // single precision
      {123'456'789, "123,456,792"},
      {2'147'483'647, "2,147,483,648"},  // 13 characters, no space
      // 2 GiB and more: the real size, through single precision.
      {2'147'483'648, "2,147,483,648"},
      {3'221'225'472, "3,221,225,472"},
      {4'294'967'297, "4,294,967,296"},
      {5'000'000'000, "5,000,000,000"},
      {10'000'000'000'000, "9,999,999,827,968"},  // wider than 13: the column grows
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.size, false), Pad(c.visible, 13)) << c.size;
}

// A kilobyte is 1000 bytes here and a part of one counts as a whole: 2001 gives 3, where 1024
// would give 2. The size is rounded to single precision before the division: 123,456,789 becomes
// 123,456,792, then 123,456.792, then 123,457.
TEST_F(EntryText, SizeTextInKilobytes) {
  const SizeCase cases[] = {
      {0, "0"},
      {1, "1"},
      {999, "1"},
      {1000, "1"},  // a whole multiple is not rounded up
      {1001, "2"},
      {1500, "2"},
      {2000, "2"},
      {2001, "3"},
      {16'385'000, "16,385"},  // where a double-precision shortcut rounds up wrongly
      {16'777'217, "16,778"},  // from the single-precision 16,777,216
      {123'456'789, "123,457"},
      {2'147'483'647, "2,147,484"},
      {2'147'483'648, "2,147,484"},
      {3'221'225'472, "3,221,226"},
      {5'000'000'000, "5,000,000"},
      {10'000'000'000'000, "10,000,000,000"},  // 9,999,999,828 through single precision
  };
  for (const auto& c : cases) {
    const std::string text = SizeText(c.size, true);
    EXPECT_EQ(text, Pad(c.visible, 9) + "KB") << c.size;
  }
  // Nine places for the number and two for KB, kept from the smallest size to one of 2 GiB.
  EXPECT_EQ(SizeText(0, true).size(), 11u);
  EXPECT_EQ(SizeText(2'147'483'647, true).size(), 11u);
}

TEST_F(EntryText, SizeTextIsNeverNegativeOrWrapped) {
  // Grows from 1 over 10 and 37 to about 2.03e18, the last size below 2^62. The step after it
  // gives about 6.08e18, still below 2^63, so the multiplication does not overflow; check this
  // again when changing the start or the factor.
  for (std::int64_t size = 1; size > 0 && size < (std::int64_t{1} << 62); size = size * 3 + 7) {
    EXPECT_EQ(SizeText(size, false).find('-'), std::string::npos) << size;
    EXPECT_EQ(SizeText(size, true).find('-'), std::string::npos) << size;
  }
  // Single precision rounds INT64_MAX up to 2^63, one more than a signed 64-bit integer can hold,
  // so the formatting cannot go back through that type.
  EXPECT_EQ(SizeText(INT64_MAX, false), "9,223,372,036,854,775,808");
  // The quotient is rounded to single precision once more. Near 9.2e15 the steps are 2^30 wide,
  // which moves 9,223,372,036,854,776 to 9,223,372,474,941,440.
  EXPECT_EQ(SizeText(INT64_MAX, true), "9,223,372,474,941,440KB");
}

// Unlike SizeText, a label's text carries no leading blanks: 42 with a width of 7 is still two
// characters long.
TEST_F(EntryText, LabelText) {
  const struct {
    float Value;
    int Width;
    const char* Text;
  } cases[] = {
      {0, 5, "0"},
      {1234, 5, "1,234"},
      {1234567, 5, "1,234,567"},  // the width never cuts
      {42, 7, "42"},
      {123456789.0f, 13, "123,456,792"},
      {4294967296.0f, 13, "4,294,967,296"},
  };
  for (const auto& c : cases) EXPECT_EQ(LabelText(c.Value, c.Width), c.Text) << c.Value;
}

// The value stays a double here, so none of the single-precision rounding shows. Rounding comes
// before grouping: 999.5 becomes 1000 and so gains a separator. The sign is not counted as a
// digit, so -999 gets none, and 1e20 is more than a 64-bit integer holds.
TEST_F(EntryText, NumberConversion) {
  const struct {
    double Value;
    int Width;
    const char* Text;
  } cases[] = {
      {0, 5, "    0"},
      {999, 5, "  999"},
      {1000, 5, "1,000"},
      {1234567, 5, "1,234,567"},
      {1234567, 13, "    1,234,567"},
      {-1234, 7, " -1,234"},
      {-999, 0, "-999"},
      {-123456, 0, "-123,456"},
      {2.5, 3, "  3"},  // halves away from zero
      {-2.5, 3, " -3"},
      {999.5, 0, "1,000"},
      {-0.4, 2, " 0"},  // never "-0"
      {1e20, 0, "100,000,000,000,000,000,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloatN(c.Value, c.Width), c.Text) << c.Value;
}

// Does without the fixture, whose services would already have installed the comma.
TEST(EntryTextSeparator, TakesTheLocalesSeparator) {
  StubLocale dot('.');
  ScopedServices services(nullptr, nullptr, &dot);
  EXPECT_EQ(SizeText(1'234'567, false), "    1.234.567");
  EXPECT_EQ(SizeText(123'456'789, true), "  123.457KB");
  EXPECT_EQ(LabelText(1234567, 5), "1.234.567");
}

}  // namespace
}  // namespace dv
