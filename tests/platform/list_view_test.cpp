// The list view's rows, selection, focus, search by caption, events and window.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "list_view_support.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/text/Locale.h"

namespace dv::test {
namespace {

using WC = WindowChange;

// --- rows --------------------------------------------------------------------

TEST_F(ListViewTest, ItemOutOfRangeRaisesListError) {
  AddRow(list, "a");
  AddRow(list, "b");
  // Two rows make 0 and 1 the valid indexes, so -1 and 2 are the nearest misses on either side.
  // FAIL() returns from the test, so it is reached only when Item() let the bad index through; its
  // message then names that index.
  for (int bad : {-1, 2}) {
    try {
      list.Items().Item(bad);
      FAIL() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  // An index equal to Count() is refused as well, and the refused call must leave both rows in
  // place.
  EXPECT_THROW(list.Items().Delete(2), EListError);
  EXPECT_EQ(list.Items().Count(), 2);
}

TEST_F(ListViewTest, DeleteRenumbersAndForgetsSelectionAndFocus) {
  TListItem* a = AddRow(list, "a");
  TListItem* b = AddRow(list, "b");
  TListItem* c = AddRow(list, "c");
  b->SetSelected(true);
  b->SetFocused(true);
  std::vector<std::string> deleted;
  // The count is written into each entry to pin down when the report comes. With three rows,
  // deleting b reports "b 2", not "b 3"; deleting c afterwards, by then at index 1, reports "c 1".
  list.OnDeletion = [&](TObject*, TListItem* row) {
    // The row has already left the list.
    deleted.push_back(row->Caption() + " " + std::to_string(list.Items().Count()));
  };
  list.Items().Delete(1);
  EXPECT_EQ(deleted, std::vector<std::string>{"b 2"});
  // Pointers to the remaining rows stay usable across a deletion and only their indexes move: a
  // keeps 0 while c goes from 2 to 1. The pointer b is not used again, as its row is gone.
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(c->Index(), 1);
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_EQ(list.Selected(), nullptr);
  EXPECT_EQ(list.ItemFocused(), nullptr);
  c->Delete();
  EXPECT_EQ(Captions(list), std::vector<std::string>{"a"});
  EXPECT_EQ(deleted, (std::vector<std::string>{"b 2", "c 1"}));
}

TEST_F(ListViewTest, ClearRemovesEveryRowAndReportsEach) {
  // A few rows, and enough that they are freed off the user's thread.
  for (const int count : {3, 200000}) {
    SCOPED_TRACE(count);
    // Multi-select is off by default, so of the three rows selected in turn only row 2 is still
    // selected when the list is cleared. That leaves one selected row and one focused row for
    // Clear() to forget.
    for (int i = 0; i < count; ++i) AddRow(list, std::to_string(i))->SetSelected(i < 3);
    list.Items().Item(0)->SetFocused(true);
    int deletions = 0;
    // One flag gathers the result for all the reports, so a failure shows as a single failed check
    // after the clear and not as up to 200000 of them.
    bool in_order = true;
    list.OnDeletion = [&](TObject*, TListItem* row) {
      // Every row has left the list before the first is reported.
      in_order = in_order && row->Index() == -1 && row->Caption() == std::to_string(deletions) &&
                 list.Items().Count() == 0;
      // Raised after the comparison, so that during a report it holds the number of rows reported
      // before. As row i was captioned with i, the first report must bring "0", the second "1",
      // and so on.
      ++deletions;
    };
    list.Items().Clear();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(deletions, count);
    EXPECT_TRUE(in_order);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(list.ItemFocused(), nullptr);
    // Clearing an empty list reports nothing, so the number of deletions stays at count.
    list.Items().Clear();
    EXPECT_EQ(deletions, count);
    // The handler refers to variables that end with this pass of the loop, so it is taken off
    // before they go.
    list.OnDeletion = nullptr;
  }
}

TEST_F(ListViewTest, DestructionReportsNoDeletions) {
  int deletions = 0;
  {
    // The inner scope ends the list view before the counter is read. Other tests lean on this
    // rule: their handlers refer to locals of the test body, which are gone by the time the
    // fixture destroys its list.
    TestListView doomed(nullptr);
    AddRow(doomed, "a");
    doomed.OnDeletion = [&](TObject*, TListItem*) { ++deletions; };
  }
  EXPECT_EQ(deletions, 0);
}

TEST_F(ListViewTest, OnInsertRunsForEachAddedRow) {
  std::vector<TListItem*> inserted;
  // The handler gets the same pointer that Add() returns, and gets the rows in the order they were
  // added.
  list.OnInsert = [&](TObject* sender, TListItem* row) {
    EXPECT_EQ(sender, &list);
    inserted.push_back(row);
  };
  TListItem* a = list.Items().Add();
  TListItem* b = list.Items().Add();
  EXPECT_EQ(inserted, (std::vector<TListItem*>{a, b}));
}

TEST_F(ListViewTest, SubItemsHoldTheirTexts) {
  TListItem* row = list.Items().Add();
  TSubItems& subs = row->SubItems();
  const std::string long_text(300, 'x');  // a length that takes two bytes to store
  EXPECT_EQ(subs.Add("Directory"), 0);
  EXPECT_EQ(subs.Add(""), 1);
  EXPECT_EQ(subs.Add(long_text), 2);
  // The text comes from the very row it is added to, so Add() has to cope with an argument that
  // may lie in the storage it is changing. Later checks of subs[3] show that the copy does not
  // follow its source.
  subs.Add(subs[0]);  // a text of its own
  ASSERT_EQ(subs.Count(), 4);
  EXPECT_EQ(subs[0], "Directory");
  EXPECT_EQ(subs.Strings(1), "");
  EXPECT_EQ(subs[2], long_text);
  EXPECT_EQ(subs[3], "Directory");
  // One text grows from nothing and its neighbour shrinks from 300 characters. The text after them
  // must read the same although its place in the row may shift both ways.
  subs.SetStrings(1, "filled");
  subs.SetStrings(2, "short");
  EXPECT_EQ(subs[1], "filled");
  EXPECT_EQ(subs[2], "short");
  EXPECT_EQ(subs[3], "Directory");
  // The texts behind a deleted one move up: of four, three are left, "filled" goes from 1 to 0,
  // and index 3, valid a moment ago, now raises.
  subs.Delete(0);
  EXPECT_EQ(subs.Count(), 3);
  EXPECT_EQ(subs[0], "filled");
  EXPECT_THROW(subs[3], EListError);
  EXPECT_THROW(subs.SetStrings(-1, "x"), EListError);
  subs.Clear();
  EXPECT_EQ(subs.Count(), 0);
  EXPECT_THROW(subs.Strings(0), EListError);
}

// All texts of a row in one walk are the texts read one by one, whatever
// their lengths (one or two bytes to store) and however the row was changed.
TEST_F(ListViewTest, TextViewsAreTheCaptionAndEverySubItemInOrder) {
  // The views returned here borrow the row's own bytes, so the result has to be compared before
  // the row is changed again.
  const auto one_by_one = [](const TListItem& row) {
    std::vector<std::string_view> texts{row.CaptionView()};
    for (int i = 0; i < row.SubItems().Count(); ++i) texts.push_back(row.SubItems().StringView(i));
    return texts;
  };
  const std::string long_text(300, 'z');
  std::vector<std::string_view> views{"left over"};  // cleared first
  TListItem* row = list.Items().Add();
  row->TextViews(views);
  // The caption always takes the first place, even when it is empty. A row without texts therefore
  // gives one empty view and not an empty vector, and sub-item i is found at i + 1.
  EXPECT_EQ(views, (std::vector<std::string_view>{""}));  // a row without texts

  row->SubItems().Add("");
  row->SubItems().Add(long_text);
  row->TextViews(views);
  EXPECT_EQ(views, (std::vector<std::string_view>{"", "", long_text}));

  // From here the views read earlier may point at bytes that have moved. They are not looked at
  // again until TextViews() has filled the vector anew.
  row->SetCaption(long_text + "!");
  row->SubItems().Add("Directory");
  row->SubItems().Delete(0);
  row->TextViews(views);
  EXPECT_EQ(views, one_by_one(*row));
  // Comparing with literal texts as well guards against both ways of reading being wrong alike.
  // The sub-items were "", the long text and "Directory"; deleting the first leaves the other two
  // behind the new caption.
  EXPECT_EQ(views, (std::vector<std::string_view>{long_text + "!", long_text, "Directory"}));

  row->SubItems().Clear();
  row->SetCaption("");
  row->TextViews(views);
  EXPECT_EQ(views, (std::vector<std::string_view>{""}));
}

// What a caller keeps of a row's texts stays as it was read, whatever
// happens to the row afterwards; only the views the loops use follow it.
TEST_F(ListViewTest, TextsReadFromARowOutliveItsChanges) {
  TListItem* row = AddRow(list, "first name");
  row->SubItems().Add("a sub-item");
  // With auto the test keeps exactly the type that Caption() and the sub-item operator return,
  // without a conversion to std::string that would make a copy by itself and hide a result that
  // still points into the row.
  const auto caption = row->Caption();
  const auto sub = row->SubItems()[0];
  const std::string long_text(300, 'y');  // a new piece, the old one reused
  row->SetCaption(long_text);
  row->SubItems().SetStrings(0, long_text);
  // Going from a short text to a long one and back to a short one gives the row reason to move its
  // texts and reuse the old room, which would show in a result that was still tied to it.
  row->SetCaption("x");
  row->SubItems().SetStrings(0, "x");
  EXPECT_EQ(caption, "first name");
  EXPECT_EQ(sub, "a sub-item");
  // After this the row itself is gone, so only the two kept texts may be read and not the pointer.
  row->Delete();
  EXPECT_EQ(caption, "first name");
  EXPECT_EQ(sub, "a sub-item");

  // A view of the row's own bytes given back to it.
  TListItem* other = AddRow(list, "own");
  // Each call below passes a view into the storage that the same call changes. The text must be
  // taken over before anything is moved or overwritten; done the other way round, the view would
  // read bytes already replaced. "text" travels from sub-item 0 to sub-item 1, on to the caption,
  // and back to sub-item 0.
  other->SubItems().Add("text");
  other->SubItems().Add(other->SubItems().StringView(0));
  other->SetCaption(other->SubItems().StringView(1));
  other->SubItems().SetStrings(0, other->CaptionView());
  EXPECT_EQ(other->CaptionView(), "text");
  EXPECT_EQ(other->SubItems().StringView(0), "text");
  EXPECT_EQ(other->SubItems().StringView(1), "text");
}

// A sort by a text that is a copy would read texts already gone; it does
// not compile, while the views do.
template <class Text>
concept SortsBy = requires(TCustomListView& list, Text text) {
  // The concept turns false only when the declaration of SortBy() rejects the key function, by its
  // constraints or its types. A check placed inside the function's body would not be seen here,
  // and the two negative assertions below would then fail.
  list.SortBy(text, false);
};
constexpr auto kByCaption = [](const TListItem& row) { return row.Caption(); };
constexpr auto kBySubItem = [](const TListItem& row) { return row.SubItems().Strings(0); };
constexpr auto kByCaptionView = [](const TListItem& row) { return row.CaptionView(); };
constexpr auto kBySubItemView = [](const TListItem& row) { return row.SubItems().StringView(0); };
static_assert(!SortsBy<decltype(kByCaption)>);
static_assert(!SortsBy<decltype(kBySubItem)>);
static_assert(SortsBy<decltype(kByCaptionView)>);
static_assert(SortsBy<decltype(kBySubItemView)>);

// The caption and the sub-items are kept together: each change of one leaves
// the other as it was, whatever the lengths (also the caption's own text).
TEST_F(ListViewTest, CaptionAndSubItemsChangeApart) {
  const std::string long_text(600, 'y');
  // What one step does to the row, and the caption and sub-items the row must have afterwards.
  struct Step {
    const char* what;
    std::function<void(TListItem&)> change;
    std::string caption;
    std::vector<std::string> subs;
  };
  // The steps run in order on one row, so each expected state builds on the steps before it, and a
  // step added or moved changes what later ones must expect. For instance, the caption is "s0"
  // only since it was copied from the first sub-item, and taking its part from position 1 then
  // leaves "0".
  const Step steps[] = {
      {"a new row", [](TListItem&) {}, "", {}},
      {"a sub-item before any caption", [](TListItem& r) { r.SubItems().Add("s0"); }, "", {"s0"}},
      {"a caption", [](TListItem& r) { r.SetCaption("name"); }, "name", {"s0"}},
      {"a long caption", [&](TListItem& r) { r.SetCaption(long_text); }, long_text, {"s0"}},
      {"a long sub-item",
       [&](TListItem& r) { r.SubItems().Add(long_text); },
       long_text,
       {"s0", long_text}},
      {"the caption from a sub-item",
       [](TListItem& r) { r.SetCaption(r.SubItems()[0]); },
       "s0",
       {"s0", long_text}},
      {"a sub-item from the caption",
       [](TListItem& r) { r.SubItems().SetStrings(1, r.Caption()); },
       "s0",
       {"s0", "s0"}},
      {"the caption from a part of itself",
       [](TListItem& r) { r.SetCaption(r.Caption().substr(1)); },
       "0",
       {"s0", "s0"}},
      {"the sub-items cleared", [](TListItem& r) { r.SubItems().Clear(); }, "0", {}},
      {"an empty caption", [](TListItem& r) { r.SetCaption(""); }, "", {}},
      {"a sub-item again", [](TListItem& r) { r.SubItems().Add(""); }, "", {""}},
      {"it deleted", [](TListItem& r) { r.SubItems().Delete(0); }, "", {}},
  };
  TListItem* row = AddRow(list, "before");
  // A second row that no step touches: it is read after each step to show that storing texts for
  // one row does not disturb another.
  TListItem* other = AddRow(list, "other", {"o1", "o2"});
  // The row starts with a caption that was set and emptied again, which must read the same as one
  // never set.
  row->SetCaption("");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*row);
    EXPECT_EQ(row->Caption(), step.caption);
    // The text has to end in a zero byte right after its size() characters, also when it is empty,
    // for callers that take it through c_str().
    EXPECT_EQ(row->Caption().c_str()[row->Caption().size()], '\0');
    std::vector<std::string> subs;
    for (int i = 0; i < row->SubItems().Count(); ++i) subs.emplace_back(row->SubItems()[i]);
    EXPECT_EQ(subs, step.subs);
    EXPECT_EQ(other->Caption(), "other");
    EXPECT_EQ(other->SubItems().Count(), 2);
    EXPECT_EQ(other->SubItems()[1], "o2");
  }
}

// A caption reads as a text wherever a string was taken.
TEST_F(ListViewTest, ACaptionServesAsAString) {
  TListItem* row = AddRow(list, "name.txt");
  // A null row that is never dereferenced. It serves the conditional expression below, where the
  // caption and a string literal must have a common type for the line to compile at all.
  const TListItem* none = nullptr;
  const std::string copy = row->Caption();
  // The reference has to be bound to a text of its own, whose life it extends, and not to
  // something inside the row: it must still read "name.txt" after the caption is changed further
  // down.
  const std::string& bound = row->Caption();
  std::vector<std::string> texts;
  texts.push_back(row->Caption());
  texts.push_back(row->Caption() + "/" + row->Caption());
  texts.push_back("[" + row->Caption() + ']');
  texts.push_back(std::string("in ") + row->Caption());
  texts.push_back(none != nullptr ? none->Caption() : "(none)");
  texts.push_back(row != nullptr ? row->Caption() : std::string("(none)"));
  std::set<std::string> names{row->Caption()};
  // "name." takes the positions 0 to 4, so the part from 5 is "txt".
  const std::string part = row->Caption().substr(5);
  std::string assigned;
  assigned = row->Caption();
  // Changed only after all the copies were taken, so the checks below also prove that none of them
  // follows the row.
  row->SetCaption("other");
  EXPECT_EQ(part, "txt");
  EXPECT_EQ(assigned, "name.txt");
  EXPECT_EQ(copy, "name.txt");
  EXPECT_EQ(bound, "name.txt");
  EXPECT_EQ(texts, (std::vector<std::string>{"name.txt", "name.txt/name.txt", "[name.txt]",
                                             "in name.txt", "(none)", "name.txt"}));
  EXPECT_TRUE(names.contains("name.txt"));
  EXPECT_EQ(std::string(row->Caption().c_str()), "other");
  EXPECT_TRUE(row->Caption() == std::string("other"));
  EXPECT_TRUE(row->Caption() != list.Items().Add()->Caption());
  EXPECT_LT(row->Caption().compare("p"), 0);
}

// A row whose deletion is being reported is alive for the handler, which may
// change it, clear the whole list, or delete other rows.
TEST_F(ListViewTest, DeletionHandlersMayChangeTheRowsAndTheList) {
  // The expected order comes from reports nested in one another. Deleting r2 reports it first,
  // with five rows left. Its handler clears those, and r0 is reported next. That handler adds
  // "new", by then the only row in the list, and deletes it, so "new" is reported before the clear
  // goes on with r1, r3, r4 and r5.
  for (int i = 0; i < 6; ++i) AddRow(list, "r" + std::to_string(i), {"sub"});
  std::vector<std::string> seen;
  int clears = 0;
  list.OnDeletion = [&](TObject*, TListItem* row) {
    row->SetCaption(row->Caption() + " gone");
    row->SubItems().Add(std::string(700, 'z'));
    // Each row had one sub-item and the handler has just added another, hence the 2 in each entry.
    seen.push_back(row->Caption() + " " + std::to_string(row->SubItems().Count()));
    // The number of reports so far picks the action, so the clear and the extra deletion happen
    // once each and the nesting comes to an end.
    if (seen.size() == 1) {
      ++clears;
      list.Items().Clear();  // from within a single deletion
    } else if (seen.size() == 2) {
      AddRow(list, "new", {"n"});
      list.Items().Item(0)->Delete();  // within the clear's reports
    }
  };
  list.Items().Delete(2);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"r2 gone 2", "r0 gone 2", "new gone 2", "r1 gone 2",
                                            "r3 gone 2", "r4 gone 2", "r5 gone 2"}));
  EXPECT_EQ(list.Items().Count(), 0);
  list.OnDeletion = nullptr;
  // Rows freed one by one make room for new ones.
  for (int round = 0; round < 3; ++round) {
    // Rows left by earlier rounds stand in front, 1000 for each round, so the new ones start at 0,
    // 1000 and 2000.
    const int base = list.Items().Count();
    for (int i = 0; i < 2000; ++i) AddRow(list, std::to_string(i), {std::string(i % 90, 'q')});
    // Deleting the odd offsets from the highest down keeps the lower ones valid, since a deletion
    // moves only the rows behind it. Of each 2000 rows the 1000 even ones stay.
    for (int i = 1999; i >= 0; i -= 2) list.Items().Delete(base + i);
  }
  ASSERT_EQ(list.Items().Count(), 3000);
  for (int i = 0; i < list.Items().Count(); ++i) {
    // Finds the number a row was made with. Row 1501, for example, is the 502nd survivor of the
    // second round: 501 * 2 gives the caption "1002", and 1002 % 90 gives a sub-item of 12
    // characters.
    const int made = (i % 1000) * 2;
    ASSERT_EQ(list.Items()[i]->Caption(), std::to_string(made)) << i;
    ASSERT_EQ(list.Items()[i]->SubItems()[0], std::string(made % 90, 'q')) << i;
  }
}

TEST_F(ListViewTest, RowSettingsAreKept) {
  TListItem* row = list.Items().Add();
  EXPECT_EQ(row->ImageIndex(), -1);
  EXPECT_EQ(row->Data(), nullptr);
  int tag = 0;
  row->SetImageIndex(4);
  row->SetData(&tag);
  EXPECT_EQ(row->ImageIndex(), 4);
  EXPECT_EQ(row->Data(), &tag);
  EXPECT_EQ(row->ListView(), &list);
  // Compared by address, so Items() must hand out the one collection that belongs to the list and
  // not a copy.
  EXPECT_EQ(row->Owner(), &list.Items());
}

// --- the search by caption -------------------------------------------------------

struct FindCase {
  // The display index the search starts from. It may lie outside the rows: with six rows the cases
  // also use -1 and 6.
  int start;
  std::string value;
  // partial accepts a caption that begins with the value, while without it the whole caption must
  // match. inclusive lets the start row itself match. wrap carries the search on from the top once
  // the last row is passed.
  bool partial, inclusive, wrap;
  int expected;  // display index, -1 for none
};
// GoogleTest finds this by the argument's type when it prints a parameter, so it has to stay in
// the same namespace as FindCase.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << "from " << c.start << " '" << c.value << "'" << (c.partial ? " partial" : "")
      << (c.inclusive ? " inclusive" : "") << (c.wrap ? " wrap" : "");
}

class FindCaptionTest : public ListViewTest, public ::testing::WithParamInterface<FindCase> {
 protected:
  // Gives the rows the indexes that the cases count on: " dir" 0, "Readme.txt" 1, "alpha" 2,
  // "README" 3, "alphabet" 4, "beta" 5. A row added or moved here changes the expected results.
  void SetUp() override {
    // No sort mode: the display order is the order added.
    for (const char* name : {" dir", "Readme.txt", "alpha", "README", "alphabet", "beta"})
      AddRow(list, name);
  }
};

TEST_P(FindCaptionTest, FindsTheFirstMatchInDisplayOrder) {
  const FindCase& c = GetParam();
  TListItem* found = list.FindCaption(c.start, c.value, c.partial, c.inclusive, c.wrap);
  EXPECT_EQ(found == nullptr ? -1 : found->Index(), c.expected);
}

// Starting after row 4, "alpha" fails to match row 5; without wrap that ends the search, and with
// it the search goes on at the top and finds row 2. As a whole caption "readme" passes over
// "Readme.txt" at 1 and matches "README" at 3. "alphabets" finds nothing, because a caption
// shorter than the value does not begin with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindCaptionTest,
    ::testing::Values(FindCase{0, "readme", true, true, false, 1},   // prefix, case ignored
                      FindCase{0, "ALPHA", true, true, false, 2},    // the first of two
                      FindCase{2, "alpha", true, true, false, 2},    // inclusive start
                      FindCase{2, "alpha", true, false, false, 4},   // from the row after
                      FindCase{4, "alpha", true, false, false, -1},  // no wrap-around
                      FindCase{4, "alpha", true, false, true, 2},    // wrap-around
                      FindCase{0, "dir", true, true, false, -1},     // the blank is no match
                      FindCase{0, "readme", false, true, false, 3},  // whole caption
                      FindCase{0, "", true, true, false, 0},         // empty prefix: any
                      FindCase{-1, "beta", true, false, false, 5},   // before the first row
                      FindCase{6, "alpha", true, true, false, -1},   // past the end
                      FindCase{6, "alpha", true, true, true, 2},
                      FindCase{0, "alphabets", true, true, false, -1}));

// --- selection and focus -----------------------------------------------------

class ListViewSelectionTest : public ListViewTest {
 protected:
  void SetUp() override {
    a = AddRow(list, "a");
    b = AddRow(list, "b");
    c = AddRow(list, "c");
    // Set after the rows were added, so the log starts empty. An entry is the caption, a plus or
    // minus for whether the row is selected at that moment, and the change code: "c-8" is a report
    // about c while it is not selected.
    list.OnChange = [this](TObject* sender, TListItem* row, int change) {
      EXPECT_EQ(sender, &list);
      const std::string what =
          row == nullptr ? "none" : row->Caption() + (row->Selected() ? "+" : "-");
      changes.push_back(what + std::to_string(change));
    };
  }
  TListItem *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> changes;
};

// Selecting a takes the selection from c first, which gives "c-8" before "a+8"; each report
// already sees the row's new state.
TEST_F(ListViewSelectionTest, WithoutMultiSelectOneRowAtMostIsSelected) {
  c->SetSelected(true);
  a->SetSelected(true);
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_EQ(list.Selected(), a);
  EXPECT_FALSE(c->Selected());
  EXPECT_EQ(changes, (std::vector<std::string>{"c+8", "c-8", "a+8"}));
  a->SetSelected(true);  // no change, no report
  EXPECT_EQ(changes.size(), 3u);
  list.SetSelected(nullptr);
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_EQ(list.Selected(), nullptr);
}

// c is selected before b, yet Selected() gives b, as it goes by the position in the list and not
// by the time of selection.
TEST_F(ListViewSelectionTest, WithMultiSelectSelectedIsTheFirstInDisplayOrder) {
  list.SetMultiSelect(true);
  c->SetSelected(true);
  b->SetSelected(true);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_EQ(list.Selected(), b);
  list.SetSelected(c);  // that row alone
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_EQ(list.Selected(), c);
  a->SetSelected(true);
  list.ClearSelection();
  EXPECT_EQ(list.SelCount(), 0);
}

// The rows are selected in the order c, a, b, so keeping a shows that the first in display order
// wins and not the one selected first or last.
TEST_F(ListViewSelectionTest, TurningMultiSelectOffKeepsTheFirstSelected) {
  list.SetMultiSelect(true);
  for (TListItem* row : {c, a, b}) row->SetSelected(true);
  list.SetMultiSelect(false);
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_EQ(list.Selected(), a);
}

// Moving the focus from b to c reports both rows, b for losing it and c for gaining it. The
// entries carry a minus because the focus leaves the rows unselected.
TEST_F(ListViewSelectionTest, TheFocusMovesFromRowToRow) {
  EXPECT_EQ(list.ItemFocused(), nullptr);
  b->SetFocused(true);
  list.SetItemFocused(c);
  EXPECT_EQ(list.ItemFocused(), c);
  EXPECT_FALSE(b->Focused());
  EXPECT_FALSE(c->Selected());  // the focus is not the selection
  EXPECT_EQ(changes, (std::vector<std::string>{"b-8", "b-8", "c-8"}));
  list.SetItemFocused(nullptr);
  EXPECT_EQ(list.ItemFocused(), nullptr);
  EXPECT_FALSE(c->Focused());
}

// No state is changed here: Change() is called directly, which TestListView makes public, and has
// to pass on the row, a null one included, and the code just as they were given.
TEST_F(ListViewSelectionTest, ChangeFiresOnChangeWithTheCode) {
  list.Change(b, 0);
  list.Change(nullptr, 0);
  EXPECT_EQ(changes, (std::vector<std::string>{"b-0", "none0"}));
}

// --- events from the front end ---------------------------------------------------

TEST_F(ListViewTest, AColumnClickRunsColClickThenOnColumnClick) {
  for (int i = 0; i < 3; ++i) list.Columns().Add();
  std::vector<TListColumn*> clicked;
  list.OnColumnClick = [&](TObject* sender, TListColumn* column) {
    EXPECT_EQ(sender, &list);
    clicked.push_back(column);
  };
  EXPECT_TRUE(list.ColumnClick());
  list.ClickColumn(1);
  EXPECT_EQ(list.hooks, std::vector<std::string>{"ColClick 1"});
  EXPECT_EQ(clicked, std::vector<TListColumn*>{list.Column(1)});
  // With three columns 3 is one past the last; it must be ignored and not raise. With header
  // clicks turned off even the existing column 0 runs neither the hook nor the event, so both logs
  // keep their single entry.
  list.ClickColumn(3);  // no such column
  list.SetColumnClick(false);
  list.ClickColumn(0);
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_EQ(list.hooks.size(), 1u);
}

// Ctrl and a digit click that column's header, after the key handlers; a
// key for no column, or while header clicks are off, is left to others.
TEST_F(ListViewTest, CtrlAndADigitClickThatColumnsHeader) {
  for (int i = 0; i < 3; ++i) list.Columns().Add();
  std::vector<std::string> seen;
  list.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    seen.push_back("key " + std::to_string(key));
  };
  list.OnColumnClick = [&](TObject*, TListColumn* column) {
    seen.push_back("click " + std::to_string(column->Index()));
  };
  struct Case {
    std::uint16_t key;
    TShiftState shift;
    bool used;
  };
  for (const Case& c : {Case{'1', ssCtrl, true}, Case{'3', ssCtrl, true}, Case{'4', ssCtrl, false},
                        Case{'0', ssCtrl, false}, Case{'2', 0, false},
                        Case{'2', ssCtrl | ssShift, false}, Case{'2', ssAlt, false}}) {
    // The key is passed by reference and set to 0 when the list uses it, so each case works on a
    // copy and compares that with 0 afterwards.
    std::uint16_t key = c.key;
    list.UserKeyDown(key, c.shift);
    EXPECT_EQ(key == 0, c.used) << c.key << " " << c.shift;
  }
  // Each of the seven cases logs its key first, as OnKeyDown runs before the list looks at it. '1'
  // is code 49 and clicks column 0, '3' is 51 and clicks column 2. The other five log only the
  // key: there is no column for '4' or '0', and '2' does not come with Ctrl alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"key 49", "click 0", "key 51", "click 2", "key 52",
                                            "key 48", "key 50", "key 50", "key 50"}));
  EXPECT_EQ(list.hooks, (std::vector<std::string>{"ColClick 0", "ColClick 2"}));
  list.SetColumnClick(false);
  std::uint16_t key = '1';
  list.UserKeyDown(key, ssCtrl);
  EXPECT_EQ(key, '1');
  EXPECT_EQ(list.hooks.size(), 2u);
}

TEST_F(ListViewTest, ADoubleClickRunsDblClickThenOnDblClick) {
  // The hook has to run without a handler being assigned, which is why two double clicks give two
  // hook entries but a single call of the handler.
  list.DoubleClick();  // unassigned: only the hook
  int clicks = 0;
  list.OnDblClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++clicks;
  };
  list.DoubleClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.hooks, (std::vector<std::string>{"DblClick", "DblClick"}));
}

// --- columns -----------------------------------------------------------------

TEST_F(ListViewTest, ColumnsCarryTheirSettingsAndPosition) {
  TListColumn* name = list.Columns().Add();
  TListColumn* size = list.Columns().Add();
  TListColumn* attr = list.Columns().Add();
  EXPECT_EQ(name->Width(), 50);
  EXPECT_EQ(name->Alignment(), taLeftJustify);
  // The blanks at the end belong to the caption and must be kept, not trimmed.
  size->SetCaption("Size        ");
  size->SetWidth(85);
  size->SetAlignment(taRightJustify);
  attr->SetAlignment(taCenter);
  EXPECT_EQ(list.Column(1)->Caption(), "Size        ");
  EXPECT_EQ(list.Column(1)->Width(), 85);
  EXPECT_EQ(list.Column(1)->Alignment(), taRightJustify);
  EXPECT_EQ(attr->Index(), 2);
  // The first column is gone and the other two move up one place, so their pointers stay usable
  // but name may no longer be used. Index 2, which was attr, is now past the end.
  list.Columns().Delete(0);
  EXPECT_EQ(size->Index(), 0);
  EXPECT_EQ(attr->Index(), 1);
  EXPECT_THROW(list.Columns().Item(2), EListError);
  list.Columns().Clear();
  EXPECT_EQ(list.Columns().Count(), 0);
}

// --- the window ----------------------------------------------------------------

TEST_F(ListViewTest, BeginUpdateCreatesTheWindow) {
  EXPECT_FALSE(list.HandleAllocated());
  // A list view starts without a window, and the first hold needs one, so it is created here. The
  // second hold below finds it in place, and created stays at 1.
  list.Items().BeginUpdate();
  EXPECT_TRUE(list.HandleAllocated());
  EXPECT_EQ(list.created, 1);
  list.Items().EndUpdate();
  list.Items().BeginUpdate();
  list.Items().EndUpdate();
  EXPECT_EQ(list.created, 1);
}

// A listing as a derived control runs it: hold, delete all, add, release.
void Listing(TCustomListView& list, const std::vector<std::string>& names) {
  // The lock is taken before the rows are cleared and let go when the function returns. Taking it
  // may create the window and so run other work on the list, which is why Clear() has to come
  // after it.
  TListItems::UpdateLock hold(list.Items());
  list.Items().Clear();
  for (const auto& n : names) AddRow(list, n, {"Directory", " ", " "});
}

TEST_F(ListViewTest, AListingThatCreatesTheWindowRunsTheInnerListingFirst) {
  list.SetSortType(stText);
  const std::vector<std::string> names = {"c", "a", "b"};
  int inner_listings = 0;
  // The outer listing's hold creates the window, and this runs a complete listing before the outer
  // one has cleared anything. The outer Clear() then removes the inner rows, so three captions are
  // left and not six. The window already exists for the inner hold, so nothing is created twice.
  // Each of the two listings gives one hold, one reset and one release.
  list.on_create = [&] {
    ++inner_listings;
    Listing(list, names);
  };
  Listing(list, names);
  EXPECT_EQ(inner_listings, 1);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.Items().UpdateCount(), 0);
  EXPECT_EQ(front.Count(WC::UpdatesHeld), 2);
  EXPECT_EQ(front.Count(WC::UpdatesReleased), 2);
  EXPECT_EQ(front.Count(WC::ItemsReset), 2);
}

TEST_F(ListViewTest, AnUpdateThatChangesRowsEndsInOneReset) {
  // The window is made first and its notices are dropped below, so the expected list holds only
  // what the update itself sends.
  list.HandleNeeded();
  AddRow(list, "old");
  front.notices.clear();
  {
    TListItems::UpdateLock outer(list.Items());
    // Only the outermost lock reaches the window. Clearing and adding 50 rows under two locks
    // still gives one hold, one reset and one release, with the reset sent before the release.
    TListItems::UpdateLock inner(list.Items());
    list.Items().Clear();
    for (int i = 0; i < 50; ++i) AddRow(list, "row" + std::to_string(i));
  }
  EXPECT_EQ(front.Changes(),
            (std::vector<WC>{WC::UpdatesHeld, WC::ItemsReset, WC::UpdatesReleased}));
  front.notices.clear();
  // A hold under which no row changed ends without a reset.
  list.Items().BeginUpdate();
  list.Items().EndUpdate();
  list.Items().EndUpdate();  // one too many: ignored
  EXPECT_EQ(front.Changes(), (std::vector<WC>{WC::UpdatesHeld, WC::UpdatesReleased}));
}

// The captions of the rows the window may read while updates are held.
std::vector<std::string> ShownCaptions(const TCustomListView& list) {
  std::vector<std::string> r;
  // Goes through Shown() and ShownItem() and not through Captions(), because Item() settles the
  // order of the rows and so may take the shown ones away from the window.
  for (int i = 0; i < list.Items().Shown(); ++i) r.push_back(list.Items().ShownItem(i)->Caption());
  return r;
}

TEST_F(ListViewTest, RowsShownWhileHeldStandInOrderAndStayUntilTheyMove) {
  list.HandleNeeded();
  list.SetSortType(stText);
  AddRow(list, "old");
  front.notices.clear();
  {
    TListItems::UpdateLock hold(list.Items());
    list.Items().Clear();
    for (const char* name : {"d", "b", "c"}) AddRow(list, name);
    // Sorts the rows added so far and tells the window how many it may read: "d", "b", "c" become
    // "b", "c", "d" with a count of 3.
    list.Items().ShowSoFar();
    EXPECT_EQ(ShownCaptions(list), (std::vector<std::string>{"b", "c", "d"}));
    ASSERT_EQ(front.notices.back().change, WC::ItemsShown);
    EXPECT_EQ(front.notices.back().count, 3);
    // Rows added since are not read and leave the shown ones in place.
    AddRow(list, "a");
    EXPECT_EQ(ShownCaptions(list), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(list.Items().ShownItem(3), nullptr);
    // Nothing new: the window is not told again.
    const std::size_t told = front.notices.size();
    // "a" belongs in front of the three shown rows, so this call moves them and has to tell the
    // window. The next call finds no new row and sends nothing.
    list.Items().ShowSoFar();
    EXPECT_EQ(ShownCaptions(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_GT(front.notices.size(), told);
    const std::size_t again = front.notices.size();
    list.Items().ShowSoFar();
    EXPECT_EQ(front.notices.size(), again);
  }
  // The end of the update shows every row through its reset.
  EXPECT_EQ(list.Items().Shown(), 0);
  EXPECT_EQ(front.notices.back().change, WC::UpdatesReleased);
  // Once the update is over, ShownItem() reads the finished list although Shown() is 0: the four
  // rows answer at 0 to 3, and 4 gives null.
  EXPECT_EQ(list.Items().ShownItem(0)->Caption(), "a");
  EXPECT_EQ(list.Items().ShownItem(4), nullptr);
  // Outside updates it shows nothing of its own.
  front.notices.clear();
  list.Items().ShowSoFar();
  EXPECT_TRUE(front.notices.empty());
  // Nor for a window that shows only the reset at the end: it leaves the
  // rows unsorted until then.
  front.shows_held_rows = false;
  TListItems::UpdateLock hold(list.Items());
  AddRow(list, "0");
  list.Items().ShowSoFar();
  EXPECT_EQ(list.Items().Shown(), 0);
  EXPECT_EQ(front.Count(WC::ItemsShown), 0);
}

TEST_F(ListViewTest, ShownRowsThatMoveOrGoAreTakenFromTheWindowFirst) {
  list.HandleNeeded();
  list.SetSortType(stText);
  // Runs a change while three sorted rows are shown under a hold. The notices are dropped just
  // before the change, so the notice with count 0 that is looked for can only come from the change
  // itself.
  const auto shown_then = [this](const std::function<void()>& change) {
    TListItems::UpdateLock hold(list.Items());
    list.Items().Clear();
    for (const char* name : {"c", "a", "b"}) AddRow(list, name);
    list.Items().ShowSoFar();
    front.notices.clear();
    change();
    // The window is told to show none before it could read a moved row.
    EXPECT_EQ(list.Items().Shown(), 0);
    EXPECT_TRUE(std::any_of(front.notices.begin(), front.notices.end(), [](const WindowNotice& n) {
      return n.change == WC::ItemsShown && n.count == 0;
    }));
  };
  shown_then([this] { list.Items().Clear(); });
  shown_then([this] { list.Items().Delete(0); });
  shown_then([this] {
    // The negated comparison reverses the order, so the shown "a", "b", "c" have to become "c",
    // "b", "a" and cannot stay where the window reads them.
    list.CustomSort([](TListItem* a, TListItem* b,
                       std::intptr_t) { return -CompareStr(a->Caption(), b->Caption()); },
                    0);
  });
  // A row that sorts before the shown ones, settled by a read of the order.
  shown_then([this] {
    // Adding the row does not place it yet; reading Item(0) does, and "0" comes before "a", which
    // shifts all the shown rows.
    AddRow(list, "0");
    EXPECT_EQ(list.Items().Item(0)->Caption(), "0");
  });
  // Many rows after the shown ones: the end sorts them all anew, once the
  // window shows none.
  {
    TListItems::UpdateLock many(list.Items());
    list.Items().Clear();
    for (const char* name : {"m", "k", "l"}) AddRow(list, name);
    list.Items().ShowSoFar();
    // Gives 100 captions starting with "a" and 100 starting with "z". The first group belongs in
    // front of the shown "k", "l" and "m", so these must move at the end. With the three shown
    // rows that makes 203.
    for (int i = 200; i > 0; --i)
      AddRow(list, std::string(i % 2 == 0 ? "a" : "z") + std::to_string(i));
    // Dropped just before the lock ends, so what is compared below is sent by the end of the
    // update alone: show none, reset, release.
    front.notices.clear();
  }
  std::vector<std::string> sorted = Captions(list);
  ASSERT_EQ(sorted.size(), 203u);
  EXPECT_TRUE(std::is_sorted(
      sorted.begin(), sorted.end(),
      [](const std::string& a, const std::string& b) { return CompareStr(a, b) < 0; }));
  EXPECT_EQ(front.Changes(),
            (std::vector<WC>{WC::ItemsShown, WC::ItemsReset, WC::UpdatesReleased}));
  EXPECT_EQ(front.notices.front().count, 0);
  // One that sorts after them leaves them shown.
  TListItems::UpdateLock hold(list.Items());
  list.Items().Clear();
  for (const char* name : {"c", "a", "b"}) AddRow(list, name);
  list.Items().ShowSoFar();
  // "z" belongs behind the three shown rows. Reading Item(3) settles its place without moving
  // them, so the window may go on reading.
  AddRow(list, "z");
  EXPECT_EQ(list.Items().Item(3)->Caption(), "z");
  EXPECT_EQ(ShownCaptions(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListViewTest, SingleChangesOutsideUpdatesAreReportedOneByOne) {
  list.HandleNeeded();
  list.SetSortType(stText);
  AddRow(list, "b");
  front.notices.clear();
  TListItem* row = list.Items().Add();
  row->SetCaption("a");
  row->SubItems().Add("x");
  row->MakeVisible(false);
  list.Items().Delete(1);
  // An ASSERT, because the checks below index the notices up to 5 and must not run with fewer. The
  // new row is reported at 1, behind "b", before it has a caption. Becoming "a" takes it to 0,
  // with a notice for the change and one for the sort. "b" is then at 1, where the deletion
  // removes it.
  ASSERT_EQ(front.notices.size(), 6u);
  const auto& n = front.notices;
  EXPECT_EQ(n[0].change, WC::ItemsInserted);
  EXPECT_EQ(n[0].index, 1);
  EXPECT_EQ(n[0].count, 1);
  EXPECT_EQ(n[1].change, WC::ItemChanged);  // its caption, now at the top
  EXPECT_EQ(n[1].index, 0);
  EXPECT_EQ(n[2].change, WC::ItemsSorted);
  EXPECT_EQ(n[3].change, WC::ItemChanged);  // its sub-item
  EXPECT_EQ(n[4].change, WC::ScrolledTo);
  EXPECT_EQ(n[4].item, row);
  EXPECT_EQ(n[4].index, 0);
  EXPECT_EQ(n[4].count, 0);  // fully visible asked for
  EXPECT_EQ(n[5].change, WC::ItemsRemoved);
  EXPECT_EQ(n[5].index, 1);
}

// Columns keep an update of their own: the window hears nothing while it lasts, neither a hold nor
// a release, and gets a single notice at the end however many columns were changed.
TEST_F(ListViewTest, ColumnUpdatesEndInOneNotice) {
  list.HandleNeeded();
  front.notices.clear();
  {
    TListColumns::UpdateLock hold(list.Columns());
    list.Columns().Clear();
    list.Columns().Add()->SetCaption("File Name");
    list.Columns().Add()->SetWidth(85);
  }
  EXPECT_EQ(front.Changes(), std::vector<WC>{WC::ColumnsChanged});
}

// The window style settings, each set to a value other than its initial one.
struct StyleCase {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters,
  // digits and underscores.
  const char* name;
  // Sets the setting to something other than its initial value, while same sets the initial value
  // again. Both are plain function pointers, so the lambdas in the table cannot capture anything.
  void (*change)(TCustomListView&);
  void (*same)(TCustomListView&);
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class StyleChangeTest : public ListViewTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleChangeTest, RecreatesAnExistingWindowAndKeepsRowsAndColumns) {
  GetParam().change(list);  // no window yet: stored only
  EXPECT_EQ(list.created, 0);
  EXPECT_FALSE(list.HandleAllocated());

  // A second list view, because the fixture's one already holds the changed value and the test
  // needs one at its initial settings.
  TestListView shown(nullptr);
  shown.HandleNeeded();
  AddRow(shown, "a", {"x"});
  shown.Columns().Add()->SetCaption("File Name");
  // Setting the value it already has must leave the window alone; only the real change raises
  // created from 1 to 2, and the rows and columns outlive the window they were shown in.
  GetParam().same(shown);
  EXPECT_EQ(shown.created, 1);
  GetParam().change(shown);
  EXPECT_EQ(shown.created, 2);
  EXPECT_EQ(Captions(shown), std::vector<std::string>{"a"});
  EXPECT_EQ(shown.Column(0)->Caption(), "File Name");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StyleChangeTest,
    ::testing::Values(StyleCase{"ViewStyle", [](TCustomListView& l) { l.SetViewStyle(vsReport); },
                                [](TCustomListView& l) { l.SetViewStyle(vsIcon); }},
                      StyleCase{"ReadOnly", [](TCustomListView& l) { l.SetReadOnly(true); },
                                [](TCustomListView& l) { l.SetReadOnly(false); }},
                      StyleCase{"MultiSelect", [](TCustomListView& l) { l.SetMultiSelect(true); },
                                [](TCustomListView& l) { l.SetMultiSelect(false); }},
                      StyleCase{"ShowColumnHeaders",
                                [](TCustomListView& l) { l.SetShowColumnHeaders(false); },
                                [](TCustomListView& l) { l.SetShowColumnHeaders(true); }},
                      StyleCase{"HideSelection",
                                [](TCustomListView& l) { l.SetHideSelection(false); },
                                [](TCustomListView& l) { l.SetHideSelection(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, ColumnClickAndImagesDoNotRecreateTheWindow) {
  // The one window made here must still be the only one after header clicks were turned off and a
  // sort type was set.
  list.HandleNeeded();
  list.SetColumnClick(false);
  list.SetSortType(stText);
  EXPECT_EQ(list.created, 1);
}

TEST_F(ListViewTest, AnUpdateLockEndsTheUpdateWhenAnErrorUnwinds) {
  // Unwinding destroys the lock before the catch block is entered, so the update has ended and the
  // window is released by the time the error is handled.
  try {
    TListItems::UpdateLock hold(list.Items());
    AddRow(list, "a");
    throw Exception("listing failed");
  } catch (const Exception&) {
  }
  EXPECT_EQ(list.Items().UpdateCount(), 0);
  EXPECT_EQ(front.Count(WC::UpdatesReleased), 1);
}

TEST_F(ListViewTest, ASortThatFailsAtEndUpdateStillReleasesAndSortsLater) {
  bool fail = true;
  // The handler refers to fail, so the same comparison can raise during the update's end and work
  // afterwards. An assigned OnCompare decides the order under stText.
  list.OnCompare = [&](TObject*, TListItem* a, TListItem* b, std::intptr_t, int& compare) {
    if (fail) throw Exception("compare failed");
    compare = a->Caption().compare(b->Caption());
  };
  list.SetSortType(stText);
  list.Items().BeginUpdate();
  AddRow(list, "b");
  AddRow(list, "a");
  // The sort runs as part of EndUpdate(), and its error reaches the caller. Still, the count is
  // back at 0 and the window released, or the list would stay held for good.
  EXPECT_THROW(list.Items().EndUpdate(), Exception);
  EXPECT_EQ(list.Items().UpdateCount(), 0);
  EXPECT_EQ(front.Count(WC::UpdatesReleased), 1);
  fail = false;
  // The failed sort is still due, and reading the rows in order carries it out: "b", "a" come back
  // as "a", "b".
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b"}));
}

// --- column widths -----------------------------------------------------------

// The filling column: the last one unless another is named; a name past the
// columns falls back to the last.
TEST_F(ListViewTest, TheFillingColumnIsTheLastUnlessOneIsNamed) {
  EXPECT_EQ(list.FillColumn(), -1);
  EXPECT_EQ(list.FillingColumn(), -1);  // no columns
  for (int i = 0; i < 3; ++i) list.Columns().Add();
  struct Case {
    // set is the value given, kept is what FillColumn() returns afterwards, and filling is the
    // column that FillingColumn() makes of it.
    int set, kept, filling;
  };
  // With three columns, 7 is kept as given but the last column, 2, does the filling. A negative
  // value is kept as -1, so -5 reads back as -1 and also leaves the filling to column 2.
  for (const Case& c :
       {Case{-1, -1, 2}, Case{0, 0, 0}, Case{1, 1, 1}, Case{7, 7, 2}, Case{-5, -1, 2}}) {
    list.SetFillColumn(c.set);
    EXPECT_EQ(list.FillColumn(), c.kept) << c.set;
    EXPECT_EQ(list.FillingColumn(), c.filling) << c.set;
  }
}

// A column fits its caption and the longest text under it (in the default
// front end's measure of 6 pixels a character); Ctrl with either plus key
// fits them all in report style, and only Ctrl (with Shift or not) does.
TEST_F(ListViewTest, ColumnsFitTheirLongestTextsOnCtrlPlus) {
  list.SetViewStyle(vsReport);
  for (const char* caption : {"File Name", "Size", "A very long caption"}) {
    TListColumn* column = list.Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(50);
  }
  AddRow(list, "short")->SubItems().Add("1");
  TListItem* row = AddRow(list, std::string(40, 'x'));
  row->SubItems().Add("1,234,567");
  row->SubItems().Add("z");
  // Column 0 holds the captions of the rows and column i the sub-item i - 1. The widths are 252,
  // 66 and 138: a row's text gets 12 pixels on top and a header's caption 24. "Size" needs 48,
  // less than the 66 of "1,234,567", while the 19 characters of the third header outdo the "z"
  // below it. The first row has no text for column 2, which adds nothing.
  EXPECT_EQ(list.FittingWidth(0), 6 * 40 + 12);
  EXPECT_EQ(list.FittingWidth(1), 6 * 9 + 12);
  EXPECT_EQ(list.FittingWidth(2), 6 * 19 + 24);  // the caption is the longest
  list.FitColumn(1);
  EXPECT_EQ(list.Column(1)->Width(), 6 * 9 + 12);
  EXPECT_EQ(list.Column(0)->Width(), 50);

  struct Press {
    std::uint16_t key;
    TShiftState shift;
    bool fits;
  };
  for (const Press& p :
       {Press{VK_ADD, 0, false}, Press{VK_ADD, ssAlt | ssCtrl, false}, Press{VK_ADD, ssCtrl, true},
        Press{VK_OEM_PLUS, ssCtrl, true}, Press{VK_OEM_PLUS, ssCtrl | ssShift, true}}) {
    // Set back before each press, so that widths fitted by an earlier one do not count. None of
    // the fitting widths is 50, so a press that does nothing can be told from one that fits.
    for (int i = 0; i < 3; ++i) list.Column(i)->SetWidth(50);
    std::uint16_t key = p.key;
    list.UserKeyDown(key, p.shift);
    EXPECT_EQ(key == 0, p.fits) << p.key << " " << int(p.shift);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(list.Column(i)->Width(), p.fits ? list.FittingWidth(i) : 50) << i;
  }
  // Outside report style the same keys must pass unused, which shows in the key keeping its value.
  list.SetViewStyle(vsIcon);
  std::uint16_t key = VK_ADD;
  list.UserKeyDown(key, ssCtrl);
  EXPECT_EQ(key, VK_ADD);
}

}  // namespace
}  // namespace dv::test
