// What the tree view tells its window: the notices a front end builds its
// model from, and the balance of held and released updates.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tree_test_support.h"

namespace dv {
namespace {

using test::RecordingFrontEnd;
using W = WindowChange;

class TreeViewWindowTest : public ::testing::Test {
 protected:
  // Notices of the last action only.
  std::vector<WindowNotice> Take() { return std::exchange(front.notices, {}); }

  // Declared first because members are destroyed in reverse: the tree's window writes to this
  // front end's log by reference, so the log has to outlive the tree.
  RecordingFrontEnd front;
  ScopedServices services{nullptr, nullptr, nullptr, &front};
  TCustomTreeView tree{nullptr};
  TTreeNodes& items = tree.Items();
};

// The item is compared by address only. The defaults, index -1 and count 0, are what a notice
// without a range carries.
void ExpectNotice(const WindowNotice& n, W change, const void* item, int index = -1,
                  int count = 0) {
  EXPECT_EQ(n.change, change);
  EXPECT_EQ(n.item, item);
  EXPECT_EQ(n.index, index);
  EXPECT_EQ(n.count, count);
}

TEST_F(TreeViewWindowTest, AddingMakesTheWindowThenTellsTheNewNode) {
  TTreeNode* a = items.AddChild(nullptr, "A");
  auto n = Take();
  ASSERT_EQ(n.size(), 2u);
  ExpectNotice(n[0], W::Created, nullptr);
  ExpectNotice(n[1], W::ItemsInserted, a, 0, 1);
  TTreeNode* a1 = items.AddChild(a, "A1");
  n = Take();
  ASSERT_EQ(n.size(), 2u);
  ExpectNotice(n[0], W::ItemsInserted, a1, 0, 1);
  ExpectNotice(n[1], W::ItemChanged, a);  // it gained the mark
  // A already has the mark from A1, so a second child brings one notice and not two. The index is
  // the place among siblings, here 1.
  TTreeNode* a2 = items.Add(a1, "A2");
  n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::ItemsInserted, a2, 1, 1);
}

TEST_F(TreeViewWindowTest, RemovalsTellTheParentAndTheRange) {
  TTreeNode* a = items.AddChild(nullptr, "A");
  TTreeNode* b = items.AddChild(nullptr, "B");
  for (const char* t : {"1", "2", "3"}) items.AddChild(a, t);
  Take();
  // A removal names the parent and a range, unlike an insertion, which names the new node itself.
  // Deleting "2" of "1", "2", "3" gives index 1 and count 1, and the two left then go as one range
  // from 0.
  a->Item(1)->Delete();
  auto n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::ItemsRemoved, a, 1, 1);
  b->Delete();
  n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::ItemsRemoved, nullptr, 1, 1);  // the top level
  a->DeleteChildren();
  n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::ItemsRemoved, a, 0, 2);
  a->DeleteChildren();  // none left: nothing to tell
  EXPECT_TRUE(Take().empty());
  items.Clear();
  n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::ItemsReset, nullptr);
}

TEST_F(TreeViewWindowTest, ChangesOfANodeAreToldOnlyWhenTheyChangeSomething) {
  TTreeNode* a = items.AddChild(nullptr, "A");
  Take();
  // These four calls set what the node already has, -1 for both image indexes and no children
  // mark, so none of them is told.
  a->SetText("A");
  a->SetImageIndex(-1);
  a->SetSelectedIndex(-1);
  a->SetHasChildren(false);
  EXPECT_TRUE(Take().empty());
  a->SetText("B");
  a->SetImageIndex(3);
  a->SetSelectedIndex(4);
  a->SetHasChildren(true);
  EXPECT_EQ(front.CountOf(W::ItemChanged), 4);
  for (const auto& n : Take()) ExpectNotice(n, W::ItemChanged, a);
  EXPECT_EQ(a->Text(), "B");
  EXPECT_EQ(a->ImageIndex(), 3);
  EXPECT_EQ(a->SelectedIndex(), 4);
}

TEST_F(TreeViewWindowTest, StateChangesAreTold) {
  TTreeNode* a = items.AddChild(nullptr, "A");
  TTreeNode* a1 = items.AddChild(a, "A1");
  TTreeNode* a1x = items.AddChild(a1, "A1x");
  Take();
  // Ancestors are expanded from the outermost inward, and the node itself is only scrolled to.
  a1x->MakeVisible();
  auto n = Take();
  ASSERT_EQ(n.size(), 3u);
  ExpectNotice(n[0], W::Expanded, a);
  ExpectNotice(n[1], W::Expanded, a1);
  ExpectNotice(n[2], W::ScrolledTo, a1x);
  tree.SetSelected(a1x);
  n = Take();
  ASSERT_EQ(n.size(), 1u);
  ExpectNotice(n[0], W::SelectionChanged, a1x);
  // The selected A1x is hidden by this, so the selection moves up to the collapsed node, which is
  // told after the collapse.
  a->Collapse();
  n = Take();
  ASSERT_EQ(n.size(), 2u);
  ExpectNotice(n[0], W::Collapsed, a);
  ExpectNotice(n[1], W::SelectionChanged, a);
  tree.SortChildren(a);
  tree.SortChildren(nullptr);
  n = Take();
  ASSERT_EQ(n.size(), 2u);
  ExpectNotice(n[0], W::ItemsSorted, a);
  ExpectNotice(n[1], W::ItemsSorted, nullptr);
}

TEST_F(TreeViewWindowTest, CollapseResetTellsTheCollapseThenTheRemoval) {
  TTreeNode* a = items.AddChild(nullptr, "A");
  TTreeNode* a1 = items.AddChild(a, "A1");
  items.AddChild(a, "A2");
  // Expanded first so that there is a collapse to tell. A1 is selected, so the selection has to
  // move to A, told once and last.
  a->Expand();
  tree.SetSelected(a1);
  Take();
  tree.CollapseReset(a);
  auto n = Take();
  ASSERT_EQ(n.size(), 3u);
  ExpectNotice(n[0], W::Collapsed, a);
  ExpectNotice(n[1], W::ItemsRemoved, a, 0, 2);
  ExpectNotice(n[2], W::SelectionChanged, a);
}

TEST_F(TreeViewWindowTest, SettingsAreTold) {
  tree.HandleNeeded();
  Take();
  tree.SetReadOnly(true);
  tree.SetReadOnly(true);
  EXPECT_TRUE(tree.ReadOnly());
  EXPECT_EQ(front.CountOf(W::PropertyChanged), 1);
  EXPECT_EQ(tree.Images(), nullptr);
}

// However updates nest, and wherever the window is made, the window hears
// as many releases as holds, in that order.
TEST_F(TreeViewWindowTest, UpdateNoticesStayBalanced) {
  // Goes through the notices as a window hears them: depth may only step between 0 and 1, so
  // nested updates must arrive as one hold and one release. A window destroyed while held does not
  // hear a release, so depth starts over for the next one.
  auto balanced = [this] {
    int depth = 0;
    for (W c : front.Changes()) {
      if (c == W::UpdatesHeld) {
        EXPECT_EQ(++depth, 1);
      }
      if (c == W::UpdatesReleased) {
        EXPECT_EQ(--depth, 0);
      }
      if (c == W::Destroyed) depth = 0;
    }
    EXPECT_EQ(depth, 0);
  };
  // Held before the window exists; the first node makes it.
  items.BeginUpdate();
  items.BeginUpdate();
  // The new window is told of the hold already in force right after Created and before the node.
  // The two nested updates give a single UpdatesHeld.
  TTreeNode* a = items.AddChild(nullptr, "A");
  items.EndUpdate();
  EXPECT_EQ(front.CountOf(W::UpdatesReleased), 0);
  items.EndUpdate();
  items.EndUpdate();  // one too many: ignored
  EXPECT_EQ(front.Changes(),
            (std::vector<W>{W::Created, W::UpdatesHeld, W::ItemsInserted, W::UpdatesReleased}));
  balanced();
  // A guard ends its update on every way out.
  Take();
  try {
    // One guard takes the tree and the other its nodes, but both feed the same count, so the
    // window hears one hold. The throw unwinds both, which brings the count back to 0.
    TTreeUpdateGuard guard(tree);
    TTreeUpdateGuard inner(items);
    items.AddChild(a, "A1");
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(items.UpdateCount(), 0);
  EXPECT_EQ(front.Changes(),
            (std::vector<W>{W::UpdatesHeld, W::ItemsInserted, W::ItemChanged, W::UpdatesReleased}));
  // A window re-made inside an update hears the hold again.
  Take();
  tree.BeginUpdate();
  tree.RecreateWnd();
  tree.EndUpdate();
  EXPECT_EQ(front.Changes(), (std::vector<W>{W::UpdatesHeld, W::Destroyed, W::Created,
                                             W::UpdatesHeld, W::UpdatesReleased}));
  balanced();
}

}  // namespace
}  // namespace dv
