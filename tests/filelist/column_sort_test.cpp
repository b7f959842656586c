// Sorting by a column header click: the direction each column starts with and
// keeps in turn, the columns that do not sort, the order of the report and
// the sort, and the compare routines that give the same orders.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "file_list_fixture.h"
#include "filelist/ColumnSort.h"
#include "platform/base/Exceptions.h"

namespace dv::test {
namespace {

using Names = std::vector<std::string>;

const THeaderType kAllFour{hdrSize, hdrType, hdrDateTime, hdrAttr};

class ColumnSortTest : public FileListTest {
 protected:
  ColumnSortTest() {
    fs.AddFolder("C:\\DATA\\SUB");
    fs.AddFile("C:\\DATA\\b.txt", 3000, kTime2001);
    fs.AddFile("C:\\DATA\\a.log", 20, kTime1989);
    fs.AddFile("C:\\DATA\\C.exe", 100000, kTime1997,
               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    fs.AddFile("C:\\DATA\\d", 20, kTime1997, FILE_ATTRIBUTE_READONLY);
    fs.AddFolder("C:\\DATA\\ALPHA");
  }
};

// Lists the folder again (the mask changes between two that find the same).
void Relist(TFileListView& list) { list.SetMask(list.Mask() == "*" ? "*.*" : "*"); }

const Names kCaptionOrder = {" .", " ..", " ALPHA", " SUB", "a.log", "b.txt", "C.exe", "d"};

TEST_F(ColumnSortTest, ListingStandsInCaptionOrder) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  EXPECT_EQ(Captions(*list), kCaptionOrder);
}

struct ClickCase {
  int column;
  Names first;   // after one click on a fresh listing
  Names second;  // after a second click
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << "column " << c.column; }
};

class ClickSorts : public ColumnSortTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSorts, FirstAndSecondClickOnAColumn) {
  const ClickCase& c = GetParam();
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  const bool first_ascending = list->SortAscending(c.column);

  list->ClickColumn(c.column);
  EXPECT_EQ(Captions(*list), c.first);
  EXPECT_EQ(list->SortAscending(c.column), !first_ascending);
  list->ClickColumn(c.column);
  EXPECT_EQ(Captions(*list), c.second);
  EXPECT_EQ(list->SortAscending(c.column), first_ascending);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ClickSorts,
    ::testing::Values(
        // File Name starts descending.
        ClickCase{
            0, {"d", "C.exe", "b.txt", "a.log", " SUB", " ALPHA", " ..", " ."}, kCaptionOrder},
        // Size: files from smallest to largest, then the folders; equal texts keep their order.
        ClickCase{1,
                  {"a.log", "d", "b.txt", "C.exe", " .", " ..", " ALPHA", " SUB"},
                  {" .", " ..", " ALPHA", " SUB", "C.exe", "b.txt", "a.log", "d"}},
        // Type: the folders' blank first, then the type names.
        ClickCase{2,
                  {" .", " ..", " ALPHA", " SUB", "C.exe", "d", "a.log", "b.txt"},
                  {"b.txt", "a.log", "d", "C.exe", " .", " ..", " ALPHA", " SUB"}},
        // Date/Time: the folders, then the oldest to the newest.
        ClickCase{3,
                  {" .", " ..", " ALPHA", " SUB", "a.log", "C.exe", "d", "b.txt"},
                  {"b.txt", "C.exe", "d", "a.log", " .", " ..", " ALPHA", " SUB"}}));

// The header shows where the rows stand: a listing by name, ascending; a
// click by its column in the direction it gave; a column that sorts nothing
// moves no indicator.
TEST_F(ColumnSortTest, TheSortIndicatorFollowsTheOrderOfTheRows) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  struct Step {
    std::function<void()> act;
    int column;
    bool descending;
  };
  const std::vector<Step> steps = {
      {[] {}, 0, false},
      {[&] { list->ClickColumn(0); }, 0, true},
      {[&] { list->ClickColumn(1); }, 1, false},
      {[&] { list->ClickColumn(1); }, 1, true},
      {[&] { list->ClickColumn(4); }, 1, true},
      {[&] { Relist(*list); }, 0, false},
      {[&] { list->ClickColumn(3); }, 3, false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].act();
    EXPECT_EQ(list->SortIndicatorColumn(), steps[i].column);
    EXPECT_EQ(list->SortIndicatorDescending(), steps[i].descending);
  }
}

TEST_F(ColumnSortTest, AttrAsFifthColumnSortsNothingButIsReported) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  std::vector<int> reported;
  list->OnColumnClick = [&](TObject*, TListColumn* column) { reported.push_back(column->Index()); };
  list->ClickColumn(4);
  list->ClickColumn(4);
  EXPECT_EQ(Captions(*list), kCaptionOrder);
  EXPECT_EQ(reported, (std::vector<int>{4, 4}));
  EXPECT_FALSE(list->SortAscending(0));
  EXPECT_TRUE(list->SortAscending(3));
}

TEST_F(ColumnSortTest, AttrAsFourthColumnSortsWithHyphensWeighingLess) {
  auto list =
      ListedList(TFileType{ftDirectory, ftNormal}, THeaderType{hdrSize, hdrDateTime, hdrAttr});
  list->ClickColumn(3);
  // " ", then "-----A" twice, "R-----", "R----A".
  EXPECT_EQ(Captions(*list),
            (Names{" .", " ..", " ALPHA", " SUB", "a.log", "b.txt", "d", "C.exe"}));
}

TEST_F(ColumnSortTest, WithFewerColumnsTheMissingOnesAreNoError) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, THeaderType{hdrSize});
  list->ClickColumn(1);
  EXPECT_EQ(Captions(*list),
            (Names{"a.log", "d", "b.txt", "C.exe", " .", " ..", " ALPHA", " SUB"}));
  list->ClickColumn(0);
  EXPECT_EQ(Captions(*list),
            (Names{"d", "C.exe", "b.txt", "a.log", " SUB", " ALPHA", " ..", " ."}));
  list->ClickColumn(2);  // no such column: nothing happens
  list->ClickColumn(3);
  EXPECT_TRUE(list->SortAscending(2));
  EXPECT_TRUE(list->SortAscending(3));
  EXPECT_EQ(Captions(*list),
            (Names{"d", "C.exe", "b.txt", "a.log", " SUB", " ALPHA", " ..", " ."}));
}

TEST_F(ColumnSortTest, HandlerRunsBeforeTheRowsAreSorted) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  Names seen;
  list->OnColumnClick = [&](TObject* sender, TListColumn*) {
    seen = Captions(*static_cast<TFileListView*>(sender));
  };
  list->ClickColumn(1);
  EXPECT_EQ(seen, kCaptionOrder);
  EXPECT_NE(Captions(*list), kCaptionOrder);
}

TEST_F(ColumnSortTest, ListingRestoresCaptionOrderAndLeavesTheFlags) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  list->ClickColumn(0);  // descending; the flag now asks for ascending
  Relist(*list);
  EXPECT_EQ(Captions(*list), kCaptionOrder);
  EXPECT_TRUE(list->SortAscending(0));
  list->ClickColumn(0);  // ascending: no visible change
  EXPECT_EQ(Captions(*list), kCaptionOrder);
  list->ClickColumn(0);
  EXPECT_EQ(Captions(*list).front(), "d");
}

TEST_F(ColumnSortTest, FlagsBelongToPositionsNotToColumns) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  list->ClickColumn(2);  // Type, ascending
  list->SetHeader(THeaderType{hdrSize, hdrDateTime, hdrAttr});
  list->ClickColumn(2);  // now Date/Time, and the flag of position 2 asks for descending
  EXPECT_EQ(Captions(*list),
            (Names{"b.txt", "C.exe", "d", "a.log", " .", " ..", " ALPHA", " SUB"}));
}

// The compare routines sort through CustomSort exactly as the clicks do.
struct RoutineCase {
  int column;
  bool ascending;
  friend void PrintTo(const RoutineCase& c, std::ostream* os) {
    *os << "column " << c.column << (c.ascending ? " ascending" : " descending");
  }
};

class CompareRoutines : public ColumnSortTest, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(CompareRoutines, GiveTheOrderOfTheClick) {
  const auto [column, ascending] = GetParam();
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  if (list->SortAscending(column) != ascending) {
    list->ClickColumn(column);
    Relist(*list);  // back to caption order, the flag turned
  }
  list->ClickColumn(column);
  const Names clicked = Captions(*list);

  Relist(*list);
  ASSERT_EQ(Captions(*list), kCaptionOrder);
  list->CustomSort(ColumnCompare(column, ascending), 0);
  EXPECT_EQ(Captions(*list), clicked);
}

INSTANTIATE_TEST_SUITE_P(All, CompareRoutines,
                         ::testing::Values(RoutineCase{0, true}, RoutineCase{0, false},
                                           RoutineCase{1, true}, RoutineCase{1, false},
                                           RoutineCase{2, true}, RoutineCase{2, false},
                                           RoutineCase{3, true}, RoutineCase{3, false}));

TEST_F(ColumnSortTest, RoutinesCompareByCompareStrAndNegateForDescending) {
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  TListItem* dir = RowOf(*list, " SUB");
  TListItem* file = RowOf(*list, "a.log");
  EXPECT_LT(CompareColumn0Ascending(dir, file, 0), 0);
  EXPECT_GT(CompareColumn0Descending(dir, file, 0), 0);
  EXPECT_GT(CompareColumn1Ascending(dir, file, 0), 0);  // "Directory" after a size
  EXPECT_LT(CompareColumn1Descending(dir, file, 0), 0);
  EXPECT_LT(CompareColumn2Ascending(dir, file, 0), 0);  // " " before a type name
  EXPECT_GT(CompareColumn2Descending(dir, file, 0), 0);
  EXPECT_LT(CompareColumn3Ascending(dir, file, 0), 0);
  EXPECT_GT(CompareColumn3Descending(dir, file, 0), 0);
  EXPECT_EQ(CompareColumn1Ascending(dir, RowOf(*list, " ALPHA"), 12345), 0);
}

TEST_F(ColumnSortTest, RowsLackingTheComparedTextDoNotStopTheSort) {
  // Rows of an earlier layout: no sub-items for files, then a header change
  // whose listing fails keeps them under five columns.
  fs.AddFolder("C:\\DATA\\GONE");
  fs.AddFile("C:\\DATA\\GONE\\x.txt", 5);
  fs.AddFile("C:\\DATA\\GONE\\w.txt", 6);
  fs.AddFolder("C:\\DATA\\GONE\\IN");
  fs.SetCurrentDirectory("C:\\DATA\\GONE");
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, THeaderType{});
  fs.SetCurrentDirectory("C:\\DATA");
  fs.RemoveFolder("C:\\DATA\\GONE");
  EXPECT_THROW(list->SetHeader(kAllFour), EInOutError);
  ASSERT_EQ(list->Columns().Count(), 5);
  ASSERT_EQ(RowOf(*list, "x.txt")->SubItems().Count(), 0);

  list->ClickColumn(1);  // files have no text: they count as empty, before "Directory"
  EXPECT_EQ(Captions(*list), (Names{"w.txt", "x.txt", " .", " ..", " IN"}));
  list->ClickColumn(3);
  EXPECT_EQ(Captions(*list), (Names{"w.txt", "x.txt", " .", " ..", " IN"}));
  EXPECT_NO_THROW(list->CustomSort(CompareColumn3Descending, 0));
  EXPECT_EQ(ColumnText(*RowOf(*list, "x.txt"), 3), "");
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// Many rows with many different texts (and some equal ones) in every column:
// the click gives the order of the compare routines, both ways.
class ManyRowsSort : public FileListTest, public ::testing::WithParamInterface<int> {};

TEST_P(ManyRowsSort, ClickGivesTheRoutinesOrder) {
  const int column = GetParam();
  std::uint32_t x = 7;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    const std::string name = "C:\\DATA\\" + std::string(1, static_cast<char>('a' + x % 26)) +
                             std::to_string(x % 1000) + (i % 3 == 0 ? ".txt" : "-B.dat");
    fs.AddFile(
        name, (x >> 8) % (i % 5 == 0 ? 7 : 5'000'000),
        PackDosTime({1980 + static_cast<int>(x % 40), 1 + static_cast<int>(x % 12), 1, 0, 0, 0}),
        (x & 1) != 0 ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_READONLY);
    if (i % 50 == 0) fs.AddFolder("C:\\DATA\\Dir" + std::to_string(i));
  }
  auto list = ListedList(TFileType{ftDirectory, ftNormal}, kAllFour);
  list->SetDisplaySizeasKB(false);
  for (int click = 0; click < 4; ++click) {
    // From the caption order, from this column's order, then from another's.
    if (click >= 2) list->ClickColumn((column + click - 1) % 4);
    const bool ascending = list->SortAscending(column);
    const Names before = Captions(*list);
    list->ClickColumn(column);
    const Names clicked = Captions(*list);
    // Back to the order before the click, then through the routine.
    std::map<std::string, int> position;
    for (std::size_t i = 0; i < before.size(); ++i) position[before[i]] = static_cast<int>(i);
    list->CustomSort([&](TListItem* a, TListItem* b,
                         std::intptr_t) { return position[a->Caption()] - position[b->Caption()]; },
                     0);
    ASSERT_EQ(Captions(*list), before);
    list->CustomSort(ColumnCompare(column, ascending), 0);
    EXPECT_EQ(Captions(*list), clicked) << "click " << click;
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, ManyRowsSort, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace dv::test
