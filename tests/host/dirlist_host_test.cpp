// dirlist end to end on the host: a Linux path or a drive path, the output
// forms, the errors and the hand-over to the tree modes.
#include "tools/dirlist/DirListCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/host/HostFileSystem.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::TempTree;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  return fields;
}

class DirListHostTest : public testing::Test {
 protected:
  void SetUp() override {
    tree_.Dir("sub");
    tree_.File("notes.txt", std::string(1500, 'n'));
    tree_.File("data.bin", "12345");
    tree_.File(".hidden", "h");
  }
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
  ASSERT_EQ(lines.size(), 5u) << out_.str();
  EXPECT_EQ(lines[0], " .\tDirectory\t \t ");
  EXPECT_EQ(lines[1], " ..\tDirectory\t \t ");
  EXPECT_EQ(lines[2], " sub\tDirectory\t \t ");
  const auto data = Fields(lines[3]);
  ASSERT_EQ(data.size(), 5u) << lines[3];
  EXPECT_EQ(data[0], "data.bin");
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
  ASSERT_EQ(folder.substr(0, 3), "C:\\");
  ASSERT_EQ(Run({"--totals", "--type", "normal,hidden", "--bytes", folder}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "0\t3\t1,506\n");
  ASSERT_EQ(Run({"--tsv", "--mask", "*.txt", "--header", "size", "--bytes", folder}), 0);
  EXPECT_EQ(out_.str(), "notes.txt\t        1,500\n");
}

TEST_F(DirListHostTest, TableForPeopleEndsWithTheCounts) {
  ASSERT_EQ(Run({tree_.Root(), "--click", "1"}), 0) << err_.str();
  const auto lines = Lines(out_.str());
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("File Name", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("data.bin", 0), 0u) << out_.str();  // by size, smallest first
  EXPECT_EQ(lines[2].rfind("notes.txt", 0), 0u) << out_.str();
  EXPECT_EQ(lines.back(), "3 folders, 2 files, 1,505 bytes");
}

TEST_F(DirListHostTest, ErrorsGoToStandardErrorWithAStatus) {
  EXPECT_EQ(Run({"--tsv", tree_.Path("missing")}), 1);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("File not found"), std::string::npos) << err_.str();

  EXPECT_EQ(Run({"--what"}), 2);
  EXPECT_EQ(err_.str(), "dirlist: unknown option --what (see --help)\n");

  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("usage: dirlist [options] [FOLDER]", 0), 0u);
}

TEST_F(DirListHostTest, TreeModesAreHandedOver) {
  ASSERT_EQ(Run({"--drives"}), 0) << err_.str();
  EXPECT_TRUE(Lines(out_.str()).front().ends_with("\tC:\\")) << out_.str();
  ASSERT_EQ(Run({"--hidden", "--tree", tree_.Root()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("sub\t"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace dv
