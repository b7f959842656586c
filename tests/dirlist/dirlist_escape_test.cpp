// What dirlist writes of a name: a terminal never receives a control
// character (C0, DEL or C1, as a byte or as UTF-8), a byte outside UTF-8 or a
// character that reorders or hides text, while the letters of any script pass
// as they are; tab-separated fields escape what would break a line.
#include <gtest/gtest.h>

#include <string>

#include "tools/dirlist/DirListEscape.h"

namespace dv::test {
namespace {

struct EscapeCase {
  const char* what;
  std::string name;
  std::string screen;
};

class ScreenTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ScreenTextTest, ShowsControlsAsEscapes) {
  EXPECT_EQ(ScreenText(GetParam().name), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScreenTextTest,
    ::testing::Values(
        EscapeCase{"plain", "notes.txt", "notes.txt"},
        EscapeCase{"escape sequence", "a\x1b[31mb", "a\\x1B[31mb"},
        EscapeCase{"delete", "a\x7f", "a\\x7F"},
        EscapeCase{"utf8 letters", "\xc3\xa5\xc3\xa4\xc3\xb6", "\xc3\xa5\xc3\xa4\xc3\xb6"},
        EscapeCase{"utf8 four bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        EscapeCase{"utf8 c1 control",
                   "\xc2\x9b"
                   "1m",
                   "\\xC2\\x9B1m"},
        EscapeCase{"lone c1 byte",
                   "\x9b"
                   "1m",
                   "\\x9B1m"},
        // Bytes outside UTF-8: each one escaped, none joins its neighbours.
        EscapeCase{"cp1252 letter", "caf\xe9", "caf\\xE9"},
        EscapeCase{"overlong form", "\xc0\x9b", "\\xC0\\x9B"},
        EscapeCase{"cut short", "\xe2\x82", "\\xE2\\x82"},
        EscapeCase{"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        EscapeCase{"above the last code point", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        // What reorders a row or hides part of it.
        EscapeCase{"right-to-left override", "evil\xe2\x80\xaetxt.exe",
                   "evil\\xE2\\x80\\xAEtxt.exe"},
        EscapeCase{"left-to-right embedding",
                   "\xe2\x80\xaa"
                   "a",
                   "\\xE2\\x80\\xAA"
                   "a"},
        EscapeCase{"pop directional formatting", "a\xe2\x80\xac", "a\\xE2\\x80\\xAC"},
        EscapeCase{"first strong isolate",
                   "\xe2\x81\xa8"
                   "a",
                   "\\xE2\\x81\\xA8"
                   "a"},
        EscapeCase{"pop directional isolate", "a\xe2\x81\xa9", "a\\xE2\\x81\\xA9"},
        EscapeCase{"right-to-left mark", "a\xe2\x80\x8f", "a\\xE2\\x80\\x8F"},
        EscapeCase{"arabic letter mark", "a\xd8\x9c", "a\\xD8\\x9C"},
        EscapeCase{"zero-width space", "no\xe2\x80\x8btes", "no\\xE2\\x80\\x8Btes"},
        EscapeCase{"zero-width joiner",
                   "a\xe2\x80\x8d"
                   "b",
                   "a\\xE2\\x80\\x8D"
                   "b"},
        EscapeCase{"word joiner",
                   "a\xe2\x81\xa0"
                   "b",
                   "a\\xE2\\x81\\xA0"
                   "b"},
        EscapeCase{"byte-order mark", "\xef\xbb\xbfnotes", "\\xEF\\xBB\\xBFnotes"},
        EscapeCase{"line separator",
                   "a\xe2\x80\xa8"
                   "b",
                   "a\\xE2\\x80\\xA8"
                   "b"},
        EscapeCase{"tag letter", "a\xf3\xa0\x81\xa1", "a\\xF3\\xA0\\x81\\xA1"},
        // Their neighbours in the tables pass: a letter of a right-to-left
        // script, the narrow no-break space of a thousands separator.
        EscapeCase{"hebrew letters", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
                   "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
        EscapeCase{"narrow no-break space",
                   "1\xe2\x80\xaf"
                   "234",
                   "1\xe2\x80\xaf"
                   "234"},
        EscapeCase{"arabic letter", "\xd8\xa8", "\xd8\xa8"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ' || c == '-') c = '_';
      return name;
    });

TEST(TsvFieldTest, KeepsEachEntryOnOneLineWithItsFields) {
  EXPECT_EQ(TsvField("a\tb\nc\\d"), "a\\tb\\nc\\\\d");
  EXPECT_EQ(TsvField("bell\a"), "bell\\x07");
}

// The line ends a reader of UTF-8 splits on besides the C0 ones: NEL, the
// line and the paragraph separator. Other characters of the C1 range and of
// right-to-left scripts break no line and stay.
TEST(TsvFieldTest, EscapesEveryLineEndOfUtf8) {
  EXPECT_EQ(TsvField("one\xc2\x85two"), "one\\xC2\\x85two");
  EXPECT_EQ(TsvField("one\xe2\x80\xa8two\xe2\x80\xa9"), "one\\xE2\\x80\\xA8two\\xE2\\x80\\xA9");
  EXPECT_EQ(TsvField("\xc2\x9b"
                     "1m\xd7\xa9\xe2\x80\xae"),
            "\xc2\x9b"
            "1m\xd7\xa9\xe2\x80\xae");
  EXPECT_EQ(TsvPath("C:\\one\xc2\x85two\\\t"), "C:\\one\\xC2\\x85two\\\\x09");
  EXPECT_EQ(TsvPath("C:\\a\xe2\x80\xa9"), "C:\\a\\xE2\\x80\\xA9");
}

// In the ANSI code page these bytes are letters ("\xc2\x85" is two of code
// page 1252): they stay, and the screen escapes what it always did.
TEST(AnsiTextTest, KeepsTheCodePagesLetters) {
  EXPECT_EQ(TsvField("\xc2\x85\xe2\x80\xa8", TextCoding::Ansi), "\xc2\x85\xe2\x80\xa8");
  EXPECT_EQ(TsvPath("C:\\\xc2\x85", TextCoding::Ansi), "C:\\\xc2\x85");
  EXPECT_EQ(ScreenText("caf\xe9 \xe5r", TextCoding::Ansi), "caf\xe9 \xe5r");
  EXPECT_EQ(ScreenText("\xc0\x9b", TextCoding::Ansi), "\xc0\\x9B");
  EXPECT_EQ(ScreenText("a\x1b\x7f\x9b", TextCoding::Ansi), "a\\x1B\\x7F\\x9B");
  EXPECT_EQ(ScreenText("\xe2\x80\xae", TextCoding::Ansi), "\xe2\x80\xae");
}

}  // namespace
}  // namespace dv::test
