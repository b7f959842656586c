// What a person expects of a file browser beyond the listing itself: the
// last column sort kept for the next folder (when asked for), the folder one
// came from in sight after going up, and type-ahead on names as they are.

#include <gtest/gtest.h>

#include "navigation_fixture.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/streaming/FormWriter.h"

namespace dv::test {
namespace {

class DesktopHabitsTest : public NavigationTest {};

TEST_F(DesktopHabitsTest, AKeptSortOrdersTheNextFolderByTheLastClickedColumn) {
  // Name order is BIG, MID, SMALL while size order is 9000, 90000, 900000, that is SMALL, MID,
  // BIG, so the captions alone tell which sort was applied.
  fs.AddFile("C:\\WINDOWS\\BIG.BIN", 900000);
  fs.AddFile("C:\\WINDOWS\\SMALL.BIN", 9000);
  fs.AddFile("C:\\WINDOWS\\MID.BIN", 90000);
  struct Case {
    bool keep;
    Strings expected;
  };
  for (const Case& c : {Case{false, {" .", " ..", "BIG.BIN", "MID.BIN", "SMALL.BIN"}},
                        Case{true, {"SMALL.BIN", "MID.BIN", "BIG.BIN", " .", " .."}}}) {
    list->ChangeDirectory("C:\\DATA");
    list->SetKeepSortOrder(c.keep);
    list->ClickColumn(1);  // Size, ascending
    // Read after the click, this flag holds the direction the next click on Size will take. The
    // listing below must leave it alone: applying a kept sort is not a click and must not use up a
    // turn.
    const bool next_size_click = list->SortAscending(1);
    changes.clear();
    list->ChangeDirectory("C:\\WINDOWS");
    EXPECT_EQ(Captions(), c.expected) << "kept: " << c.keep;
    EXPECT_EQ(list->SortAscending(1), next_size_click) << "the click turns stay as they were";
    // The listing's own notification still names the row it added last.
    EXPECT_EQ(changes, Strings{"MID.BIN"});
    // Back to the flags' own turn: the next click on Size sorts descending.
    list->SetKeepSortOrder(false);
    // The flag turns with each click, so this second one puts it back and the next case again
    // starts with an ascending click.
    list->ClickColumn(1);
  }
}

TEST_F(DesktopHabitsTest, AKeptDescendingNameSortSurvivesARefreshAndAMaskChange) {
  list->SetKeepSortOrder(true);
  list->ClickColumn(0);  // File Name, descending on its first click
  const Strings descending = Captions();
  // Stops here if the click did not sort descending, since the comparisons below would then prove
  // nothing about a kept order.
  ASSERT_EQ(descending.front(), "FILEB.DOC");
  list->Refresh();
  EXPECT_EQ(Captions(), descending);
  list->SetMask("*.TXT");
  // Still descending: the names differ first at '2' against '.', and '2' is the higher character,
  // so FILE2.TXT comes before FILE.TXT.
  EXPECT_EQ(Captions(), (Strings{"FILE2.TXT", "FILE.TXT"}));
}

TEST_F(DesktopHabitsTest, KeptSortIsOffUnlessSetAndStoredOnlyWhenOn) {
  EXPECT_FALSE(list->KeepSortOrder());
  list->SetName("FileListView1");
  EXPECT_EQ(WriteComponentText(*list).find("KeepSortOrder"), std::string::npos);
  list->SetKeepSortOrder(true);
  EXPECT_NE(WriteComponentText(*list).find("KeepSortOrder = True"), std::string::npos);
}

struct UpCase {
  // Becomes the suffix of the generated test's name, so it may hold no blanks or punctuation.
  const char* name;
  std::uint16_t key;
  TShiftState shift;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class GoingUp : public DesktopHabitsTest, public ::testing::WithParamInterface<UpCase> {};

TEST_P(GoingUp, LeavesTheFolderItCameFromSelectedFocusedAndInView) {
  LinkTree();
  tree->SetDirectory("C:\\DATA\\SUB");
  ASSERT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  // Enter acts on the focused row, so it needs the focus on the parent entry first; the other two
  // keys go up from wherever the focus is.
  if (GetParam().key == VK_RETURN) list->SetItemFocused(Row(" .."));
  front.ClearNotices();
  // A local copy, because UserKeyDown takes the key by reference and sets it to 0 once it has
  // handled it.
  std::uint16_t key = GetParam().key;
  list->UserKeyDown(key, GetParam().shift);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(list->CurrentDir(), "C:\\DATA");
  // Looked up after the key press, as this row belongs to the new listing of C:\DATA.
  TListItem* sub = Row(" SUB");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(list->ItemFocused(), sub);
  EXPECT_TRUE(sub->Selected());
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_EQ(Scrolled(), std::vector<const void*>{sub});
}

INSTANTIATE_TEST_SUITE_P(Keys, GoingUp,
                         ::testing::Values(UpCase{"Backspace", VK_BACK, 0},
                                           UpCase{"AltUp", VK_UP, ssAlt},
                                           UpCase{"EnterOnDotDot", VK_RETURN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopHabitsTest, AltUpWithoutATreeGoesUpInTheListAlone) {
  // LinkTree is not called here, so the list has to change folder and focus the row by itself.
  list->ChangeDirectory("C:\\DATA\\SUB");
  std::uint16_t key = VK_UP;
  list->UserKeyDown(key, ssAlt);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(list->ItemFocused(), Row(" SUB"));
}

TEST_F(DesktopHabitsTest, TypeAheadFindsANameAsItIsBlanksIncluded) {
  fs.AddFile("C:\\DATA\\ leading.txt", 1);
  fs.AddFolder("C:\\DATA\\alpha");
  list->UpdateFileList();
  const auto found = [this](const char* typed) {
    // FindTyped answers null when no row matches, which the lambda turns into a text that can be
    // compared.
    const TListItem* row = list->FindTyped(typed);
    return row != nullptr ? row->Caption() : std::string("(none)");
  };
  EXPECT_EQ(found(" lea"), " leading.txt");
  EXPECT_EQ(found("lea"), "(none)") << "a file's blank is part of its name";
  EXPECT_EQ(found("alp"), " alpha") << "a folder's caption counts without its own blank";
  EXPECT_EQ(found("file2"), "FILE2.TXT");
}

}  // namespace
}  // namespace dv::test
