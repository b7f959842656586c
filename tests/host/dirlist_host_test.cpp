// dirlist end to end on the host: a Linux path or a drive path, the output
// forms, the errors and the hand-over to the tree modes.
#include "tools/dirlist/DirListCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <streambuf>

#include "platform/host/HostFileSystem.h"
#include "temp_tree.h"
#include "unprivileged.h"

namespace dv {
namespace {

using test::RunUnprivileged;
using test::TempTree;

// Splits at newlines and drops them: "a\nb\n" gives two lines, since a final newline starts no
// further one. An empty line in the middle is kept as an empty string, so the gap in the printed
// table counts as a line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits one row at its tabs. An empty field after the last tab would be lost, but a folder's row
// fills its blank columns with a space, so " .\tDirectory\t \t " still gives four fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  return fields;
}

class DirListHostTest : public testing::Test {
 protected:
  // The sizes are chosen for the sums checked below: 1500 + 5 = 1505 bytes without .hidden and
  // 1506 with it. They also round up to different KB figures, 2KB and 1KB.
  void SetUp() override {
    tree_.Dir("sub");
    tree_.File("notes.txt", std::string(1500, 'n'));
    tree_.File("data.bin", "12345");
    tree_.File(".hidden", "h");
  }
  // Empties both streams first, so what a test reads afterwards comes from the latest call alone.
  // The result is the status the command would exit with.
  int Run(const std::vector<std::string>& args) {
    out_.str({});
    err_.str({});
    return RunDirList(args, out_, err_);
  }

  TempTree tree_;
  std::ostringstream out_, err_;
};

TEST_F(DirListHostTest, LinuxPathListsTheFolderAsTsv) {
  ASSERT_EQ(Run({"--tsv", tree_.Root()}), 0) << err_.str();
  const auto lines = Lines(out_.str());
  // The five rows are ".", "..", sub, data.bin and notes.txt. The file .hidden is left out because
  // the call does not ask for hidden entries.
  ASSERT_EQ(lines.size(), 5u) << out_.str();
  // A folder's row starts with a space, has "Directory" where a file has its size, and holds four
  // fields against a file's five.
  EXPECT_EQ(lines[0], " .\tDirectory\t \t ");
  EXPECT_EQ(lines[1], " ..\tDirectory\t \t ");
  EXPECT_EQ(lines[2], " sub\tDirectory\t \t ");
  const auto data = Fields(lines[3]);
  ASSERT_EQ(data.size(), 5u) << lines[3];
  EXPECT_EQ(data[0], "data.bin");
  // Sizes are rounded up to whole KB, so 5 bytes show as 1KB and, below, 1500 bytes as 2KB.
  EXPECT_EQ(data[1], "        1KB");
  EXPECT_EQ(data[3].size(), 20u);  // the date/time text
  EXPECT_EQ(data[4], "-----A");
  const auto notes = Fields(lines[4]);
  ASSERT_EQ(notes.size(), 5u) << lines[4];
  EXPECT_EQ(notes[0], "notes.txt");
  EXPECT_EQ(notes[1], "        2KB");
  EXPECT_FALSE(notes[2].empty());  // the desktop's type name
  EXPECT_EQ(err_.str(), "");
}

TEST_F(DirListHostTest, DrivePathAndOptionsGiveTheTotals) {
  const std::string folder = HostFileSystem().ToWindowsPath(tree_.Root());
  // The drive form begins with the three characters C, colon and backslash. This is checked first
  // so that the runs below really exercise a drive path and not the Linux one again.
  ASSERT_EQ(folder.substr(0, 3), "C:\\");
  ASSERT_EQ(Run({"--totals", "--type", "normal,hidden", "--bytes", folder}), 0) << err_.str();
  // Folders, files and bytes, separated by tabs. The type filter names no folders, hence 0; the
  // three files include .hidden, so the bytes are 1500 + 5 + 1 = 1506.
  EXPECT_EQ(out_.str(), "0\t3\t1,506\n");
  ASSERT_EQ(Run({"--tsv", "--mask", "*.txt", "--header", "size", "--bytes", folder}), 0);
  // The name comes first even though --header asks for just the size. With --bytes the size is the
  // exact count and not rounded KB.
  EXPECT_EQ(out_.str(), "notes.txt\t        1,500\n");
}

TEST_F(DirListHostTest, TableForPeopleEndsWithTheCounts) {
  // The options may also follow the folder. The value 1 given to --click picks the size column for
  // sorting.
  ASSERT_EQ(Run({tree_.Root(), "--click", "1"}), 0) << err_.str();
  const auto lines = Lines(out_.str());
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("File Name", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("data.bin", 0), 0u) << out_.str();  // by size, smallest first
  EXPECT_EQ(lines[2].rfind("notes.txt", 0), 0u) << out_.str();
  // The three folders are ".", ".." and sub. The bytes leave out .hidden's single one.
  EXPECT_EQ(lines.back(), "3 folders, 2 files, 1,505 bytes");
}

TEST_F(DirListHostTest, ErrorsGoToStandardErrorWithAStatus) {
  EXPECT_EQ(Run({"--tsv", tree_.Path("missing")}), 1);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("File not found"), std::string::npos) << err_.str();

  EXPECT_EQ(Run({"--what"}), 2);
  EXPECT_EQ(err_.str(), "dirlist: unknown option --what (see --help)\n");

  // An empty variable in a script: refused like --tree "", never the current folder.
  ASSERT_EQ(chdir(tree_.Root().c_str()), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{""}, std::vector<std::string>{"--tsv", ""},
        std::vector<std::string>{"--tree", ""}}) {
    EXPECT_EQ(Run(args), 2) << args.size();
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("dirlist: "), std::string::npos);
  }

  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("usage: dirlist [options] [FOLDER]", 0), 0u);
}

TEST_F(DirListHostTest, TreeModesAreHandedOver) {
  ASSERT_EQ(Run({"--drives"}), 0) << err_.str();
  EXPECT_TRUE(Lines(out_.str()).front().ends_with("\tC:\\")) << out_.str();
  ASSERT_EQ(Run({"--hidden", "--tree", tree_.Root()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("sub\t"), std::string::npos) << out_.str();
}

// ---- What cannot be done is said, with a status of 1 ------------------------

// The current folder as the process has it, which the platform cannot name:
// no FOLDER, and ".", are errors, not a listing of some other folder.
struct UnnamedCwdRow {
  // Serves twice: as the suffix of the test's name and as the switch in the test body that picks
  // which folder to build. A row with a name the body does not compare against gets the deep
  // chain.
  const char* name;
  const char* message;
};

class UnnamedCurrentFolder : public DirListHostTest,
                             public testing::WithParamInterface<UnnamedCwdRow> {};

TEST_P(UnnamedCurrentFolder, IsAnErrorWithOrWithoutTheDot) {
  const std::string row = GetParam().name;
  std::string cwd;
  if (row == "Removed") {
    tree_.Dir("gone");
    cwd = tree_.Path("gone");
  } else if (row == "HoldingABackslash") {
    // On Linux a backslash is an ordinary character in a name, but in a drive path it separates
    // folders. This one folder would therefore read as two, and no drive path can stand for it.
    tree_.Dir("back\\slash");
    cwd = tree_.Path("back\\slash");
  } else {
    cwd = tree_.Path(tree_.DeepChain("deeper", 300));
  }
  // The process has to be inside the folder before it is removed. Linux allows removing an empty
  // current folder, and after that the process has a current folder without a path.
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  if (row == "Removed") {
    ASSERT_EQ(rmdir(cwd.c_str()), 0);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--tsv"}, std::vector<std::string>{"--tsv", "."}}) {
    // The number printed on failure tells the two forms apart: 1 is the call without a folder, 2
    // the call with ".".
    EXPECT_EQ(Run(args), 1) << args.size();
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, UnnamedCurrentFolder,
                         testing::Values(UnnamedCwdRow{"Removed", "cannot be named"},
                                         UnnamedCwdRow{"HoldingABackslash", "cannot be named"},
                                         UnnamedCwdRow{"DeeperThanThePathLimit", "path too long"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder that can be entered but not read (mode 711 for anyone but its
// owner), and what lies below it.
TEST_F(DirListHostTest, AFolderThatCannotBeReadIsAnError) {
  tree_.Dir("locked");
  tree_.Dir("locked/inside");
  // 0755 on the temporary folder lets another user through to "locked". 0711 on that one grants
  // entering but not reading, so a path through it resolves while listing it fails.
  ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);
  ASSERT_EQ(chmod(tree_.Path("locked").c_str(), 0711), 0);
  const std::string locked = tree_.Path("locked");
  // The outcome comes back as a plain number: 0 when the checks pass, otherwise the position of
  // the first failing one counted from 1. With a count from 0, a failure of the first check would
  // look like success.
  const int failed = RunUnprivileged([&] {
    struct Check {
      std::vector<std::string> args;
      const char* message;
    };
    const Check checks[] = {
        {{"--tsv", locked}, "permission denied"},
        {{locked}, "permission denied"},
        {{"--totals", locked}, "permission denied"},
        {{"--tree", locked}, "permission denied"},
        // The way to it cannot be read: the cause, not the hidden/system filter.
        {{"--tree", locked + "/inside"}, "cannot read"},
    };
    for (std::size_t i = 0; i < std::size(checks); ++i) {
      const int status = Run(checks[i].args);
      // Three things must hold together: status 1, nothing on standard output, and the expected
      // cause in the message.
      if (status != 1 || !out_.str().empty() ||
          err_.str().find(checks[i].message) == std::string::npos)
        return static_cast<int>(i + 1);
    }
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

// A folder closed to this user while dirlist lists it: exit 1 with the
// system's reason and no rows, never exit 0 with the rows read so far.
TEST_F(DirListHostTest, AFolderClosedWhileListedIsAnError) {
  constexpr int kFiles = 100'000;
  tree_.Crowd("closing", 0, kFiles, "");
  ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);
  // The unprivileged child closes its own folder.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(tree_.Path("closing").c_str(), 65534, 65534), 0);
  }
  const std::string closing = tree_.Path("closing");
  const int failed = RunUnprivileged([&] {
    // Its names can be read, its entries not looked at: the first rows
    // come, then the listing fails.
    if (chmod(closing.c_str(), 0644) != 0) return 1;
    if (Run({"--tsv", "--mask", "closing\\*", tree_.Root()}) != 1 || !out_.str().empty() ||
        err_.str().find("File access denied") == std::string::npos)
      return 2;
    // Closed at some moment of the listing (or before it, or after it ended,
    // on a slow machine): the outcome is whole or an error.
    if (chmod(closing.c_str(), 0755) != 0) return 3;
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      chmod(closing.c_str(), 0);
    });
    const int status = Run({"--tsv", closing});
    closer.join();
    if (status == 0) return Lines(out_.str()).size() == kFiles + 2u ? 0 : 4;
    if (status != 1 || !out_.str().empty() ||
        err_.str().find("File access denied") == std::string::npos)
      return 5;
    return 0;
  });
  chmod(closing.c_str(), 0755);
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0) << "check " << failed << " failed in the unprivileged child";
}

// Output that goes nowhere: a full disk or a closed standard output.
class RefusingOutput : public std::streambuf {
 protected:
  // No buffer is set up, so a single character written to the stream arrives here. Returning
  // end-of-file makes the stream go bad, which is how the writer can notice the failure.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // Strings and blocks come this way instead of through overflow. Reporting 0 characters taken
  // counts as a failed write, so both ways of writing have to refuse.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(DirListHostTest, OutputThatCannotBeWrittenIsAnError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--tsv", tree_.Root()}, std::vector<std::string>{tree_.Root()},
        std::vector<std::string>{"--totals", tree_.Root()}, std::vector<std::string>{"--help"},
        std::vector<std::string>{"--drives"}, std::vector<std::string>{"--tree", tree_.Root()}}) {
    // A new buffer and stream for each command line, because a stream that has gone bad stays bad
    // and would carry over to the next one. The stream does not own the buffer, so the buffer is
    // declared first and outlives it.
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(RunDirList(args, out, err), 1) << args.front();
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
  }
}

#ifdef DIRVIEW_DIRLIST
TEST_F(DirListHostTest, TheCommandOnAFullDiskEndsWithAMessageAndAStatus) {
  // /dev/full can be opened like a file, but writes to it fail for lack of space. Buffered output
  // may not meet that failure until it is flushed, so the command has to check the flush as well.
  // The message goes to a file in the temporary folder, where it can be read back.
  const std::string command =
      std::string(DIRVIEW_DIRLIST) + " " + tree_.Root() + " >/dev/full 2>" + tree_.Path("err");
  const int status = std::system(command.c_str());
  // std::system returns a wait status and not the exit code. WEXITSTATUS means something only for
  // a process that ended by itself, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(tree_.Path("err"));
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
}
#endif

// Names with tabs, line breaks and other control characters: one line per
// entry with its fields in --tsv, and nothing raw on the screen.
TEST_F(DirListHostTest, ControlCharactersInNamesAreEscaped) {
  tree_.File("tab\there.txt");
  tree_.File("two\nlines.txt");
  // The hex escape ends at "[", which is no hex digit, so the name holds a bell, an escape
  // character and then plain text.
  tree_.File("bell\a\x1b[31m.txt");
  ASSERT_EQ(Run({"--tsv", "--mask", "*.txt", tree_.Root()}), 0) << err_.str();
  const auto lines = Lines(out_.str());
  // Three new files and notes.txt. The mask applies to folders too, so ".", ".." and sub are
  // missing here.
  ASSERT_EQ(lines.size(), 4u) << out_.str();
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    // A raw tab in a name would make six fields here, and a raw line break would already have made
    // a fifth line above.
    EXPECT_EQ(Fields(line).size(), 5u) << line;
    names.push_back(Fields(line)[0]);
  }
  // Sorted, so that the comparison does not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bell\\x07\\x1B[31m.txt", "notes.txt",
                                             "tab\\there.txt", "two\\nlines.txt"}));

  ASSERT_EQ(Run({"--mask", "*.txt", tree_.Root()}), 0) << err_.str();
  const std::string table = out_.str();
  // Line breaks are not in this set because the table itself uses them. A raw one inside a name is
  // caught by the line count below.
  EXPECT_EQ(table.find_first_of("\t\a\x1b"), std::string::npos) << table;
  EXPECT_NE(table.find("bell\\x07\\x1B[31m.txt"), std::string::npos) << table;
  EXPECT_EQ(Lines(table).size(), 4u + 1u + 2u) << table;  // captions, rows, gap, counts
}

// Names that would disguise another row or break a reader: a right-to-left
// override, a zero-width space, a byte outside UTF-8, NEL. --tsv keeps one
// line per entry; the table shows none of them raw; other letters pass.
TEST_F(DirListHostTest, NamesThatReorderHideOrEndALineAreEscaped) {
  tree_.File("evil\xe2\x80\xaetxt.exe");
  tree_.File("no\xe2\x80\x8btes.txt");
  tree_.File("caf\xe9.txt");
  tree_.File("one\xc2\x85two.txt");
  tree_.File("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.txt");
  ASSERT_EQ(Run({"--tsv", "--header", "", tree_.Root()}), 0) << err_.str();
  const auto lines = Lines(out_.str());
  EXPECT_EQ(lines.size(), 3u + 2u + 5u) << out_.str();  // folders, files, the new names
  EXPECT_NE(out_.str().find("\none\\xC2\\x85two.txt\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("\nevil\xe2\x80\xaetxt.exe\n"), std::string::npos) << out_.str();

  ASSERT_EQ(Run({"--header", "", tree_.Root()}), 0) << err_.str();
  const std::string table = out_.str();
  for (const char* raw : {"\xe2\x80\xae", "\xe2\x80\x8b", "\xe9", "\xc2\x85"})
    EXPECT_EQ(table.find(raw), std::string::npos) << table;
  for (const char* shown :
       {"evil\\xE2\\x80\\xAEtxt.exe", "no\\xE2\\x80\\x8Btes.txt", "caf\\xE9.txt",
        "one\\xC2\\x85two.txt", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.txt"})
    EXPECT_NE(table.find(shown), std::string::npos) << shown << "\n" << table;
}

// One way from a typed folder to the platform's path, for every mode.
TEST_F(DirListHostTest, ABareDriveIsTheDrivesCurrentFolderInEveryMode) {
  tree_.Dir("sub/inner");
  // "C:" without a backslash means the current folder of that drive and not its root. The process
  // moves to "sub", so finding "inner" in the output shows that this folder was listed.
  ASSERT_EQ(chdir(tree_.Path("sub").c_str()), 0);
  ASSERT_EQ(Run({"--tree", "C:"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("inner\t"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"--tsv", "C:"}), 0) << err_.str();
  EXPECT_NE(out_.str().find(" inner\t"), std::string::npos) << out_.str();
}

// Where the system's message is only a code, what it means follows.
struct CodeRow {
  const char* name;
  std::vector<std::string> args;  // "ROOT" begins a path in the temporary folder
  const char* message;
};

class ErrorCodeText : public DirListHostTest, public testing::WithParamInterface<CodeRow> {};

TEST_P(ErrorCodeText, SaysWhatTheCodeMeans) {
  std::vector<std::string> args;
  // The rows are created before the fixture has a temporary folder, so they carry the marker
  // instead. "ROOT/notes.txt" loses its first four characters and becomes the real folder followed
  // by "/notes.txt".
  for (const std::string& a : GetParam().args)
    args.push_back(a.rfind("ROOT", 0) == 0 ? tree_.Root() + a.substr(4) : a);
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
}

// 267 is the value of ERROR_DIRECTORY, given when the path leads to a file. The second path has 3
// + 300 = 303 characters, over the limit of 260, and the third fails because of the star in a
// folder's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorCodeText,
    testing::Values(CodeRow{"AFile", {"--tsv", "ROOT/notes.txt"}, "267 (not a folder)"},
                    CodeRow{
                        "TooLong", {"--tsv", "C:\\" + std::string(300, 'a')}, "(path too long)"},
                    CodeRow{"InvalidName", {"--tsv", "C:\\a*b"}, "(invalid name)"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a host that tells case apart, "d" and "D" are two folders.
TEST_F(DirListHostTest, FoldersWhoseNamesDifferOnlyInCaseAreTwo) {
  // Each folder holds a child with its own name, so the output shows which was opened. A lookup
  // that ignored case without preferring the exact name could list the same folder twice.
  for (const char* folder : {"d", "d/lower", "D", "D/UPPER"}) tree_.Dir(folder);
  for (const char* name : {"d", "D"}) {
    ASSERT_EQ(Run({"--tree", tree_.Path(name)}), 0) << err_.str();
    EXPECT_NE(out_.str().find(std::string(name) == "d" ? "lower\t" : "UPPER\t"), std::string::npos)
        << name << ": " << out_.str();
  }
}

}  // namespace
}  // namespace dv
