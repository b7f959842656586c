// The listing: its steps and their order, the patterns of Mask, what FileType
// admits, the texts of folder and file rows, the counts and the total, and
// how it ends when the folder, the search or a row text fails.

#include <gtest/gtest.h>

#include <map>

#include "file_list_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/system/RunTime.h"

namespace dv::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Takes the rows in their displayed order, each as its caption followed by its further texts, so
// that a whole listing can be compared at once, also before and after a failure.
Rows AllRows(const TCustomListView& list) {
  Rows rows;
  for (int i = 0; i < list.Items().Count(); ++i) rows.push_back(RowTexts(*list.Items()[i]));
  return rows;
}

// --- the steps and their order ----------------------------------------------

TEST_F(FileListTest, ListingRunsItsStepsInOrderAndReportsTheLastRowAdded) {
  fs.AddFile("C:\\DATA\\z.txt", 10);
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\a.txt", 20);  // delivered last, but not last in caption order
  auto list = ListedList();
  // Moves away from the list's folder on purpose; the check of the current directory below would
  // otherwise pass without the listing doing anything.
  fs.SetCurrentDirectory("C:\\");  // the listing makes CurrentDir current again

  list->SetMask("*");

  EXPECT_EQ(Captions(*list), (std::vector<std::string>{" .", " ..", " SUB", "a.txt", "z.txt"}));
  // Three folders, because "." and ".." count beside SUB; two files; and 10 + 20 = 30 bytes.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"3", "2", "30"}));
  EXPECT_EQ(list->DirCount(), 3);
  EXPECT_EQ(list->FileCount(), 2);
  EXPECT_EQ(list->TotalSize(), 30.0f);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA");
  EXPECT_EQ(fs.OpenSearches(), 0u);

  const std::vector<std::string> order = {
      "list:UpdatesHeld", "cursor:hourglass",     "cursor:0",
      "list:ItemsReset",  "list:UpdatesReleased", "dirs:Repaint",
      "files:Repaint",    "bytes:Repaint",        "change:a.txt:0"};
  // The whole log is compared, so a step that ran twice would fail as well. The cursor comes back
  // before the repaints are released, the labels follow, and the change is reported last, when
  // rows and counts are complete. It names a.txt, the last row added, although z.txt stands last
  // on display.
  EXPECT_EQ(log, order);
}

TEST_F(FileListTest, ListingWithoutRowsReportsNoChangeAndShowsZeros) {
  fs.AddFile("C:\\DATA\\a.txt", 20);
  auto list = ListedList();
  // An empty Mask holds no pattern, so nothing is searched, but the listing still runs: old rows
  // go and the labels are set to zero.
  list->SetMask("");
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(CountOf("change:a.txt:0"), 0u);
  // The hourglass is shown and taken back even when there is nothing to search for.
  EXPECT_EQ(IndexOf("cursor:0"), IndexOf("cursor:hourglass") + 1);
}

TEST_F(FileListTest, LabelsAreOptional) {
  fs.AddFile("C:\\DATA\\a.txt", 20);
  auto list = ListedList();
  // Two of the three labels are detached. The listing must skip them and still repaint the one
  // that is left.
  list->SetCaptDirNum(nullptr);
  list->SetCaptFileSize(nullptr);
  list->SetMask("*.txt");
  EXPECT_EQ(list->Items().Count(), 1);
  EXPECT_EQ(CountOf("dirs:Repaint") + CountOf("bytes:Repaint"), 0u);
  EXPECT_EQ(CountOf("files:Repaint"), 1u);
}

// --- the patterns of Mask ----------------------------------------------------

struct MaskCase {
  // May hold several patterns separated by ";".
  const char* mask;
  std::vector<std::string> captions;  // in caption order
  std::int32_t files;
  float total;
  // GoogleTest finds this overload by argument lookup and uses it to name the case in a failure
  // message; without it the struct would be printed as raw bytes.
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << "mask \"" << c.mask << '"'; }
};

class MaskPatterns : public FileListTest, public ::testing::WithParamInterface<MaskCase> {};

// The sizes are powers of ten, so the total tells which files were listed: 111 is a.txt, b.log and
// " c.log" together, 101 is a.txt and " c.log". The 1000 of inner.txt can enter only through a
// pattern that names SUB.
TEST_P(MaskPatterns, EachPatternIsSearchedAsWritten) {
  const MaskCase& c = GetParam();
  fs.AddFile("C:\\DATA\\a.txt", 1);
  fs.AddFile("C:\\DATA\\b.log", 10);
  fs.AddFile("C:\\DATA\\ c.log", 100);  // a name that begins with a space
  fs.AddFile("C:\\DATA\\SUB\\inner.txt", 1000);
  auto list = ListedList(TFileType{ftNormal});

  list->SetMask(c.mask);

  EXPECT_EQ(Captions(*list), c.captions);
  EXPECT_EQ(list->FileCount(), c.files);
  EXPECT_EQ(list->TotalSize(), c.total);
  const auto changes = std::count_if(
      log.begin(), log.end(), [](const std::string& l) { return l.rfind("change:", 0) == 0; });
  // One change for the whole listing, however many patterns it has: "*.txt;*.log" adds three rows
  // and still reports once. Without rows there is no report.
  EXPECT_EQ(changes, c.captions.empty() ? 0 : 1);
}

// Empty parts are skipped, so ";" lists nothing and a trailing ";" adds nothing. Patterns are not
// compared with each other: "*.txt;*.txt" gives a.txt twice and counts it twice. A pattern whose
// folder does not exist finds nothing, and the next one is still searched.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskPatterns,
    ::testing::Values(MaskCase{"", {}, 0, 0}, MaskCase{";", {}, 0, 0},
                      MaskCase{"*.txt", {"a.txt"}, 1, 1},
                      MaskCase{"*.txt;*.txt", {"a.txt", "a.txt"}, 2, 2},
                      MaskCase{"*.txt;*.log", {" c.log", "a.txt", "b.log"}, 3, 111},
                      // The space after ";" belongs to the next pattern.
                      MaskCase{"*.txt; *.log", {" c.log", "a.txt"}, 2, 101},
                      MaskCase{"SUB\\*.txt", {"inner.txt"}, 1, 1000}, MaskCase{"*.none", {}, 0, 0},
                      MaskCase{"NOFOLDER\\*.*;*.txt;", {"a.txt"}, 1, 1}));

TEST_F(FileListTest, PatternWithAFolderPartAsksTheShellForTheBareNameInCurrentDir) {
  fs.AddFile("C:\\DATA\\SUB\\inner.txt", 7);
  fs.AddFolder("C:\\DATA\\SUB\\DEEP");
  auto list = ListedList();
  // The search runs in SUB, but the path for the shell is made from CurrentDir and the found name
  // alone. The captions are in sorted order with DEEP ahead of inner.txt, while the queries keep
  // inner.txt first.
  list->SetMask("SUB\\*");
  ASSERT_EQ(Captions(*list), (std::vector<std::string>{" .", " ..", " DEEP", "inner.txt"}));
  std::vector<std::string> paths;
  for (const ShellQuery& q : shell.queries) paths.push_back(q.path);
  // In the order of the search.
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\DATA\\.", "C:\\DATA\\..", "C:\\DATA\\inner.txt",
                                             "C:\\DATA\\DEEP"}));
  // There is no C:\DATA\inner.txt, yet the type text is filled in, so here the answer does not
  // depend on a file at the path that was asked for.
  EXPECT_EQ(RowOf(*list, "inner.txt")->SubItems()[1], "Text Document");
}

TEST_F(FileListTest, ShellIsAskedOnceAnEntryWithTheFlagsOfItsKind) {
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\a.txt");
  auto list = ListedList();
  list->SetMask("*");
  // Two dot folders, SUB and a.txt. The count is asserted because the lines below read entries 2
  // and 3 directly.
  ASSERT_EQ(shell.queries.size(), 4u);
  // Folder queries leave out SHGFI_TYPENAME: the type text of a folder row is the fixed
  // "Directory", so there is no name to ask for.
  const unsigned folder = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  const unsigned file = SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_SMALLICON;
  EXPECT_EQ(shell.queries[2].path, "C:\\DATA\\SUB");
  EXPECT_EQ(shell.queries[2].flags, folder);
  EXPECT_EQ(shell.queries[3].path, "C:\\DATA\\a.txt");
  EXPECT_EQ(shell.queries[3].flags, file);
  // The row caption has the leading space that sorts folders ahead of files; the shell path above
  // is built without it.
  EXPECT_EQ(RowOf(*list, " SUB")->ImageIndex(), MemoryShell::kFolderIcon);
  EXPECT_EQ(RowOf(*list, "a.txt")->ImageIndex(), MemoryShell::kTextIcon);
}

TEST_F(FileListTest, AtADriveRootTheShellPathHasOneSeparator) {
  fs.AddFile("C:\\top.txt");
  fs.SetCurrentDirectory("C:\\");
  auto list = ListedList();
  list->SetMask("*.txt");
  ASSERT_EQ(shell.queries.size(), 1u);
  EXPECT_EQ(shell.queries[0].path, "C:\\top.txt");
}

// --- what FileType admits ----------------------------------------------------

struct TypeCase {
  TFileType type;
  std::vector<std::string> captions;
  // The bits are cast to int because an 8-bit value would be streamed as a character.
  friend void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << "FileType " << static_cast<int>(c.type.Bits());
  }
};

class FileTypeRows : public FileListTest, public ::testing::WithParamInterface<TypeCase> {};

// Two conditions apply. Hidden and system entries need their own flag, for folders too:
// HiddenFolder appears with ftHidden and ftDirectory but not with ftNormal and ftDirectory. An
// entry must also be of a kind asked for: ftHidden with ftDirectory leaves out normal.txt. A
// read-only file passes under ftNormal as well as under ftReadOnly.
TEST_P(FileTypeRows, SearchRuleAndInclusionRuleTogether) {
  fs.AddFile("C:\\DATA\\normal.txt");
  fs.AddFile("C:\\DATA\\readonly.txt", 0, kTime1997, FILE_ATTRIBUTE_READONLY);
  fs.AddFile("C:\\DATA\\hidden.txt", 0, kTime1997, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  fs.AddFile("C:\\DATA\\system.txt", 0, kTime1997, FILE_ATTRIBUTE_SYSTEM);
  fs.AddFolder("C:\\DATA\\Folder");
  fs.AddFolder("C:\\DATA\\HiddenFolder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  fs.AddFolder("C:\\DATA\\SystemFolder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
  // Starts from the empty set, so that each parameter is a real change of FileType and sets off a
  // listing.
  auto list = ListedList(TFileType{});
  list->SetFileType(GetParam().type);
  EXPECT_EQ(Captions(*list), GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FileTypeRows,
    ::testing::Values(TypeCase{TFileType{ftNormal}, {"normal.txt", "readonly.txt"}},
                      TypeCase{TFileType{ftDirectory, ftNormal},
                               {" .", " ..", " Folder", "normal.txt", "readonly.txt"}},
                      TypeCase{TFileType{ftReadOnly}, {"readonly.txt"}},
                      TypeCase{TFileType{ftHidden, ftDirectory},
                               {" .", " ..", " Folder", " HiddenFolder", "hidden.txt"}},
                      TypeCase{TFileType{ftHidden, ftNormal},
                               {"hidden.txt", "normal.txt", "readonly.txt"}},
                      TypeCase{TFileType{ftSystem, ftDirectory},
                               {" .", " ..", " Folder", " SystemFolder", "system.txt"}}));

TEST_F(FileListTest, EmptyFileTypeListsNothing) {
  fs.AddFile("C:\\DATA\\a.txt");
  fs.AddFolder("C:\\DATA\\SUB");
  auto list = ListedList();
  // No kind is admitted, so the rows of the earlier listing are cleared and not replaced, the dot
  // folders included.
  list->SetFileType(TFileType{});
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "0", "0"}));
}

// --- the texts of the rows ---------------------------------------------------

TEST_F(FileListTest, DotFoldersAreFolderRowsWithTheirFixedTexts) {
  auto list = ListedList();
  list->SetMask("*.*");
  // DATA is empty here, so the two rows come from "." and ".." themselves. They get the leading
  // space and the same fixed texts as other folders.
  EXPECT_EQ(AllRows(*list), (Rows{{" .", "Directory", " ", " "}, {" ..", "Directory", " ", " "}}));
  EXPECT_EQ(list->DirCount(), 2);
  EXPECT_EQ(dirs.Caption(), "2");
}

struct HeaderCase {
  THeaderType header;
  // The caption first, then one text for each column of the header.
  std::vector<std::string> file;
  friend void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << "Header " << static_cast<int>(c.header.Bits());
  }
};

class HeaderTexts : public FileListTest, public ::testing::WithParamInterface<HeaderCase> {};

// 1,234 bytes show as 2KB because sizes in KB are rounded up. The number is padded on the left to
// nine characters before "KB", so that sizes line up. The attributes text has fixed places, with
// "-" where an attribute is not set.
TEST_P(HeaderTexts, FileRowsCarryOneTextPerColumnFolderRowsAlwaysThree) {
  fs.AddFile("C:\\DATA\\a.txt", 1234, kTime1997, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  fs.AddFolder("C:\\DATA\\SUB");
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, GetParam().header);
  list->SetMask("*");
  EXPECT_EQ(RowTexts(*RowOf(*list, "a.txt")), GetParam().file);
  // A folder row does not follow Header: it has its three further texts even when the header is
  // empty and the list has just the name column.
  EXPECT_EQ(RowTexts(*RowOf(*list, " SUB")),
            (std::vector<std::string>{" SUB", "Directory", " ", " "}));
}

// The last case names hdrAttr before hdrDateTime and still gets the date first: Header is a set,
// so the order in which its members are written has no effect on the columns.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTexts,
    ::testing::Values(HeaderCase{THeaderType{}, {"a.txt"}},
                      HeaderCase{THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr},
                                 {"a.txt", "        2KB", "Text Document", "1997/03/05  14:07:08",
                                  "R----A"}},
                      HeaderCase{THeaderType{hdrSize, hdrDateTime, hdrAttr},
                                 {"a.txt", "        2KB", "1997/03/05  14:07:08", "R----A"}},
                      HeaderCase{THeaderType{hdrType}, {"a.txt", "Text Document"}},
                      HeaderCase{THeaderType{hdrAttr, hdrDateTime},
                                 {"a.txt", "1997/03/05  14:07:08", "R----A"}}));

// A text of a file row and the caption of the column it stands under.
struct TextUnder {
  std::string caption;
  std::string text;
  // Needed by EXPECT_EQ. Comparing caption and text as a pair lets a failure show which column the
  // wrong text stands under.
  bool operator==(const TextUnder&) const = default;
  friend void PrintTo(const TextUnder& t, std::ostream* os) {
    *os << '"' << t.text << "\" under \"" << t.caption << '"';
  }
};

TEST_F(FileListTest, EachTextOfAFileRowStandsUnderItsCaption) {
  fs.AddFile("C:\\DATA\\a.txt", 1234, kTime1997, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  // Looked up by the exact column caption, so the trailing spaces of the size caption are part of
  // the key.
  const std::map<std::string, std::string> text_of = {
      {"File Name", "a.txt"},    {"Size        ", "        2KB"},
      {"Type", "Text Document"}, {"Date/Time", "1997/03/05  14:07:08"},
      {"Attr", "R----A"},
  };
  auto list = ListedList(TFileType{ftNormal});
  // Four header members give sixteen sets. This goes through each one, from no further column up
  // to four of them.
  for (unsigned bits = 0; bits < 16; ++bits) {
    SCOPED_TRACE("Header " + std::to_string(bits));
    list->SetHeader(THeaderType::FromBits(static_cast<std::uint8_t>(bits)));
    const std::vector<std::string> texts = RowTexts(*RowOf(*list, "a.txt"));
    // Asserted, not just expected, because the loop below uses the index of a text as the index of
    // a column.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(list->Columns().Count()));
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const std::string caption = list->Column(static_cast<int>(c))->Caption();
      // Stops at a caption that is not in the table before at() would throw for it.
      ASSERT_EQ(text_of.count(caption), 1u) << caption;
      EXPECT_EQ((TextUnder{caption, texts[c]}), (TextUnder{caption, text_of.at(caption)}));
    }
  }
}

TEST_F(FileListTest, SizesInBytesWhileTheTotalIsAlwaysInBytes) {
  fs.AddFile("C:\\DATA\\a.txt", 1234);
  fs.AddFile("C:\\DATA\\b.txt", 1000);
  auto list = ListedList(TFileType{ftNormal}, THeaderType{hdrSize});
  EXPECT_EQ(RowOf(*list, "a.txt")->SubItems()[0], "        2KB");
  // Added up from the real sizes, 1,234 + 1,000, and not from the rounded KB texts in the rows.
  EXPECT_EQ(bytes.Caption(), "2,234");
  // The setter lists again, which is why the rows are looked up afresh below.
  list->SetDisplaySizeasKB(false);
  EXPECT_EQ(RowOf(*list, "a.txt")->SubItems()[0], "        1,234");
  EXPECT_EQ(RowOf(*list, "b.txt")->SubItems()[0], "        1,000");
  EXPECT_EQ(bytes.Caption(), "2,234");
}

// 16,777,216 is 2 to the power of 24, where a float can no longer hold the next odd number. Adding
// the one byte of the second file leaves the total as it was, while the file count still goes to
// 2.
TEST_F(FileListTest, TotalIsKeptInSinglePrecision) {
  fs.AddFile("C:\\DATA\\big", 16777216);
  fs.AddFile("C:\\DATA\\one", 1);
  auto list = ListedList(TFileType{ftNormal});
  EXPECT_EQ(list->TotalSize(), 16777216.0f);
  EXPECT_EQ(bytes.Caption(), "16,777,216");
  EXPECT_EQ(files.Caption(), "2");
}

TEST_F(FileListTest, FilesOfTwoGibibytesAndMoreShowTheirSizeAndCountInTheTotal) {
  // More than 32 bits can hold, so the size has to be carried in a wider type all the way to the
  // row text.
  fs.AddFile("C:\\DATA\\disk.img", 5'000'000'000ull);
  fs.AddFile("C:\\DATA\\small", 3);
  auto list = ListedList(TFileType{ftNormal}, THeaderType{hdrSize});
  list->SetDisplaySizeasKB(false);
  EXPECT_EQ(RowOf(*list, "disk.img")->SubItems()[0], "5,000,000,000");
  // Near this value neighbouring floats are 512 apart. 5,000,000,000 is a multiple of 512 and is
  // held exactly; the 3 bytes of the second file are lost.
  EXPECT_EQ(list->TotalSize(), 5'000'000'000.0f);
  EXPECT_EQ(bytes.Caption(), "5,000,000,000");
  list->SetDisplaySizeasKB(true);
  // A KB counts as 1,000 bytes here: with 1,024 the row would show 4,882,813KB.
  EXPECT_EQ(RowOf(*list, "disk.img")->SubItems()[0], "5,000,000KB");
}

// --- failures ----------------------------------------------------------------

TEST_F(FileListTest, FolderThatIsGoneRaisesAndKeepsTheOldRows) {
  fs.AddFolder("C:\\DATA\\OLD");
  fs.AddFile("C:\\DATA\\OLD\\a.txt", 5);
  fs.SetCurrentDirectory("C:\\DATA\\OLD");
  auto list = ListedList();
  const Rows before = AllRows(*list);
  const auto labels = Labels();
  // Leaves the folder before it is removed. The check below that C:\DATA is still current then
  // shows that the failed listing did not move the process.
  fs.SetCurrentDirectory("C:\\DATA");
  ASSERT_TRUE(fs.RemoveFolder("C:\\DATA\\OLD"));
  // From here the log holds just what the failing call does.
  log.clear();

  try {
    list->SetMask("*.txt");
    // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.Message(), "File not found");
  }
  EXPECT_EQ(list->Mask(), "*.txt");  // the stored value stays
  // The folder is made current before the rows are cleared, so an error at that step leaves rows,
  // labels and counts of the last good listing in place.
  EXPECT_EQ(AllRows(*list), before);
  EXPECT_EQ(Labels(), labels);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA");
  EXPECT_TRUE(log.empty()) << log.front();  // no cursor, no held repaints, no change
}

TEST_F(FileListTest, DateTimeFailureStopsAtTheEntryAndKeepsWhatWasDone) {
  fs.AddFile("C:\\DATA\\a.txt", 100, kTime1997);
  // A date with month 0 cannot be encoded. The file stands between two good ones, to show what
  // happens before and after the failing entry.
  fs.AddFile("C:\\DATA\\b.txt", 200, /*month 0*/ 0);
  fs.AddFile("C:\\DATA\\c.txt", 400, kTime1997);
  // Starts without the date column, so this first listing does not touch the bad date and the
  // setup succeeds.
  auto list = ListedList(TFileType{ftNormal}, THeaderType{hdrSize});
  list->SetDisplaySizeasKB(false);
  log.clear();

  try {
    // Adds the date column, and the listing it sets off fails at b.txt.
    list->SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Invalid argument to date encode");
  }
  // The failing row keeps its caption, icon and the texts before the date.
  EXPECT_EQ(AllRows(*list),
            (Rows{{"a.txt", "          100", "Text Document", "1997/03/05  14:07:08", "-----A"},
                  {"b.txt", "          200", "Text Document"}}));
  EXPECT_EQ(RowOf(*list, "b.txt")->ImageIndex(), MemoryShell::kTextIcon);
  // A file is counted after its texts are complete, so b.txt has a row but is missing from the
  // count, and its 200 bytes from the total of 100. c.txt is not reached.
  EXPECT_EQ(list->FileCount(), 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "1", "100"}));
  // The search must be closed on the way out of the exception too.
  EXPECT_EQ(fs.OpenSearches(), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA");
  // Cursor restored, repaints resumed, labels shown; no change reported.
  EXPECT_LT(IndexOf("cursor:hourglass"), IndexOf("cursor:0"));
  EXPECT_LT(IndexOf("cursor:0"), IndexOf("list:UpdatesReleased"));
  EXPECT_LT(IndexOf("list:UpdatesReleased"), IndexOf("bytes:Repaint"));
  // Being the last entry of the log, it also proves that no change event followed.
  EXPECT_EQ(IndexOf("bytes:Repaint"), log.size() - 1);
}

// The stored time is converted just for the date column. Without hdrDateTime the bad value is not
// looked at, and the row, the counts and the change event come out as usual.
TEST_F(FileListTest, InvalidTimeWithoutTheDateColumnIsNoError) {
  fs.AddFile("C:\\DATA\\b.txt", 200, 0);
  auto list = ListedList(TFileType{ftNormal}, THeaderType{hdrSize, hdrAttr});
  list->SetMask("b.txt");
  EXPECT_EQ(AllRows(*list), (Rows{{"b.txt", "        1KB", "-----A"}}));
  EXPECT_EQ(CountOf("change:b.txt:0"), 1u);
}

TEST_F(FileListTest, SearchThatFailsAfterSomeEntriesEndsThatPatternQuietly) {
  fs.AddFile("C:\\DATA\\a.txt", 1);
  fs.AddFile("C:\\DATA\\b.txt", 2);
  fs.AddFile("C:\\DATA\\c.txt", 4);
  auto list = ListedList(TFileType{ftNormal});
  // Set after the first listing, so that it hits the one started by the Mask below.
  fs.FailSearchAfter("C:\\DATA", 2);
  list->SetMask("*.txt");
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"a.txt", "b.txt"}));
  // The failure is taken as the end of the search: the two files found stay and count, 1 + 2 = 3
  // bytes, and no exception leaves the setter.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "2", "3"}));
  EXPECT_EQ(CountOf("change:b.txt:0"), 1u);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

// Unlike a folder that is gone, which raises before anything is cleared, a search that cannot be
// opened is treated as one without results: the old rows go and the labels show zero.
TEST_F(FileListTest, SearchThatCannotStartAddsNothing) {
  fs.AddFile("C:\\DATA\\a.txt", 1);
  auto list = ListedList(TFileType{ftNormal});
  fs.DenySearch("C:\\DATA");
  list->SetMask("*.txt");
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "0", "0"}));
}

// --- a listing inside a listing ---------------------------------------------

TEST_F(FileListTest, FirstListingCreatesTheWindowAndLeavesOneListing) {
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\a.txt", 5);
  fs.AddFile("C:\\DATA\\b.txt", 7);
  auto list = MakeList();
  // The case depends on it: creating the window lists the folder by itself, so a listing that has
  // to create it first could otherwise leave two sets of rows.
  ASSERT_FALSE(list->HandleAllocated());
  fs.ResetCounters();

  list->SetFileType(TFileType{ftDirectory, ftNormal});  // lists, which needs the window

  EXPECT_TRUE(list->HandleAllocated());
  EXPECT_EQ(list->Columns().Count(), 4);
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{" .", " ..", " SUB", "a.txt", "b.txt"}));
  EXPECT_EQ(list->DirCount(), 3);
  EXPECT_EQ(list->FileCount(), 2);
  EXPECT_EQ(list->TotalSize(), 12.0f);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"3", "2", "12"}));
  // The log, the repaint count and the search count together show that one listing ran to its end,
  // not two with the same result.
  EXPECT_EQ(CountOf("change:b.txt:0"), 1u);
  EXPECT_EQ(CountOf("dirs:Repaint"), 1u);
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
}

// The other way in: nothing but the creation of the window sets off the listing. The dot folders
// are missing because the FileType the list has here admits files only.
TEST_F(FileListTest, WindowCreatedFirstListsOnceToo) {
  fs.AddFile("C:\\DATA\\a.txt", 5);
  auto list = MakeList();
  fs.ResetCounters();
  list->HandleNeeded();
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
  EXPECT_EQ(CountOf("change:a.txt:0"), 1u);
}

}  // namespace
}  // namespace dv::test
