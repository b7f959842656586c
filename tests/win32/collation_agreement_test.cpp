// The project's own comparison against the system's: CompareStr against
// lstrcmpA and CompareText against CompareStringA(NORM_IGNORECASE), on every
// pair of the observed collation data and on random code page 1252 texts.
// The system's side needs the ANSI code page 1252 (under Wine: LANG=C.UTF-8
// or en_US.UTF-8 both give it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collation_data.h"
#include "platform/text/Locale.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::OrderedString;

int Sign(int v) { return (v > 0) - (v < 0); }

int SystemCompareStr(std::string_view a, std::string_view b) {
  return ::lstrcmpA(std::string(a).c_str(), std::string(b).c_str());
}

int SystemCompareText(std::string_view a, std::string_view b) {
  // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3.
  return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

std::string Show(std::string_view s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out + "\"";
}

using Compare = int (*)(std::string_view, std::string_view);

// Counts the pairs on which own and system disagree in sign, reporting the first few.
long Disagreements(const std::vector<std::string>& texts, Compare own, Compare system,
                   std::size_t window = 0) {
  long count = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t end = window == 0 ? texts.size() : std::min(texts.size(), i + 1 + window);
    for (std::size_t j = i + 1; j < end; ++j) {
      const int o = Sign(own(texts[i], texts[j]));
      const int s = Sign(system(texts[i], texts[j]));
      if (o != s && ++count <= 10)
        ADD_FAILURE() << Show(texts[i]) << " vs " << Show(texts[j]) << ": own " << o << ", system "
                      << s;
    }
  }
  return count;
}

std::vector<std::string> Texts(const char* file, int column) {
  std::vector<std::string> texts;
  for (const OrderedString& row : test::ReadOrder(file, column)) texts.push_back(row.text);
  return texts;
}

class CollationAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::GetACP(), 1252u) << "the data are code page 1252 texts: run in a 1252 locale";
  }
};

struct DataFile {
  const char* name;
  int column;
};
const DataFile kFiles[] = {{"collation-single-bytes.tsv", 4},
                           {"collation-probe-strings.tsv", 3},
                           {"collation-probe-strings-nocase.tsv", 3}};

// Every pair of every file, with both comparisons: 3 x 200,075 pairs.
TEST_F(CollationAgreement, EveryPairOfTheDataComparesAsTheSystemDoes) {
  for (const DataFile& f : kFiles) {
    const std::vector<std::string> texts = Texts(f.name, f.column);
    ASSERT_GT(texts.size(), 250u) << f.name;
    EXPECT_EQ(Disagreements(texts, &CompareStr, &SystemCompareStr), 0) << f.name;
    EXPECT_EQ(Disagreements(texts, &CompareText, &SystemCompareText), 0) << f.name;
  }
}

// The system agrees with the observed order itself, so the data and the
// system confirm each other (a wrong line in a file would show here).
TEST_F(CollationAgreement, TheSystemKeepsTheObservedOrder) {
  for (const DataFile& f : kFiles) {
    const Compare system = std::string(f.name).find("nocase") != std::string::npos
                               ? &SystemCompareText
                               : &SystemCompareStr;
    const std::vector<OrderedString> rows = test::ReadOrder(f.name, f.column);
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_EQ(Sign(system(rows[i - 1].text, rows[i].text)), rows[i].equal_to_previous ? 0 : -1)
          << f.name << ": " << Show(rows[i - 1].text) << " then " << Show(rows[i].text);
  }
}

// A valid UTF-8 sequence of two to four bytes starts at s[i].
bool Utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t follow = lead >= 0xC2 && lead <= 0xDF   ? 1
                             : lead >= 0xE0 && lead <= 0xEF ? 2
                             : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                            : 0;
  if (follow == 0 || i + follow >= s.size()) return false;
  for (std::size_t k = 1; k <= follow; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < 0x80 || b > 0xBF) return false;
  }
  return true;
}

bool HoldsUtf8Sequence(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (Utf8SequenceAt(s, i)) return true;
  return false;
}

// Short texts of the characters that decide the levels: letters in both cases
// with accents and ligatures, digits, white space, punctuation, the marks that
// only break ties, controls and the soft hyphen.
// None holds a valid UTF-8 sequence (see the known deviation below).
std::vector<std::string> RandomTexts(std::size_t count) {
  static constexpr std::string_view kAlphabet =
      "aAbBeEzZ\xe9\xc9\xe8\xea\xdf\xe6\xc6\xfe\xf1 \xa0\t-'\x96\x97\x7f\x01\xad_.,;!+<0129";
  std::mt19937 rng(1997);
  std::vector<std::string> texts;
  while (texts.size() < count) {
    std::string t;
    const std::size_t length = 1 + rng() % 5;
    for (std::size_t k = 0; k < length; ++k) t += kAlphabet[rng() % kAlphabet.size()];
    if (!HoldsUtf8Sequence(t)) texts.push_back(t);
  }
  return texts;
}

TEST_F(CollationAgreement, RandomCodePage1252TextsCompareAsTheSystemDoes) {
  const std::vector<std::string> texts = RandomTexts(3000);
  // Each text against the next 40: about 118,000 pairs.
  EXPECT_EQ(Disagreements(texts, &CompareStr, &SystemCompareStr, 40), 0);
  EXPECT_EQ(Disagreements(texts, &CompareText, &SystemCompareText, 40), 0);
}

// Known deviation, by design: the project's comparison reads a valid UTF-8
// sequence as one Unicode character (names on Linux are UTF-8), while the
// system reads every byte as a code page 1252 character. A 1252 text holding
// such a pair (an accented capital from 0xC2..0xDF, then a symbol from
// 0x80..0xBF, as in "\xc9\x96" = E-acute, en dash) therefore sorts apart from
// where the system puts it: of random texts like those above with one such
// pair put in, about one pair in eight compares differently. Recorded here so
// that a change either way shows.
TEST_F(CollationAgreement, TextsHoldingUtf8SequencesAreReadAsUnicode) {
  struct Known {
    const char* a;
    const char* b;
    int own;     // as the project reads them: U+0256, U+00E9
    int system;  // as 1252: E-acute + en dash, A-tilde + copyright sign
  };
  const Known known[] = {
      {"\xc9\x96", "Z", 1, -1},     // U+0256 sorts after z; E-acute before Z
      {"\xc3\xa9", "b", 1, -1},     // e-acute after b; A-tilde before b
      {"\xc3\xa9", "\xe9", 0, -1},  // both e-acute; A-tilde before e-acute
  };
  for (const Known& k : known) {
    EXPECT_EQ(Sign(CompareStr(k.a, k.b)), k.own) << Show(k.a) << " vs " << Show(k.b);
    EXPECT_EQ(Sign(SystemCompareStr(k.a, k.b)), k.system) << Show(k.a) << " vs " << Show(k.b);
  }
}

}  // namespace
}  // namespace dv
