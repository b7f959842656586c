// dirlist as a Windows program: its help names folders the Windows way, a
// console gets the names as Unicode converted from the ANSI code page, and
// redirected output keeps the ANSI bytes.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "tools/dirlist/DirListCommand.h"
#include "tools/dirlist/StandardStreams.h"
#include "tools/dirlist/win32/ConsoleBuffer.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

TEST(DirListWin32, TheHelpSpeaksOfWindowsDrivesAndPaths) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunDirList({"--help"}, out, err), 0);
  const std::string help = out.str();
  EXPECT_NE(help.find("a Windows path: a drive (D:), a folder on a drive (C:\\Users\\Public)"),
            std::string::npos);
  EXPECT_EQ(help.find("Linux"), std::string::npos);
  EXPECT_EQ(help.find("C: is /"), std::string::npos);
  EXPECT_EQ(help.find("/usr"), std::string::npos);
}

TEST(DirListWin32, RedirectedOutputIsTheAnsiBytes) {
  // The tests' output goes to a pipe, not a console.
  EXPECT_EQ(&StandardOutput(), &std::cout);
  EXPECT_EQ(&StandardError(), &std::cerr);
  test::TempFolder t;
  const std::string name = "\xe5r.txt";  // in code page 1252
  t.File(name, 5);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunDirList({"--tsv", "--header", "type", t.Root()}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\n" + name + "\t"), std::string::npos) << out.str();
}

// A folder on a drive that does not exist says so, beside the platform's
// text for a path that is not found; one that is missing on a drive that
// exists says only that.
TEST(DirListWin32, AMissingDriveIsNamedAsSuch) {
  const DWORD drives = ::GetLogicalDrives();
  char missing = 0;
  for (char letter = 'Q'; letter <= 'Y' && missing == 0; ++letter)
    if ((drives >> (letter - 'A') & 1) == 0) missing = letter;
  if (missing == 0) GTEST_SKIP() << "every drive letter is taken";
  test::TempFolder t;
  const struct {
    std::vector<std::string> args;
    std::string said;
  } kCases[] = {
      {{std::string(1, missing) + ":\\"},
       "Invalid filename (the system cannot find the drive specified)\n"},
      {{"--totals", std::string(1, missing) + ":"},
       "Invalid filename (the system cannot find the drive specified)\n"},
      {{t.Path("nope\\deeper")}, "Invalid filename\n"},
  };
  for (const auto& c : kCases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunDirList(c.args, out, err), 1);
    const std::string said = err.str();
    ASSERT_GE(said.size(), c.said.size()) << said;
    EXPECT_EQ(said.substr(said.size() - c.said.size()), c.said) << said;
  }
}

// What a console is given, by code page: the names' own letters.
TEST(ConsoleText, AConsoleGetsTheNamesAsUnicode) {
  std::wstring shown;
  {
    ConsoleBuffer buffer([&](std::wstring_view text) { shown += text; });
    std::ostream console(&buffer);
    switch (::GetACP()) {
      case 1252:
        console << "\xe5r.txt\t\x80 5\n"
                << "last";
        break;
      case 1250:
        console << "\x9a"
                   "ed.txt\t\x80 5\n"
                << "last";
        break;
      default:
        GTEST_SKIP() << "code page " << ::GetACP();
    }
    EXPECT_EQ(shown.find(L"last"), std::wstring::npos);  // a line is written when it ends
  }
  const std::wstring first = ::GetACP() == 1252 ? L"\u00e5r.txt" : L"\u0161ed.txt";
  EXPECT_EQ(shown, first + L"\t\u20ac 5\nlast");
}

// A console write costs about as much whatever its length: many lines go
// in a few large writes, whole, and a line that comes after a pause is shown
// at its end.
TEST(ConsoleText, ManyLinesGoInAFewLargeWrites) {
  std::vector<std::wstring> writes;
  std::string expected;
  {
    ConsoleBuffer buffer([&](std::wstring_view text) { writes.emplace_back(text); });
    std::ostream console(&buffer);
    for (int i = 0; i < 10000; ++i) {
      const std::string line =
          "file" + std::to_string(i) + ".txt\t" + std::to_string(i * 7) + "\t01.02.2003 04:05\n";
      console << line;
      expected += line;
    }
    EXPECT_LT(writes.size(), 20u);
    ::Sleep(150);
    const std::size_t before = writes.size();
    console << "after a pause\n";
    EXPECT_GT(writes.size(), before);
    EXPECT_EQ(writes.back().substr(writes.back().size() - 14), L"after a pause\n");
    expected += "after a pause\n";
  }
  std::wstring shown;
  for (const std::wstring& w : writes) shown += w;
  EXPECT_EQ(shown, std::wstring(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace dv
