// dirlist: its command line, and its listing mode on in-memory volumes (the
// output forms, the clicks and the errors).

#include <gtest/gtest.h>

#include <sstream>

#include "filelist/file_list_fixture.h"
#include "tools/dirlist/DirListOptions.h"
#include "tools/dirlist/DirListRun.h"

namespace dv::test {
namespace {

using Args = std::vector<std::string>;

// --- the command line --------------------------------------------------------

TEST(DirListArgs, DefaultsListTheCurrentFolderWithFoldersAndAllColumns) {
  const DirListOptions o = ParseDirListArgs({});
  EXPECT_EQ(o.Folder, "");
  EXPECT_EQ(o.Mask, "*.*");
  EXPECT_EQ(o.FileType, (TFileType{ftDirectory, ftNormal}));
  // Four members are set, 1 + 2 + 4 + 8, one for each column besides the name.
  EXPECT_EQ(o.Header.Bits(), 15);
  EXPECT_TRUE(o.DisplaySizeasKB);
  EXPECT_TRUE(o.Clicks.empty());
  EXPECT_EQ(o.Format, DirListFormat::Table);
  EXPECT_FALSE(o.Help);
}

// A value may follow as the next argument or after an equals sign. Repeated clicks are kept in
// order, duplicates included, since each one acts on the sort left by the one before.
TEST(DirListArgs, EveryOptionInBothSpellings) {
  const DirListOptions o = ParseDirListArgs(
      {"--mask", "*.txt; *.log", "--type=hidden,readonly,archive", "--header", "attr,size",
       "--bytes", "--click", "1", "--click=0", "--click", "1", "--tsv", "C:\\DATA"});
  EXPECT_EQ(o.Folder, "C:\\DATA");
  EXPECT_EQ(o.Mask, "*.txt; *.log");
  EXPECT_EQ(o.FileType, (TFileType{ftHidden, ftReadOnly, ftArchive}));
  // The columns form a set, so naming attr before size makes no difference.
  EXPECT_EQ(o.Header, (THeaderType{hdrSize, hdrAttr}));
  EXPECT_FALSE(o.DisplaySizeasKB);
  EXPECT_EQ(o.Clicks, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(o.Format, DirListFormat::Tsv);
}

TEST(DirListArgs, EmptyListsAreEmptySetsAndDoubleDashEndsTheOptions) {
  // An empty value replaces the default with an empty set instead of falling back to it. After the
  // double dash, --x is a folder name and no longer an unknown option.
  const DirListOptions o = ParseDirListArgs({"--type", "", "--header=", "--totals", "--", "--x"});
  EXPECT_TRUE(o.FileType.Empty());
  EXPECT_TRUE(o.Header.Empty());
  EXPECT_EQ(o.Format, DirListFormat::Totals);
  EXPECT_EQ(o.Folder, "--x");
  EXPECT_TRUE(ParseDirListArgs({"--help"}).Help);
  EXPECT_EQ(ParseDirListArgs({"--mask", ""}).Mask, "");
}

struct BadArgs {
  Args line;
  const char* message;  // a part of the error's message
  // GoogleTest finds this function through the argument's type and prints the command line of a
  // failing case with it.
  friend void PrintTo(const BadArgs& c, std::ostream* os) {
    for (const std::string& a : c.line) *os << a << ' ';
  }
};

class DirListBadArgs : public ::testing::TestWithParam<BadArgs> {};

TEST_P(DirListBadArgs, AreRefusedWithAReason) {
  try {
    ParseDirListArgs(GetParam().line);
    FAIL() << "accepted";
  } catch (const EDirListUsage& e) {
    // Only a part of the message is compared, so the wording around it may change.
    EXPECT_NE(e.Message().find(GetParam().message), std::string::npos) << e.Message();
  }
}

// An empty name between two commas is refused, although a wholly empty list is accepted. An empty
// folder argument is refused as well, even after the double dash.
INSTANTIATE_TEST_SUITE_P(Lines, DirListBadArgs,
                         ::testing::Values(BadArgs{{"--type", "normal,bogus"},
                                                   "unknown name \"bogus\""},
                                           BadArgs{{"--header", "size,,attr"}, "unknown name \"\""},
                                           BadArgs{{"--click", "x"}, "not a column number"},
                                           BadArgs{{"--click", "-1"}, "not a column number"},
                                           BadArgs{{"--click"}, "--click needs a value"},
                                           BadArgs{{"--tsv", "--totals"}, "cannot be combined"},
                                           BadArgs{{"--frobnicate"}, "unknown option --frobnicate"},
                                           BadArgs{{"--bytes=yes"}, "--bytes takes no value"},
                                           BadArgs{{"C:\\A", "C:\\B"}, "only one folder"},
                                           BadArgs{{""}, "an empty text names no folder"},
                                           BadArgs{{"--tsv", "--", ""}, "names no folder"}));

// --- the listing mode --------------------------------------------------------

class DirListRunTest : public FileListTest {
 protected:
  // The two sizes add up to the 2,501,234 that the totals expect. The current folder starts at the
  // root so that a test can see a listing move it.
  DirListRunTest() {
    fs.AddFolder("C:\\DATA\\SUB");
    fs.AddFile("C:\\DATA\\a.txt", 1234, kTime1997);
    fs.AddFile("C:\\DATA\\big.bin", 2'500'000, kTime2001, FILE_ATTRIBUTE_READONLY);
    fs.SetCurrentDirectory("C:\\");
  }

  // Clears both streams first, so a test can run several listings and compare each output alone.
  // The folder is passed separately; a folder within the arguments would not be used. The result
  // is 0 on success, 1 for a folder that cannot be listed and 2 for a click outside the columns.
  int Run(const Args& args, const std::string& folder = "C:\\DATA") {
    out.str("");
    err.str("");
    return RunListing(ParseDirListArgs(args), folder, out, err);
  }

  std::ostringstream out, err;
};

TEST_F(DirListRunTest, TsvIsTheRowsTextsAndNothingElse) {
  ASSERT_EQ(Run({"--tsv"}), 0) << err.str();
  // The KB figures count thousands and round up: 1,234 bytes show as 2KB and 2,500,000 as 2,500KB.
  // Folder rows start with a space and have blank date and attribute fields.
  EXPECT_EQ(out.str(),
            " .\tDirectory\t \t \n"
            " ..\tDirectory\t \t \n"
            " SUB\tDirectory\t \t \n"
            "a.txt\t        2KB\tText Document\t1997/03/05  14:07:08\t-----A\n"
            "big.bin\t    2,500KB\tBIN File\t2001/09/01  08:00:00\tR-----\n");
  EXPECT_EQ(err.str(), "");
  // Listing a folder also makes it the current one.
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA");
}

TEST_F(DirListRunTest, OptionsReachTheList) {
  // Without the directory type the folder rows disappear, and the mask then leaves a.txt alone,
  // its size now in bytes.
  ASSERT_EQ(Run({"--tsv", "--bytes", "--header", "size", "--type", "normal", "--mask", "*.txt"}),
            0);
  EXPECT_EQ(out.str(), "a.txt\t        1,234\n");
}

TEST_F(DirListRunTest, TotalsAreTheThreeLabelTexts) {
  // The three folders are ".", ".." and SUB; the byte count covers both files.
  ASSERT_EQ(Run({"--totals"}), 0);
  EXPECT_EQ(out.str(), "3\t2\t2,501,234\n");
}

TEST_F(DirListRunTest, ClicksSortInTheirOrder) {
  // After two clicks on the size column the larger file comes first, while the folder rows keep
  // their place at the top.
  ASSERT_EQ(Run({"--tsv", "--header", "size", "--click", "1", "--click", "1"}), 0);
  EXPECT_EQ(out.str(),
            " .\tDirectory\t \t \n"
            " ..\tDirectory\t \t \n"
            " SUB\tDirectory\t \t \n"
            "big.bin\t    2,500KB\n"
            "a.txt\t        2KB\n");
  // One click on the name column turns the whole initial order round, so the folders end up last
  // with "." at the very end. Folder rows keep their blank fields even when no column is chosen.
  ASSERT_EQ(Run({"--tsv", "--header", "", "--click", "0"}), 0);
  EXPECT_EQ(out.str(),
            "big.bin\n"
            "a.txt\n"
            " SUB\tDirectory\t \t \n"
            " ..\tDirectory\t \t \n"
            " .\tDirectory\t \t \n");
}

TEST_F(DirListRunTest, TableAlignsEachColumnUnderItsCaption) {
  // The name column is as wide as its longest text, the 9 characters of "File Name", plus a gap of
  // two. The size texts come padded to 11, so the caption, "Directory" and the sizes all end at
  // character 22.
  ASSERT_EQ(Run({"--header", "size,attr"}), 0);
  EXPECT_EQ(out.str(),
            "File Name         Size   Attr\n"
            " .           Directory\n"
            " ..          Directory\n"
            " SUB         Directory\n"
            "a.txt              2KB  -----A\n"
            "big.bin        2,500KB  R-----\n"
            "\n"
            "3 folders, 2 files, 2,501,234 bytes\n");
}

TEST_F(DirListRunTest, TableOfAListingWithoutRows) {
  // The mask applies to folders as well: ".", ".." and SUB do not match, so even the folder count
  // is 0.
  ASSERT_EQ(Run({"--header", "type", "--mask", "*.none"}), 0);
  EXPECT_EQ(out.str(),
            "File Name  Type\n"
            "\n"
            "0 folders, 0 files, 0 bytes\n");
}

TEST_F(DirListRunTest, FolderThatCannotBeListedIsAnError) {
  // The error goes to the error stream with the folder's name, and the output stays empty so that
  // a reader of it gets no partial listing.
  EXPECT_EQ(Run({"--tsv"}, "C:\\NOPE"), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "dirlist: C:\\NOPE: File not found\n");
}

TEST_F(DirListRunTest, EmptyFolderMeansTheCurrentOne) {
  // SUB is empty, so its listing has just the two dot rows, which tells it apart from C:\DATA.
  fs.SetCurrentDirectory("C:\\DATA\\SUB");
  ASSERT_EQ(Run({"--tsv"}, ""), 0);
  EXPECT_EQ(out.str(), " .\tDirectory\t \t \n ..\tDirectory\t \t \n");
}

TEST_F(DirListRunTest, ClickOnAColumnThatIsNotThereIsAnError) {
  // The parser accepts 2 as a number; the check against the columns comes when the listing runs.
  // With size alone the valid numbers are 0 for the name and 1 for the size.
  EXPECT_EQ(Run({"--header", "size", "--click", "2"}), 2);
  EXPECT_EQ(err.str(), "dirlist: --click 2: there are only 2 columns\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(DirListRunTest, ListingIsMadeOnce) {
  fs.ResetCounters();
  ASSERT_EQ(Run({"--totals", "--mask", "*.txt;*.bin"}), 0);
  // One search for each of the two patterns; reading the folder a second time would raise the
  // count.
  EXPECT_EQ(fs.FindFirstCalls(), 2u);
}

}  // namespace
}  // namespace dv::test
