// The shared path rules: resolution of every accepted form, pattern splitting,
// wildcard matching and roots.
#include "platform/system/PathRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/system/FileSystem.h"

namespace dv {
namespace {

struct ResolveCase {
  const char* current;
  const char* path;
  std::uint32_t error;
  const char* full;
};

// Drive C remembers C:\WINDOWS; no other drive remembers anything.
PathContext Context(const std::string& current) {
  return PathContext{current, [](char drive) {
                       return drive == 'C' ? std::string("C:\\WINDOWS") : std::string();
                     }};
}

class ResolvePathTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathTest, GivesTheFullPathOrTheError) {
  const ResolveCase& c = GetParam();
  const ResolvedPath r = ResolvePath(c.path, Context(c.current));
  EXPECT_EQ(r.error, c.error) << c.path;
  EXPECT_EQ(r.full, c.full) << c.path;
}

const std::string kLong(300, 'x');
const std::string kLongPath = "C:\\" + kLong;
// 257 characters: fine as typed, too long once joined to the current folder.
const std::string kLongRelative(257, 'y');

INSTANTIATE_TEST_SUITE_P(
    Forms, ResolvePathTest,
    testing::Values(
        // Full paths: steps resolved, trailing separator dropped except at a root.
        ResolveCase{"D:\\WORK", "C:\\DATA", 0, "C:\\DATA"},
        ResolveCase{"D:\\WORK", "C:\\DATA\\", 0, "C:\\DATA"},
        ResolveCase{"D:\\WORK", "C:\\", 0, "C:\\"},
        ResolveCase{"D:\\WORK", "c:\\WINDOWS", 0, "c:\\WINDOWS"},
        ResolveCase{"D:\\WORK", "C:\\A\\.\\B\\..\\C", 0, "C:\\A\\C"},
        ResolveCase{"D:\\WORK", "C:\\..\\..", 0, "C:\\"},
        ResolveCase{"D:\\WORK", "C:\\A\\\\B", 0, "C:\\A\\B"},
        ResolveCase{"D:\\WORK", "C:/A/B/", 0, "C:\\A\\B"},
        // Bare drive: the remembered folder, the root when none, the current
        // folder when it is on that drive.
        ResolveCase{"D:\\WORK", "C:", 0, "C:\\WINDOWS"},
        ResolveCase{"D:\\WORK", "c:", 0, "C:\\WINDOWS"}, ResolveCase{"D:\\WORK", "E:", 0, "E:\\"},
        ResolveCase{"D:\\WORK", "D:", 0, "D:\\WORK"}, ResolveCase{"D:\\WORK", "d:", 0, "D:\\WORK"},
        ResolveCase{"C:\\TOOLS", "C:", 0, "C:\\TOOLS"},
        // Drive-relative.
        ResolveCase{"D:\\WORK", "C:SYSTEM", 0, "C:\\WINDOWS\\SYSTEM"},
        ResolveCase{"D:\\WORK", "C:..", 0, "C:\\"},
        ResolveCase{"D:\\WORK", "D:SUB", 0, "D:\\WORK\\SUB"},
        // Rooted on the current drive or share.
        ResolveCase{"D:\\WORK", "\\", 0, "D:\\"}, ResolveCase{"D:\\WORK", "\\DATA", 0, "D:\\DATA"},
        ResolveCase{"\\\\SERVER\\SHARE\\DIR", "\\OTHER", 0, "\\\\SERVER\\SHARE\\OTHER"},
        // Relative.
        ResolveCase{"D:\\WORK", "SUB", 0, "D:\\WORK\\SUB"},
        ResolveCase{"D:\\WORK", "Sub\\", 0, "D:\\WORK\\Sub"},
        ResolveCase{"D:\\WORK", ".", 0, "D:\\WORK"}, ResolveCase{"D:\\WORK", "..", 0, "D:\\"},
        ResolveCase{"D:\\", "..", 0, "D:\\"}, ResolveCase{"D:\\WORK\\A", "..\\B", 0, "D:\\WORK\\B"},
        ResolveCase{"\\\\SERVER\\SHARE\\", "..", 0, "\\\\SERVER\\SHARE\\"},
        // Network paths: the share root keeps its separator.
        ResolveCase{"D:\\WORK", "\\\\SERVER\\SHARE", 0, "\\\\SERVER\\SHARE\\"},
        ResolveCase{"D:\\WORK", "\\\\SERVER\\SHARE\\", 0, "\\\\SERVER\\SHARE\\"},
        ResolveCase{"D:\\WORK", "\\\\Server\\Share\\Dir\\", 0, "\\\\Server\\Share\\Dir"},
        ResolveCase{"D:\\WORK", "\\\\SERVER\\SHARE\\DIR\\..\\..", 0, "\\\\SERVER\\SHARE\\"},
        ResolveCase{"D:\\WORK", "\\\\SERVER", 3, ""},
        ResolveCase{"D:\\WORK", "\\\\SERVER\\", 3, ""},
        // Errors.
        ResolveCase{"D:\\WORK", "", 123, ""}, ResolveCase{"D:\\WORK", "*.TXT", 123, ""},
        ResolveCase{"D:\\WORK", "C:\\DA?A", 123, ""}, ResolveCase{"D:\\WORK", "A:B:C", 123, ""},
        ResolveCase{"D:\\WORK", "1:\\", 123, ""},
        ResolveCase{"D:\\WORK", kLongPath.c_str(), 206, ""},
        ResolveCase{"D:\\WORK", kLongRelative.c_str(), 206, ""},
        // Nothing to start from.
        ResolveCase{"", "SUB", 3, ""}, ResolveCase{"", "\\SUB", 3, ""}));

TEST(ResolvePath, AcceptsExactlyMaxPathCharacters) {
  const std::string path = "C:\\" + std::string(MAX_PATH - 3, 'n');
  EXPECT_EQ(ResolvePath(path, Context("C:\\")).error, 0u);
  EXPECT_EQ(ResolvePath(path + "n", Context("C:\\")).error, ERROR_FILENAME_EXCED_RANGE);
}

TEST(ResolvePath, WorksWithoutRememberedFolders) {
  const PathContext ctx{"D:\\WORK", {}};
  EXPECT_EQ(ResolvePath("C:", ctx).full, "C:\\");
  EXPECT_EQ(ResolvePath("C:X", ctx).full, "C:\\X");
}

TEST(ResolvePath, IgnoresARememberedFolderOfAnotherDrive) {
  const PathContext ctx{"D:\\WORK", [](char) { return std::string("E:\\ELSEWHERE"); }};
  EXPECT_EQ(ResolvePath("C:", ctx).full, "C:\\");
}

struct SplitCase {
  const char* pattern;
  const char* folder;
  const char* name;
};

TEST(SplitPattern, CutsAfterTheLastSeparatorOrTheDriveColon) {
  const SplitCase cases[] = {
      {"C:\\DATA\\*.TXT", "C:\\DATA\\", "*.TXT"},
      {"*.*", "", "*.*"},
      {"SUB\\*", "SUB\\", "*"},
      {"C:*.PAS", "C:", "*.PAS"},
      {"C:\\DATA\\", "C:\\DATA\\", ""},
      {"\\\\SERVER\\SHARE\\*.*", "\\\\SERVER\\SHARE\\", "*.*"},
      {"", "", ""},
  };
  for (const SplitCase& c : cases) {
    std::string folder = "junk", name = "junk";
    SplitPattern(c.pattern, folder, name);
    EXPECT_EQ(folder, c.folder) << c.pattern;
    EXPECT_EQ(name, c.name) << c.pattern;
  }
}

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};

class MatchesPatternTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchesPatternTest, FollowsThePlatformsWildcards) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches)
      << '"' << c.name << "\" against \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Wildcards, MatchesPatternTest,
    testing::Values(
        // "*" and "*.*" take every name, with or without a dot.
        MatchCase{"README", "*.*", true}, MatchCase{"README", "*", true},
        MatchCase{".", "*.*", true}, MatchCase{"..", "*", true}, MatchCase{"a.b.c", "*.*", true},
        MatchCase{".profile", "*.*", true},
        // Letter case is ignored.
        MatchCase{"File.Txt", "*.TXT", true}, MatchCase{"FILE.TXT", "file.txt", true},
        MatchCase{"FILE.TXT", "*.txt", true}, MatchCase{"FILE.TXTX", "*.TXT", false},
        MatchCase{"FILE.TX", "*.TXT", false}, MatchCase{"FILETXT", "*.TXT", false},
        MatchCase{"a.b.txt", "*.txt", true}, MatchCase{"a.txt.bak", "*.txt", false},
        MatchCase{".", "*.TXT", false},
        // Plain names match only themselves.
        MatchCase{"FILE.TXT", "FILE.TX", false}, MatchCase{"FILE", "FILE.TXT", false},
        // "?" is one character; before a dot or at the end it may also be none.
        MatchCase{"A.TXT", "?.TXT", true}, MatchCase{"AB.TXT", "?.TXT", false},
        MatchCase{"A.TXT", "???.TXT", true}, MatchCase{"ABCD.TXT", "???.TXT", false},
        MatchCase{"AB", "A?", true}, MatchCase{"A", "A?", true}, MatchCase{"A.B", "A?B", false},
        // "*" inside a name.
        MatchCase{"report2024.doc", "rep*.doc", true}, MatchCase{"rep.doc", "rep*.doc", true},
        MatchCase{"abcabc", "*b*c", true}, MatchCase{"abca", "*b*c", false},
        // "NAME.*" also takes the bare name; "*." takes names without an extension.
        MatchCase{"README", "README.*", true}, MatchCase{"README.TXT", "README.*", true},
        MatchCase{"READMEX", "README.*", false}, MatchCase{"README", "*.", true},
        MatchCase{"README.TXT", "*.", false},
        // Characters beyond ASCII: one "?" per character, case ignored.
        MatchCase{"\xC3\xA9t\xC3\xA9.txt", "?t?.TXT", true},                // été.txt
        MatchCase{"\xC3\xA9t\xC3\xA9.txt", "\xC3\x89T\xC3\x89.TXT", true},  // ÉTÉ.TXT
        MatchCase{"\xD0\xB4\xD0\xB0", "\xD0\x94\xD0\x90", true},            // да / ДА
        MatchCase{"\xE9t\xE9.txt", "?T?.TXT", true},  // été in code page 1252
        MatchCase{"\xE9t\xE9.txt", "\xC9T\xC9.TXT", true}, MatchCase{"\xC3\xA9", "e", false}));

// Beyond the lengths matched in place, names and patterns match alike.
TEST(MatchesPattern, LongNamesAndPatterns) {
  const std::string stem(300, 'n');  // a host name can hold 255 bytes; the rules allow more
  const std::string name = stem + ".TXT";
  EXPECT_TRUE(MatchesPattern(name, "*.txt"));
  EXPECT_TRUE(MatchesPattern(name, stem + ".*"));
  EXPECT_TRUE(MatchesPattern(name, std::string(100, '?') + "*.txt"));
  EXPECT_FALSE(MatchesPattern(name, std::string(299, '?') + ".txt"));
  EXPECT_TRUE(MatchesPattern(name, std::string(304, '?') + ".txt"));
  EXPECT_FALSE(MatchesPattern(name, stem + "x*"));
  EXPECT_TRUE(MatchesPattern(std::string(150, '\xE9') + ".a", std::string(150, '\xC9') + ".A"));
  EXPECT_TRUE(SameName(name, std::string(300, 'N') + ".txt"));
}

TEST(SameName, IgnoresLetterCaseOnly) {
  EXPECT_TRUE(SameName("Readme.TXT", "README.txt"));
  EXPECT_TRUE(SameName("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
  EXPECT_FALSE(SameName("README", "README."));
  EXPECT_FALSE(SameName("a*", "ab"));
  EXPECT_FALSE(SameName("\xC3\xA9", "e"));
}

TEST(RootOf, GivesTheDriveOrShareRoot) {
  const std::map<std::string, std::string> cases = {
      {"C:\\DATA\\SUB", "C:\\"},
      {"c:\\", "c:\\"},
      {"C:", "C:\\"},
      {"\\\\SERVER\\SHARE\\DIR", "\\\\SERVER\\SHARE\\"},
      {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE\\"},
      {"\\\\SERVER", ""},
      {"\\DATA", ""},
      {"DATA", ""},
      {"", ""},
  };
  for (const auto& [full, root] : cases) EXPECT_EQ(RootOf(full), root) << full;
}

}  // namespace
}  // namespace dv
