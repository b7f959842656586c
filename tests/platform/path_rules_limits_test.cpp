// The path rules at the edges of what a person can type: texts holding a NUL,
// and wildcard patterns of any length.
#include <gtest/gtest.h>

#include <string>

#include "platform/memory/MemoryFileSystem.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

namespace dv {
namespace {

using namespace std::string_literals;

// A NUL ends a text on its way to the host, which would then name another
// entry than the one given; such a path is an invalid name.
TEST(PathRulesLimits, ANulMakesAnInvalidName) {
  const PathContext ctx{"C:\\DATA", {}};
  for (const std::string& path :
       {"\0"s, "SUB\0"s, "SUB\0X"s, "C:\\DATA\\SUB\0\\X"s, "\\\\SERVER\\SHARE\\A\0B"s, "C:\0"s}) {
    const ResolvedPath r = ResolvePath(path, ctx);
    EXPECT_EQ(r.error, ERROR_INVALID_NAME) << path.size();
    EXPECT_EQ(r.full, "");
  }
}

TEST(PathRulesLimits, TheFileSystemDoesNotTakeTheTextBeforeANul) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFolder("C:\\DATA\\SUB");
  fs.SetCurrentDirectory("C:\\DATA");
  EXPECT_EQ(fs.SetCurrentDirectory("SUB\0X"s), ERROR_INVALID_NAME);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA");
  std::uint32_t error = 0;
  EXPECT_EQ(fs.GetFileAttributes("SUB\0X"s, error), INVALID_FILE_ATTRIBUTES);
  FindData d;
  EXPECT_EQ(fs.FindFirstFile("SUB\0X\\*.*"s, d, error), nullptr);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

// A pattern is matched without recursion, so its length is limited only by
// memory: a mask pasted by mistake must not take the program down.
TEST(PathRulesLimits, PatternsOfAnyLengthAreMatched) {
  const std::size_t n = 1'000'000;
  EXPECT_TRUE(MatchesPattern("abc", std::string(n, '?')));  // "?" takes nothing at the end
  EXPECT_TRUE(MatchesPattern("abc", std::string(n, '*')));
  EXPECT_FALSE(MatchesPattern("abc", std::string(n, 'a')));
  EXPECT_TRUE(MatchesPattern(std::string(300, 'a'), std::string(n, '*') + "a"));
  EXPECT_FALSE(MatchesPattern("abc.txt", std::string(n / 2, '*') + ".doc"));
  EXPECT_TRUE(MatchesPattern("abc.txt", std::string(n / 2, '*') + "." + std::string(n / 2, '?')));
}

}  // namespace
}  // namespace dv
