// What dirlist writes of a name: a terminal never receives a control
// character (C0, DEL or C1, as a byte or as UTF-8), while the letters of any
// script pass as they are; tab-separated fields escape what would break a line.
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
    ::testing::Values(EscapeCase{"plain", "notes.txt", "notes.txt"},
                      EscapeCase{"escape sequence", "a\x1b[31mb", "a\\x1B[31mb"},
                      EscapeCase{"delete", "a\x7f", "a\\x7F"},
                      EscapeCase{"utf8 letters", "\xc3\xa5\xc3\xa4\xc3\xb6",
                                 "\xc3\xa5\xc3\xa4\xc3\xb6"},
                      EscapeCase{"utf8 four bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
                      EscapeCase{"utf8 c1 control",
                                 "\xc2\x9b"
                                 "1m",
                                 "\\xC2\\x9B1m"},
                      EscapeCase{"lone c1 byte",
                                 "\x9b"
                                 "1m",
                                 "\\x9B1m"},
                      EscapeCase{"cp1252 letter", "caf\xe9", "caf\xe9"},
                      EscapeCase{"overlong form", "\xc0\x9b", "\xc0\\x9B"},
                      EscapeCase{"cut short", "\xe2\x82", "\xe2\\x82"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(TsvFieldTest, KeepsEachEntryOnOneLineWithItsFields) {
  EXPECT_EQ(TsvField("a\tb\nc\\d"), "a\\tb\\nc\\\\d");
  EXPECT_EQ(TsvField("bell\a"), "bell\\x07");
}

}  // namespace
}  // namespace dv::test
