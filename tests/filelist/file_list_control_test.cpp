// The file list control: its initial state, the columns built from Header,
// the refresh rule of the setters (also in design mode), window creation and
// destruction.

#include <gtest/gtest.h>

#include "file_list_fixture.h"
#include "platform/controls/ImgList.h"

namespace dv::test {
namespace {

// What a test compares of a column, copied out of the control so that a whole set can be checked
// with one equality.
struct Column {
  std::string caption;
  int width;
  TAlignment alignment;
  bool operator==(const Column&) const = default;
  // Found by GoogleTest through argument lookup; without it a failed comparison would print the
  // raw bytes of the struct.
  friend void PrintTo(const Column& c, std::ostream* os) {
    *os << '"' << c.caption << "\" " << c.width << " px, alignment "
        << static_cast<int>(c.alignment);
  }
};

std::vector<Column> ColumnsOf(const TCustomListView& list) {
  std::vector<Column> out;
  for (int i = 0; i < list.Columns().Count(); ++i) {
    const TListColumn* c = list.Column(i);
    out.push_back({c->Caption(), c->Width(), c->Alignment()});
  }
  return out;
}

const Column kName{"File Name", 85, taLeftJustify};
// The trailing blanks belong to the caption and are compared with it.
const Column kSize{"Size        ", 85, taRightJustify};
const Column kType{"Type", 120, taLeftJustify};
const Column kDate{"Date/Time", 120, taLeftJustify};
const Column kAttr{"Attr", 40, taCenter};

// --- construction ------------------------------------------------------------

TEST_F(FileListTest, ConstructionGivesTheInitialStateWithoutWindowColumnsOrRows) {
  // Gives a listing something to find, so that the empty rows and the zero search count below show
  // that none took place.
  fs.AddFile("C:\\DATA\\a.txt");
  fs.ResetCounters();
  TWinControl hidden(nullptr);  // a parent whose window is not made yet
  TFileListView& list = MakeComponent<TFileListView>(hidden);

  EXPECT_EQ(list.Parent(), &hidden);
  EXPECT_FALSE(list.HandleAllocated());
  EXPECT_EQ(list.Columns().Count(), 0);
  EXPECT_EQ(list.Items().Count(), 0);
  EXPECT_EQ(fs.FindFirstCalls(), 0u);

  EXPECT_EQ(list.FileType().Bits(), 64);
  // Size, Date/Time and Attr. Size and Attr make 9 together, as the last test in this file shows,
  // and Date/Time adds 4.
  EXPECT_EQ(list.Header().Bits(), 13);
  EXPECT_FALSE(list.ShowAtDesign());
  EXPECT_EQ(list.Mask(), "*.*");
  EXPECT_FALSE(list.MultiSelect());
  EXPECT_EQ(list.ViewStyle(), vsReport);
  EXPECT_TRUE(list.ReadOnly());
  EXPECT_EQ(list.SortType(), stText);
  EXPECT_TRUE(list.DisplaySizeasKB());
  EXPECT_TRUE(list.ShowColumnHeaders());
  EXPECT_EQ(list.CurrentDir(), "C:\\DATA");
  // The direction each column's next click will take: the first click on File Name sorts
  // descending, on the other columns ascending.
  EXPECT_EQ((std::vector<bool>{list.SortAscending(0), list.SortAscending(1), list.SortAscending(2),
                               list.SortAscending(3)}),
            (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(list.FileCount(), 0);
  EXPECT_EQ(list.DirCount(), 0);
  EXPECT_EQ(list.TotalSize(), 0.0f);
  EXPECT_EQ(list.CaptDirNum(), nullptr);
  EXPECT_EQ(list.FileEdit(), nullptr);
  EXPECT_EQ(list.DirectoryTree(), nullptr);
}

TEST_F(FileListTest, ConstructionInsideAShownParentListsAtOnce) {
  fs.AddFile("C:\\DATA\\a.txt", 4);
  TFileListView& list = MakeComponent<TFileListView>(form);  // the form has its window
  EXPECT_TRUE(list.HandleAllocated());
  EXPECT_EQ(ColumnsOf(list), (std::vector<Column>{kName, kSize, kDate, kAttr}));
  // The default file type brings no folder rows; \" .\" and \" ..\" appear once ftDirectory is
  // set.
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(list.CurrentDir(), "C:\\DATA");
  EXPECT_EQ(list.ViewStyle(), vsReport);
  EXPECT_NE(list.SmallImages(), nullptr);
}

TEST_F(FileListTest, ConstructionSharesTheShellsSystemImageLists) {
  auto list = MakeList();
  // One query for the large icons and one for the small, in that order; the two differ in
  // SHGFI_SMALLICON alone.
  ASSERT_EQ(shell.queries.size(), 2u);
  EXPECT_EQ(shell.queries[0].path, "");
  EXPECT_EQ(shell.queries[0].flags, SHGFI_SYSICONINDEX);
  EXPECT_EQ(shell.queries[1].path, "");
  EXPECT_EQ(shell.queries[1].flags, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);

  ASSERT_NE(list->LargeImages(), nullptr);
  ASSERT_NE(list->SmallImages(), nullptr);
  EXPECT_EQ(list->LargeImages()->Handle(), SYSTEM_LARGE_IMAGES);
  EXPECT_EQ(list->SmallImages()->Handle(), SYSTEM_SMALL_IMAGES);
  // Sharing keeps the handle alive when the TImageList is destroyed. These handles belong to the
  // system, so freeing them along with the list would take the icons away from their other users.
  EXPECT_TRUE(list->LargeImages()->ShareImages());
  EXPECT_TRUE(list->SmallImages()->ShareImages());
  EXPECT_EQ(list->LargeImages()->Owner(), list.get());
  EXPECT_EQ(list->SmallImages()->Owner(), list.get());
}

TEST_F(FileListTest, WithoutSystemImageListsTheListsStayEmpty) {
  shell.inner.SetNoImageLists(true);
  auto list = MakeList();
  ASSERT_NE(list->SmallImages(), nullptr);
  // The TImageList objects are still made, so code that uses them need not test for null; they
  // just hold no handle.
  EXPECT_EQ(list->LargeImages()->Handle(), 0u);
  EXPECT_EQ(list->SmallImages()->Handle(), 0u);
  EXPECT_FALSE(list->SmallImages()->ShareImages());
}

TEST_F(FileListTest, AnOwnerThatHoldsNoControlsGivesNoParent) {
  // A plain TComponent can own the list but is no window control, so there is nothing to take as a
  // parent.
  TComponent owner(nullptr);
  TFileListView& list = MakeComponent<TFileListView>(owner);
  EXPECT_EQ(list.Parent(), nullptr);
}

// --- the columns ---------------------------------------------------------------

struct HeaderColumns {
  THeaderType header;
  std::vector<Column> columns;
  friend void PrintTo(const HeaderColumns& c, std::ostream* os) {
    *os << "Header " << static_cast<int>(c.header.Bits());
  }
};

class ColumnsFromHeader : public FileListTest,
                          public ::testing::WithParamInterface<HeaderColumns> {};

// File Name is there even for an empty set. The other columns follow a fixed order, not the order
// in which the members were written: {hdrAttr, hdrType} still gives Type before Attr.
TEST_P(ColumnsFromHeader, OneColumnPerMemberInTheirOrder) {
  auto list = MakeList();
  list->SetHeader(GetParam().header);
  EXPECT_EQ(ColumnsOf(*list), GetParam().columns);
  EXPECT_EQ(list->Header(), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ColumnsFromHeader,
    ::testing::Values(HeaderColumns{THeaderType{}, {kName}},
                      HeaderColumns{THeaderType{hdrSize, hdrDateTime, hdrAttr},
                                    {kName, kSize, kDate, kAttr}},
                      HeaderColumns{THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr},
                                    {kName, kSize, kType, kDate, kAttr}},
                      HeaderColumns{THeaderType{hdrAttr, hdrType}, {kName, kType, kAttr}}));

TEST_F(FileListTest, HeaderWrittenWithItsValueRebuildsAndRelists) {
  fs.AddFile("C:\\DATA\\a.txt");
  auto list = ListedList();
  list->Column(0)->SetWidth(300);  // as a person dragging the divider
  log.clear();
  // This setter does not compare with the old value. Writing the same set is enough to drop the
  // dragged width of 300 and list again.
  list->SetHeader(list->Header());
  EXPECT_EQ(list->Column(0)->Width(), 85);
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
  // The five columns are announced together: one notice per column would make six with the
  // clearing.
  EXPECT_EQ(CountOf("list:ColumnsChanged"), 2u);  // cleared, then the new set at once
}

TEST_F(FileListTest, WindowRecreationRebuildsTheColumnsAndRelists) {
  fs.AddFile("C:\\DATA\\a.txt");
  auto list = ListedList();
  list->Column(1)->SetWidth(10);
  // Added after the first listing, so its row below can only come from a new one.
  fs.AddFile("C:\\DATA\\b.txt");

  list->SetViewStyle(vsList);  // a style change re-creates the window

  EXPECT_EQ(list->Column(1)->Width(), 85);
  // Still five, so the old columns were removed before the new ones were built.
  EXPECT_EQ(ColumnsOf(*list).size(), 5u);
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{" .", " ..", "a.txt", "b.txt"}));
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
  // IndexOf gives log.size() for a line that is not there, so this also fails if the old window
  // was never destroyed.
  EXPECT_LT(IndexOf("list:Destroyed"), IndexOf("list:Created"));
}

// --- the setters' refresh rule -------------------------------------------------

TEST_F(FileListTest, SettersRefreshOnlyOnAChange) {
  fs.AddFile("C:\\DATA\\a.txt");
  auto list = ListedList();
  // ListedList has reset the counter, and it is not reset again below, so the expected numbers add
  // up from one setter to the next.
  const auto listings = [&] { return fs.FindFirstCalls(); };

  // These four write the values the list already has: the mask, the KB display and ShowAtDesign
  // from construction, the file type from ListedList.
  list->SetMask("*.*");
  list->SetFileType(list->FileType());
  list->SetDisplaySizeasKB(true);
  list->SetShowAtDesign(false);
  EXPECT_EQ(listings(), 0u);

  list->SetMask("*.TXT");  // letter case counts
  EXPECT_EQ(list->Mask(), "*.TXT");
  EXPECT_EQ(listings(), 1u);
  list->SetFileType(TFileType{ftNormal});
  EXPECT_EQ(listings(), 2u);
  list->SetDisplaySizeasKB(false);
  EXPECT_EQ(listings(), 3u);
  // The exception to the rule: Header lists again even for an unchanged value.
  list->SetHeader(list->Header());
  EXPECT_EQ(listings(), 4u);
}

TEST_F(FileListTest, ShowAtDesignAtRunTimeDeletesTheRowsAndRelists) {
  fs.AddFile("C:\\DATA\\a.txt");
  // With normal files alone there is a single row, a.txt, which makes the expected number of
  // deletions exactly 1.
  auto list = ListedList(TFileType{ftNormal});
  int deleted = 0;
  list->OnDeletion = [&](TObject*, TListItem*) { ++deleted; };
  list->SetShowAtDesign(true);
  EXPECT_EQ(deleted, 1);  // by the setter; the listing finds no rows left
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
}

TEST_F(FileListTest, InDesignModeOnlyShowAtDesignLetsItList) {
  fs.AddFile("C:\\DATA\\a.txt");
  auto list = MakeList();
  // Set before the properties are written, because outside design mode those setters would list.
  list->SetDesigning(true);
  fs.ResetCounters();

  list->SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
  list->SetMask("*.txt");
  list->SetFileType(TFileType{ftDirectory, ftNormal});
  list->SetDisplaySizeasKB(false);
  list->HandleNeeded();
  EXPECT_EQ(list->Columns().Count(), 5);  // the columns are built
  EXPECT_EQ(list->Items().Count(), 0);    // but nothing is listed
  EXPECT_EQ(fs.FindFirstCalls(), 0u);
  // The setters still store their values in design mode; just the listing is held back.
  EXPECT_EQ(list->Mask(), "*.txt");
  EXPECT_FALSE(list->DisplaySizeasKB());

  list->SetShowAtDesign(true);
  EXPECT_EQ(Captions(*list), (std::vector<std::string>{"a.txt"}));
  list->SetShowAtDesign(false);
  EXPECT_EQ(list->Items().Count(), 0);
  // Still 1 from switching it on: switching it off clears the rows without searching the folder.
  EXPECT_EQ(fs.FindFirstCalls(), 1u);
}

TEST_F(FileListTest, LabelsChangeOnlyAtTheNextListing) {
  fs.AddFile("C:\\DATA\\a.txt", 3);
  auto list = ListedList();
  TLabel other(nullptr);
  other.SetCaption("untouched");
  list->SetCaptFileNum(&other);
  // Linking a label writes nothing to it. The count arrives with the listing that the mask change
  // sets off.
  EXPECT_EQ(other.Caption(), "untouched");
  list->SetMask("*.txt");
  EXPECT_EQ(other.Caption(), "1");
}

TEST_F(FileListTest, LabelDestroyedWhileLinkedIsNotUsed) {
  fs.AddFile("C:\\DATA\\a.txt", 3);
  auto list = ListedList();
  {
    TLabel short_lived(nullptr);
    list->SetCaptFileSize(&short_lived);
  }
  // The link is cleared when the label goes, so the listing below finds null there and not a
  // dangling pointer.
  EXPECT_EQ(list->CaptFileSize(), nullptr);
  list->SetMask("*.txt");  // would write to the destroyed label
  // Shows that the listing did run and reached its labels; otherwise the test would pass without
  // having tried anything.
  EXPECT_EQ(files.Caption(), "1");
}

TEST_F(FileListTest, MaskIsStoredOnlyWhenNotTheDefault) {
  auto list = MakeList();
  EXPECT_FALSE(list->MaskStored());
  // Keeps the mask changes below from listing; whether the mask is stored does not depend on rows.
  list->SetDesigning(true);
  list->SetMask("*.TXT");
  EXPECT_TRUE(list->MaskStored());
  list->SetMask("*.*");
  EXPECT_FALSE(list->MaskStored());
  list->SetMask("");
  EXPECT_TRUE(list->MaskStored());
}

// --- destruction ---------------------------------------------------------------

TEST_F(FileListTest, DestructionFreesTheImageListsButNotTheShellsImages) {
  auto list = MakeList();
  list->HandleNeeded();
  // Both pointers are taken now because the list can no longer be asked for them after reset. From
  // then on they serve as addresses to compare and must not be dereferenced.
  TImageList* small = list->SmallImages();
  TImageList* large = list->LargeImages();
  std::vector<std::string> gone;
  struct Watcher final : TComponent {
    Watcher(std::vector<std::string>& g, TImageList* s) : TComponent(nullptr), gone(g), small(s) {}
    void Notification(TComponent* c, TOperation op) override {
      // Compares the address alone, since the component is already being destroyed. It registers
      // with just two components, so whatever is not the small list is the large one.
      if (op == TOperation::opRemove) gone.push_back(c == small ? "small" : "large");
    }
    std::vector<std::string>& gone;
    TImageList* small;
  } watcher(gone, small);
  small->FreeNotification(&watcher);
  large->FreeNotification(&watcher);

  // Counts taken before the destruction, so that handles destroyed earlier in the same run do not
  // matter.
  const int destroyed_small = DestroyedImageLists(SYSTEM_SMALL_IMAGES);
  const int destroyed_large = DestroyedImageLists(SYSTEM_LARGE_IMAGES);

  list.reset();

  // Both TImageList objects are freed with their owner, the small one first.
  EXPECT_EQ(gone, (std::vector<std::string>{"small", "large"}));
  EXPECT_EQ(DestroyedImageLists(SYSTEM_SMALL_IMAGES), destroyed_small);
  EXPECT_EQ(DestroyedImageLists(SYSTEM_LARGE_IMAGES), destroyed_large);
}

TEST(HeaderTypeTest, MembersComeAndGoOneByOne) {
  THeaderType header{hdrSize, hdrDateTime, hdrAttr};
  header.Exclude(hdrDateTime).Include(hdrType);
  EXPECT_EQ(header, (THeaderType{hdrSize, hdrType, hdrAttr}));
  // With Type the set is 11 and without it 9, so Type is worth 2.
  EXPECT_EQ(header.Bits(), 11);
  // Taking out a member that is no longer there changes nothing; were the bit toggled, the second
  // call would bring it back.
  header.Exclude(hdrType).Exclude(hdrType);
  EXPECT_EQ(header.Bits(), 9);
  EXPECT_TRUE(header.Exclude(hdrSize).Exclude(hdrAttr).Empty());
}

}  // namespace
}  // namespace dv::test
