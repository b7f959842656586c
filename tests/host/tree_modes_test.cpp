// The tree modes of dirlist on the host: the drive level and the folders
// shown under a folder, with their expand marks.
#include "tools/dirlist/TreeModes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/HostFileSystem.h"
#include "platform/services/Services.h"
#include "temp_tree.h"
#include "tools/dirlist/SearchErrors.h"

namespace dv {
namespace {

using test::TempTree;

// Asks the host directly instead of going through the file system being tested, so the check that
// a walk leaves the current folder alone does not rest on the code under test.
std::string HostCwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

// A final newline adds no empty entry: "a\nb\n" gives {"a", "b"}, and empty text gives an empty
// list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file system whose probe answers without any search.
class ProbingFileSystem final : public FileSystem {
 public:
  // Counts calls to HaveSubFolders, not folders asked about: one call with two folders adds 1.
  int probes = 0;
  std::uint32_t GetLogicalDrives() override { return 0; }
  unsigned GetDriveType(const std::string&) override { return DRIVE_NO_ROOT_DIR; }
  std::uint32_t GetFileAttributes(const std::string&, std::uint32_t& error) override {
    error = ERROR_FILE_NOT_FOUND;
    return INVALID_FILE_ATTRIBUTES;
  }
  std::unique_ptr<FindSearch> FindFirstFile(const std::string&, FindData&,
                                            std::uint32_t& error) override {
    // Reaching this line fails the test, but the caller still gets an ordinary "not found" result,
    // so the run goes on to its own checks.
    ADD_FAILURE() << "the probe searched";
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  std::vector<bool> HaveSubFolders(const std::vector<std::string>& folders, std::uint32_t,
                                   std::vector<bool>*) override {
    ++probes;
    // Every search here finds nothing, so answers of true can only have come from this override.
    return std::vector<bool>(folders.size(), true);
  }
  std::string GetCurrentDirectory() override { return "C:\\"; }
  std::uint32_t SetCurrentDirectory(const std::string&) override { return ERROR_PATH_NOT_FOUND; }
};

// What dirlist puts in front of the file system to hear of failed searches
// leaves the probe to the file system's own (threads, time limit), not to
// a serial search on the caller's thread.
TEST(SearchErrorsTest, LeavesTheProbeToTheFileSystem) {
  ProbingFileSystem fs;
  // The order of these locals matters: watch goes in front of the file system that services has
  // registered, and destruction in reverse order takes watch away first, while fs is still alive.
  const ScopedServices services(&fs, nullptr);
  const SearchErrors watch;
  EXPECT_EQ(FileSys().HaveSubFolders({"C:\\A\\", "C:\\B\\"}, 0x0E),
            (std::vector<bool>{true, true}));
  // One call for two folders shows that the batch was passed on whole, not split up folder by
  // folder.
  EXPECT_EQ(fs.probes, 1);
}

// The tree is built so that each mark has one cause: beta and .hidden hold a folder and get "+",
// gamma holds only a file and gets none, and file.txt must never show up as a row.
class TreeModesTest : public testing::Test {
 protected:
  void SetUp() override {
    tree_.Dir("beta");
    tree_.Dir("beta/inner");
    tree_.Dir("Alpha");
    tree_.Dir(".hidden");
    tree_.Dir(".hidden/deeper");
    tree_.Dir("gamma");
    tree_.File("gamma/only-a-file");
    tree_.File("file.txt");
    // The output gives paths in the Windows form, so the expected rows are built from root_, while
    // tree_.Root() keeps the host form for arguments.
    root_ = HostFileSystem().ToWindowsPath(tree_.Root());
    ASSERT_FALSE(root_.empty());
  }
  int Run(const std::vector<std::string>& args) {
    // Both streams are emptied first because some tests run twice and compare only the latest
    // output.
    out_.str({});
    err_.str({});
    return RunTreeMode(args, out_, err_);
  }
  // A line of --tree: text, path, mark.
  std::string Row(const std::string& name, bool marked) const {
    // Row("beta", true) gives beta, a tab, root_\beta\, a tab and "+"; an unmarked row still ends
    // with the second tab.
    return name + "\t" + root_ + "\\" + name + "\\\t" + (marked ? "+" : "");
  }

  TempTree tree_;
  std::string root_;
  std::ostringstream out_, err_;
};

TEST_F(TreeModesTest, TreeListsTheShownSubFoldersSortedWithTheirMarks) {
  const std::string before = HostCwd();
  ASSERT_EQ(Run({"--tree", tree_.Root()}), 0) << err_.str();
  EXPECT_EQ(Lines(out_.str()), (std::vector<std::string>{Row("Alpha", false), Row("beta", true),
                                                         Row("gamma", false)}));
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(HostCwd(), before);  // the walk leaves the current folder alone
}

TEST_F(TreeModesTest, TheFolderMayBeWrittenInTheWindowsForm) {
  ASSERT_EQ(Run({"--tree", root_}), 0) << err_.str();
  const std::string host_form = out_.str();
  // Both runs take the Windows form, without and then with the closing backslash, and must print
  // the same.
  ASSERT_EQ(Run({"--tree", root_ + "\\"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), host_form);
}

TEST_F(TreeModesTest, HiddenFoldersOnlyWithHiddenAndUnsortedKeepsTheScanOrder) {
  ASSERT_EQ(Run({"--tree", "--hidden", tree_.Root()}), 0) << err_.str();
  EXPECT_EQ(Lines(out_.str()), (std::vector<std::string>{Row(".hidden", true), Row("Alpha", false),
                                                         Row("beta", true), Row("gamma", false)}));
  // --system alone does not bring in .hidden, so the expected rows leave it out.
  ASSERT_EQ(Run({"--tree", "--unsorted", "--system", tree_.Root()}), 0) << err_.str();
  std::vector<std::string> unsorted = Lines(out_.str());
  // The order in which the host returns entries is not fixed, so both sides are sorted and only
  // the set of rows is compared.
  std::sort(unsorted.begin(), unsorted.end());
  std::vector<std::string> expected{Row("Alpha", false), Row("beta", true), Row("gamma", false)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(unsorted, expected);
}

TEST_F(TreeModesTest, DrivesListsTheDriveLevelBeginningWithTheRoot) {
  ASSERT_EQ(Run({"--drives"}), 0) << err_.str();
  const std::vector<std::string> lines = Lines(out_.str());
  ASSERT_FALSE(lines.empty());
  // Compares from the tab onwards, which leaves the drive's label in front of it unchecked.
  EXPECT_EQ(lines[0].substr(lines[0].find('\t')), "\tC:\\");
  std::set<std::string> roots;
  for (const std::string& line : lines) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string root = line.substr(tab + 1);
    // Three characters, as in C:\, also means that no mark column follows the root, unlike the
    // rows of --tree.
    ASSERT_EQ(root.size(), 3u) << line;
    EXPECT_EQ(root.substr(1), ":\\");
    roots.insert(root);
  }
  // The set drops duplicates, so the sizes agree only when no root is listed twice.
  EXPECT_EQ(roots.size(), lines.size());
}

// In the rows below, status 2 goes with a wrong command line and status 1 with a well-formed one
// whose folder cannot be listed.
struct BadRow {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;  // part of what goes to stderr
};

class TreeModesErrorTest : public TreeModesTest, public testing::WithParamInterface<BadRow> {};

TEST_P(TreeModesErrorTest, ReportsOnStderrWithAStatus) {
  const BadRow& row = GetParam();
  // The folder's path is known only once the fixture exists, so rows carry a placeholder:
  // "ROOT:file.txt" is longer than 4 characters, and substr(5) leaves "file.txt" to append after
  // the root and a slash.
  std::vector<std::string> args;
  // "ROOT" is the temporary folder, "ROOT:name" a name in it.
  for (const std::string& a : row.args)
    args.push_back(a.rfind("ROOT", 0) == 0 ? tree_.Root() + (a.size() > 4 ? "/" + a.substr(5) : "")
                                           : a);
  EXPECT_EQ(Run(args), row.status);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find(row.message), std::string::npos) << err_.str();
}

// Each row's name becomes part of its test's name, so it must be unique and made of letters and
// digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Rows, TreeModesErrorTest,
    testing::Values(BadRow{"NoFolder", {"--tree"}, 2, "needs a folder"},
                    BadRow{"TwoFolders", {"--tree", "ROOT", "ROOT"}, 2, "one folder"},
                    BadRow{
                        "UnknownOption", {"--tree", "--deep", "ROOT"}, 2, "unknown option --deep"},
                    BadRow{"DrivesTakesNothing", {"--drives", "ROOT"}, 2, "usage"},
                    BadRow{"NotATreeMode", {"--list"}, 2, "usage"},
                    BadRow{"Missing", {"--tree", "/no/such/folder/here"}, 1, "no such folder"},
                    BadRow{"AFile", {"--tree", "ROOT:file.txt"}, 1, "no such folder"},
                    BadRow{"HiddenNotShown", {"--tree", "ROOT:.hidden"}, 1, "not shown"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dv
