#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/collation_data.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

using test::OrderedString;
using test::ReadOrder;

// The bytes of a text, non-ASCII and controls as \xHH, for failure messages.
std::string Show(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", b);
      out += buf;
    }
  }
  return out + "\"";
}

int Sign(int v) { return (v > 0) - (v < 0); }

using CompareFn = int (*)(std::string_view, std::string_view);
using KeyFn = std::string (*)(std::string_view);

struct ObservedFile {
  const char* name;
  int text_column;
  CompareFn compare;
};

class ObservedOrder : public ::testing::TestWithParam<ObservedFile> {};

// Every line against the line before, in both directions.
TEST_P(ObservedOrder, AdjacentLinesCompareAsObserved) {
  const ObservedFile& f = GetParam();
  const std::vector<OrderedString> rows = ReadOrder(f.name, f.text_column);
  ASSERT_GT(rows.size(), 250u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string& prev = rows[i - 1].text;
    const std::string& cur = rows[i].text;
    if (rows[i].equal_to_previous) {
      EXPECT_EQ(f.compare(prev, cur), 0) << Show(prev) << " = " << Show(cur);
      EXPECT_EQ(f.compare(cur, prev), 0) << Show(cur) << " = " << Show(prev);
    } else {
      EXPECT_LT(f.compare(prev, cur), 0) << Show(prev) << " < " << Show(cur);
      EXPECT_GT(f.compare(cur, prev), 0) << Show(cur) << " > " << Show(prev);
    }
  }
}

// Sorting the shuffled strings gives back the observed order (a strict weak
// order that agrees with the file, not only on neighbours).
TEST_P(ObservedOrder, SortingShuffledLinesRestoresTheOrder) {
  const ObservedFile& f = GetParam();
  const std::vector<OrderedString> rows = ReadOrder(f.name, f.text_column);
  std::vector<std::pair<std::string, int>> ranked;  // text, rank of its equality group
  int rank = 0;
  for (const OrderedString& r : rows) {
    if (!r.equal_to_previous) ++rank;
    ranked.emplace_back(r.text, rank);
  }
  std::mt19937 rng(1997);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(ranked.begin(), ranked.end(), rng);
    std::sort(ranked.begin(), ranked.end(),
              [&](const auto& a, const auto& b) { return f.compare(a.first, b.first) < 0; });
    for (std::size_t i = 1; i < ranked.size(); ++i)
      ASSERT_LE(ranked[i - 1].second, ranked[i].second)
          << Show(ranked[i - 1].first) << " before " << Show(ranked[i].first);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ObservedOrder,
    ::testing::Values(ObservedFile{"collation-single-bytes.tsv", 4, &CompareStr},
                      ObservedFile{"collation-probe-strings.tsv", 3, &CompareStr},
                      ObservedFile{"collation-probe-strings-nocase.tsv", 3, &CompareText}),
    [](const auto& info) {
      std::string n = info.param.name;
      n = n.substr(std::string("collation-").size());
      n = n.substr(0, n.find('.'));
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

TEST(Collation, SingleBytesAgainstTheEmptyString) {
  for (const OrderedString& r : ReadOrder("collation-single-bytes.tsv", 4)) {
    EXPECT_EQ(Sign(CompareStr(r.text, "")), r.sign_against_empty) << Show(r.text);
    EXPECT_EQ(Sign(CompareStr("", r.text)), -r.sign_against_empty) << Show(r.text);
    EXPECT_EQ(Sign(CompareText(r.text, "")), r.sign_against_empty) << Show(r.text);
  }
}

// All probe strings and all single bytes, every pair: the order of the keys
// (std::string's own comparison) is the order of the comparison.
TEST(Collation, SortKeysAgreeWithTheComparisonForAllPairs) {
  std::vector<std::string> texts;
  for (const OrderedString& r : ReadOrder("collation-probe-strings.tsv", 3))
    texts.push_back(r.text);
  for (const OrderedString& r : ReadOrder("collation-single-bytes.tsv", 4)) texts.push_back(r.text);
  // Beyond code page 1252: decomposed and doubled accents, ligatures next to
  // marks, other scripts, zero-width characters, four-byte sequences.
  for (const char* extra :
       {"e\xcc\x81"
        "a",
        "\xc3\xa9", "a\xcc\x81\xcc\x88", "\xc3\xa1\xcc\x88", "-\xcc\x81", "\xe6-", "ae-", "a-e",
        "\xce\x91\xce\xb2", "\xce\xac", "\xd0\x81", "\xef\xbb\xbfx", "x\xe2\x80\x94y",
        "\xe2\x84\xa2", "TM", "\xf0\x9f\x98\x80", "\xe4\xb8\xad\xe6\x96\x87"})
    texts.push_back(extra);

  const struct {
    CompareFn Compare;
    KeyFn Key;
    const char* Name;
  } kinds[] = {{&CompareStr, &SortKey, "CompareStr"},
               {&CompareText, &SortKeyNoCase, "CompareText"}};
  for (const auto& kind : kinds) {
    std::vector<std::string> keys;
    for (const std::string& t : texts) {
      keys.push_back(kind.Key(t));
      EXPECT_EQ(keys.back().find('\0'), std::string::npos) << Show(t);
    }
    int failures = 0;
    for (std::size_t i = 0; i < texts.size() && failures < 20; ++i)
      for (std::size_t j = 0; j < texts.size(); ++j) {
        const int by_key = keys[i] < keys[j] ? -1 : (keys[j] < keys[i] ? 1 : 0);
        const int by_compare = Sign(kind.Compare(texts[i], texts[j]));
        if (by_key != by_compare && ++failures <= 20)
          ADD_FAILURE() << kind.Name << " " << Show(texts[i]) << " vs " << Show(texts[j])
                        << ": keys " << by_key << ", comparison " << by_compare;
      }
  }
}

struct Ordered {
  std::string lower;
  std::string higher;
};

void ExpectOrder(const std::vector<Ordered>& cases) {
  for (const Ordered& c : cases) {
    EXPECT_LT(CompareStr(c.lower, c.higher), 0) << Show(c.lower) << " < " << Show(c.higher);
    EXPECT_GT(CompareStr(c.higher, c.lower), 0) << Show(c.higher) << " > " << Show(c.lower);
    EXPECT_LT(SortKey(c.lower), SortKey(c.higher)) << Show(c.lower) << " < " << Show(c.higher);
  }
}

// What the list and the tree rely on.
TEST(Collation, ConsequencesForTheComponents) {
  ExpectOrder({
      {" dir", "dir"},
      {" .", " .."},
      {" ..", " dir"},
      {" .", " dir"},
      {"_x", "a"},
      {"_", "a"},
      {"coop", "co-op"},
      {"co-op", "cop"},
      {"a", "'a"},
      {"'a", "-a"},
      {"-a", "A"},
  });
}

std::string Grouped(long long v) {
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return std::string(out.size() < 13 ? 13 - out.size() : 0, ' ') + out;
}

TEST(Collation, EqualWidthRightAlignedNumbersOrderByValue) {
  std::vector<long long> values = {0,    1,    9,    10,    99,     100,     999,
                                   1000, 1001, 9999, 10000, 999999, 1000000, 2147483647};
  std::mt19937 rng(42);
  std::uniform_int_distribution<long long> any(0, 9'999'999'999LL);  // 13 characters at most
  for (int i = 0; i < 300; ++i) values.push_back(any(rng) >> (i % 30));
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  for (std::size_t i = 1; i < values.size(); ++i)
    ASSERT_LT(CompareStr(Grouped(values[i - 1]), Grouped(values[i])), 0)
        << Grouped(values[i - 1]) << " < " << Grouped(values[i]);
}

TEST(Collation, YearFirstDatesOrderByTime) {
  std::vector<std::string> stamps;
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d  %02d:%02d:%02d",
                  1980 + static_cast<int>(rng() % 128), 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                  static_cast<int>(rng() % 60), static_cast<int>(rng() % 30) * 2);
    stamps.push_back(buf);
  }
  std::sort(stamps.begin(), stamps.end());  // plain byte order is time order here
  stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
  for (std::size_t i = 1; i < stamps.size(); ++i)
    ASSERT_LT(CompareStr(stamps[i - 1], stamps[i]), 0) << stamps[i - 1] << " < " << stamps[i];
}

// Names on Linux are UTF-8; 1252 bytes that are not valid UTF-8 still read as 1252.
TEST(Collation, Utf8AndCodePage1252ReadAlike) {
  const struct {
    std::string A;
    std::string B;
  } same[] = {
      {"\xc3\xa9", "\xe9"},                 // é
      {"caf\xc3\xa9.txt", "caf\xe9.txt"},   // café.txt
      {"\xc3\x84pfel", "\xc4pfel"},         // Äpfel
      {"\xe2\x82\xac", "\x80"},             // €
      {"\xe2\x80\x93x", "\x96x"},           // en dash, a mark
      {"\xc5\x93uvre", "oeuvre"},           // œuvre
      {"e\xcc\x81t\xc3\xa9", "\xe9t\xe9"},  // été, first é decomposed
      {"\xc3\xa6-x", "ae-x"},               // æ counts as two letters for the mark's position too
      {"\xc3\x9f", "ss"},                   // ß
      {"a\xc2\xad"
       "b",
       "ab"},  // soft hyphen in UTF-8
      {"a\xe2\x80\x8b"
       "b",
       "ab"},  // zero-width space
  };
  for (const auto& c : same) {
    EXPECT_EQ(CompareStr(c.A, c.B), 0) << Show(c.A) << " = " << Show(c.B);
    EXPECT_EQ(SortKey(c.A), SortKey(c.B)) << Show(c.A) << " = " << Show(c.B);
  }
  ExpectOrder({
      {"Apfel", "\xc3\x84pfel"},      // Äpfel after Apfel: accent
      {"\xc3\x84pfel", "Apfelbaum"},  // ... and with the A words
      {"\xc3\x84pfel", "B"},
      {"\xc3\xa4pfel", "\xc3\x84pfel"},  // äpfel < Äpfel
      {"\xc4\x8d", "d"},                 // č with c
      {"c", "\xc4\x8d"},
      {"Lodz",
       "\xc5\x81\xc3\xb3"
       "d\xc5\xba"},  // Łódź: Ł, ó and ź by their base letters
      {"\xc5\x81\xc3\xb3"
       "d\xc5\xba",
       "Lodza"},
  });
}

TEST(Collation, InvalidUtf8ReadsAsCodePage1252) {
  EXPECT_EQ(CompareStr("\xc3", "\xc3\x28"), -1);     // Ã, then Ã(
  EXPECT_EQ(CompareStr("\xc0\xaf", "\xc0\xaf"), 0);  // overlong: À¯
  EXPECT_LT(CompareStr("A", "\xc0\xaf"), 0);
  EXPECT_LT(CompareStr("\xed\xa0\x80", "\xee\x80\x80"), 0);  // a surrogate is three 1252 bytes
}

TEST(Collation, OtherScriptsByBaseLetterThenCase) {
  ExpectOrder({
      {"\xce\xb1", "\xce\x91"},                  // α < Α
      {"\xce\x91", "\xce\xb2"},                  // Α < β
      {"\xce\xb1", "\xce\xac"},                  // α < ά
      {"\xd0\xb5", "\xd1\x91"},                  // е < ё
      {"\xd1\x91", "\xd0\xb6"},                  // ё < ж
      {"\xd0\xb0", "\xd0\x90"},                  // а < А
      {"z", "\xce\xb1"},                         // other scripts after the letters
      {"\xd0\xaf", "\xe4\xb8\xad"},              // Я < 中, by code point
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x81"},  // four-byte sequences by code point
  });
}

TEST(Collation, CompareTextIgnoresOnlyCase) {
  EXPECT_EQ(CompareText("README.TXT", "readme.txt"), 0);
  EXPECT_EQ(CompareText("\xc3\x84pfel", "\xe4PFEL"), 0);
  EXPECT_LT(CompareText("apfel", "\xc4pfel"), 0);  // the accent still counts
  EXPECT_LT(CompareText("co-op", "CO-OP-"), 0);    // and the marks
  EXPECT_EQ(SortKeyNoCase("Sub"), SortKeyNoCase("SUB"));
  EXPECT_NE(SortKey("Sub"), SortKey("SUB"));
}

TEST(Collation, LongTextsAndSharedPrefixes) {
  const std::string stem(5000, 'x');
  ExpectOrder({
      {stem + "a", stem + "b"},
      {stem + "a", stem + "A"},
      {stem + "e", stem + "e\xcc\x81"},  // a combining accent right after the shared prefix
      {stem + "-" + stem, "-" + stem + stem},
      {stem, stem + "-"},
  });
  EXPECT_EQ(CompareStr(stem, stem), 0);
  EXPECT_EQ(CompareStr("", ""), 0);
}

TEST(AsciiCase, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCaseAscii("c:\\Program Files\\a\xe9z~1"), "C:\\PROGRAM FILES\\A\xe9Z~1");
  EXPECT_EQ(UpperCaseAscii(""), "");
  EXPECT_TRUE(SameTextAscii("c:\\windows\\", "C:\\WINDOWS\\"));
  EXPECT_FALSE(SameTextAscii("\xe9", "\xc9"));
  EXPECT_FALSE(SameTextAscii("abc", "abcd"));
  EXPECT_FALSE(SameTextAscii("a[", "A{"));  // [ and { are not a case pair
}

}  // namespace
}  // namespace dv
