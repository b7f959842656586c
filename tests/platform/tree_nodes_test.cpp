// The node collection: counting, document order, positions, adding and
// removing with the nodes' data.
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Exceptions.h"
#include "tree_test_support.h"

namespace dv {
namespace {

using test::ChildTexts;
using test::Tracked;
using test::WalkTexts;

// A | A1 | A1a | A2 | B | C | C1, in document order.
struct SampleTree {
  // Kept out of the constructor so that a test can look at the control before any node, and so any
  // window, exists. The pointers it sets are borrowed: the tree owns the nodes, and a pointer
  // dangles once its node is deleted.
  void Build() {
    a = items.AddChild(nullptr, "A");
    a1 = items.AddChild(a, "A1");
    a1a = items.AddChild(a1, "A1a");
    a2 = items.AddChild(a, "A2");
    // Add takes a sibling, not a parent, so B lands at the end of A's own level, the top.
    // AddChild(a, ...) would have put it under A.
    b = items.Add(a, "B");
    c = items.Add(nullptr, "C");
    c1 = items.AddChild(c, "C1");
  }

  TCustomTreeView tree{nullptr};
  TTreeNodes& items = tree.Items();
  TTreeNode *a = nullptr, *a1 = nullptr, *a1a = nullptr, *a2 = nullptr, *b = nullptr, *c = nullptr,
            *c1 = nullptr;
};

class TreeNodesTest : public ::testing::Test, public SampleTree {};

// The window and the nodes have separate lives. Without a window Count is 0 and Item raises, yet
// GetFirstNode still reaches the nodes. Making the window again brings all seven back into the
// count, so the last one is at position 6.
TEST_F(TreeNodesTest, CountIsZeroWhileTheControlHasNoWindow) {
  EXPECT_FALSE(tree.HandleAllocated());
  EXPECT_EQ(items.Count(), 0);
  Build();  // adding makes the window
  EXPECT_TRUE(tree.HandleAllocated());
  EXPECT_EQ(items.Count(), 7);
  tree.DestroyHandle();
  EXPECT_EQ(items.Count(), 0);
  EXPECT_THROW(items.Item(0), ETreeViewError);
  EXPECT_EQ(items.GetFirstNode(), a);  // the nodes themselves stay
  tree.HandleNeeded();
  EXPECT_EQ(items.Item(6), c1);
}

TEST_F(TreeNodesTest, ItemOutOfRangeRaisesInvalidIndex) {
  // The calls depend on their order: the first runs on an empty tree, the second builds the
  // sample, and those after it use that sample. The bounds follow from its shape: 7 nodes make 0
  // to 6 valid, A has 2 children, B has none and the top level has 3 nodes.
  const std::vector<std::function<void()>> calls = {
      [&] { items.Item(0); },  // no window, no nodes
      [&] {
        Build();
        items.Item(-1);
      },
      [&] { items.Item(7); },
      [&] { items.Item(1000); },
      [&] { a->Item(2); },
      [&] { b->Item(0); },
      [&] { items.TopLevelItem(3); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no error";
    } catch (const ETreeViewError& e) {
      EXPECT_EQ(e.Message(), "Invalid index");
    }
  }
  EXPECT_EQ(items.Count(), 7);
}

TEST_F(TreeNodesTest, ItemAndGetNextFollowDocumentOrder) {
  Build();
  // A node's place in this list is its position for Item, counted over all levels, so B is 4 here
  // although its Index() is 1.
  const std::vector<TTreeNode*> order = {a, a1, a1a, a2, b, c, c1};
  const std::vector<std::string> texts = {"A", "A1", "A1a", "A2", "B", "C", "C1"};
  EXPECT_EQ(WalkTexts(items), texts);
  for (int i = 0; i < items.Count(); ++i) EXPECT_EQ(items.Item(i), order[i]) << i;
  // Random access, backwards too, after the in-order walk above.
  for (int i : {6, 2, 5, 0, 3, 3, 1, 4}) EXPECT_EQ(items[i], order[i]) << i;
  EXPECT_EQ(c1->GetNext(), nullptr);
  EXPECT_EQ(a1a->GetNext(), a2);  // climbs to the parent's next sibling
  EXPECT_EQ(a2->GetNext(), b);    // climbs past a parent without one
}

TEST_F(TreeNodesTest, PositionsOfTheNodes) {
  Build();
  // The index counts among siblings and not over the tree: A2 is the fourth node in document order
  // but has level 1 and index 1. A null prev or next marks an end of the sibling chain, even where
  // other nodes follow in document order.
  struct Expect {
    TTreeNode* node;
    TTreeNode* parent;
    int level, index;
    TTreeNode *prev, *next;
  };
  for (const Expect& e : std::vector<Expect>{{a, nullptr, 0, 0, nullptr, b},
                                             {a1, a, 1, 0, nullptr, a2},
                                             {a1a, a1, 2, 0, nullptr, nullptr},
                                             {a2, a, 1, 1, a1, nullptr},
                                             {b, nullptr, 0, 1, a, c},
                                             {c, nullptr, 0, 2, b, nullptr}}) {
    SCOPED_TRACE(e.node->Text());
    EXPECT_EQ(e.node->Parent(), e.parent);
    EXPECT_EQ(e.node->Level(), e.level);
    EXPECT_EQ(e.node->Index(), e.index);
    EXPECT_EQ(e.node->GetPrevSibling(), e.prev);
    EXPECT_EQ(e.node->GetNextSibling(), e.next);
    EXPECT_EQ(e.node->Owner(), &items);
    EXPECT_EQ(e.node->TreeView(), &tree);
  }
  // Any ancestor counts, not just the direct parent: A1a sits under A1, which sits under A. A node
  // is not its own ancestor.
  EXPECT_TRUE(a1a->HasAsParent(a));
  EXPECT_FALSE(a->HasAsParent(a));
  EXPECT_FALSE(b->HasAsParent(a));
  EXPECT_EQ(a->GetFirstChild(), a1);
  EXPECT_EQ(a->GetLastChild(), a2);
  EXPECT_EQ(b->GetFirstChild(), nullptr);
}

TEST_F(TreeNodesTest, AddingPlacesNodesAndSetsTheParentsMark) {
  Build();
  EXPECT_TRUE(a->HasChildren());
  EXPECT_FALSE(b->HasChildren());
  TTreeNode* a3 = items.Add(a1, "A3");  // last of a1's own level
  EXPECT_EQ(a3->Parent(), a);
  EXPECT_EQ(a3->Index(), 2);
  TTreeNode* d = items.Add(nullptr, "D");
  TTreeNode* e = items.AddChild(nullptr, "E");
  EXPECT_EQ(ChildTexts(tree, nullptr), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(d->Parent(), nullptr);
  EXPECT_EQ(e->Index(), 4);
  TTreeNode* b1 = items.AddChild(b, "B1");
  EXPECT_TRUE(b->HasChildren());
  EXPECT_EQ(b1->GetNext(), c);
  EXPECT_EQ(items.Count(), 11);
}

TEST_F(TreeNodesTest, NodesOfAnotherTreeAreRefused) {
  Build();
  TCustomTreeView other(nullptr);
  TTreeNode* foreign = other.Items().AddChild(nullptr, "X");
  EXPECT_THROW(items.AddChild(foreign, "Y"), EInvalidOperation);
  EXPECT_THROW(items.Add(foreign, "Y"), EInvalidOperation);
  EXPECT_THROW(items.Delete(foreign), EInvalidOperation);
  EXPECT_THROW(tree.SetSelected(foreign), EInvalidOperation);
  EXPECT_THROW(tree.SortChildren(foreign), EInvalidOperation);
  // Each refusal has to come before any change, so both trees and the selection are as they were.
  EXPECT_EQ(items.Count(), 7);
  EXPECT_EQ(other.Items().Count(), 1);
  EXPECT_EQ(foreign->Count(), 0);
  EXPECT_EQ(tree.Selected(), nullptr);
}

// Removing children at various places keeps every sibling's Index() and the
// sibling chain right.
TEST_F(TreeNodesTest, IndexesStayRightAfterRemovals) {
  TTreeNode* parent = items.AddChild(nullptr, "P");
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    items.AddChild(parent, "N" + std::to_string(i));
    expected.push_back("N" + std::to_string(i));
  }
  // Query indexes between removals too, so that stale numbers would show.
  for (int at : {0, 10, 47, 10, 20, 0}) {
    // Each round removes one child and appends one, so there are 50 again at the start of the next
    // and position 47 stays valid.
    parent->Item(at)->Delete();
    expected.erase(expected.begin() + at);
    items.AddChild(parent, "late" + std::to_string(at));
    expected.push_back("late" + std::to_string(at));
    ASSERT_EQ(ChildTexts(tree, parent), expected);
    for (int i = 0; i < parent->Count(); ++i) ASSERT_EQ(parent->Item(i)->Index(), i);
    int i = 0;
    for (TTreeNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling(), ++i)
      ASSERT_EQ(n->Text(), expected[i]);
    ASSERT_EQ(i, parent->Count());
  }
  EXPECT_EQ(items.Count(), 51);
}

TEST_F(TreeNodesTest, DataIsReleasedWithItsNode) {
  // Destroyed and left add up to 7 when nodes go, as in 4 and 3 for A with its three descendants.
  // Replacing data is different: one object goes but all 7 nodes remain.
  struct Case {
    const char* name;
    std::function<void(SampleTree&)> remove;
    int destroyed;  // of the seven nodes' data
    int left;       // nodes left
  };
  const std::vector<Case> cases = {
      {"delete a leaf", [](SampleTree& t) { t.a1a->Delete(); }, 1, 6},
      {"delete a subtree", [](SampleTree& t) { t.items.Delete(t.a); }, 4, 3},
      {"delete children", [](SampleTree& t) { t.a->DeleteChildren(); }, 3, 4},
      {"collapse and reset", [](SampleTree& t) { t.tree.CollapseReset(t.c); }, 1, 6},
      {"clear", [](SampleTree& t) { t.items.Clear(); }, 7, 0},
      {"replace data", [](SampleTree& t) { t.b->SetData(nullptr); }, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the block below because each Tracked holds a reference to it and writes to
    // it while the tree is being destroyed.
    int destroyed = 0;
    {
      SampleTree t;
      t.Build();
      for (int i = 0; i < t.items.Count(); ++i)
        t.items.Item(i)->SetData(std::make_unique<Tracked>(destroyed, t.items.Item(i)->Text()));
      c.remove(t);
      EXPECT_EQ(destroyed, c.destroyed);
      EXPECT_EQ(t.items.Count(), c.left);
      destroyed = 0;
    }  // the control's destruction releases the rest
    // After a subtree of 4 went, 3 objects are left to release. After the replaced data it is 6,
    // although 7 nodes remained.
    EXPECT_EQ(destroyed, 7 - c.destroyed);
  }
}

TEST_F(TreeNodesTest, AddObjectHandsTheDataToTheNode) {
  int destroyed = 0;
  TTreeNode* n = items.AddChildObject(nullptr, "N", std::make_unique<Tracked>(destroyed, "n"));
  // The first argument is a sibling here, as in Add, so M becomes a top-level node beside N, and
  // Clear has two nodes' data to release.
  TTreeNode* m = items.AddObject(n, "M", std::make_unique<Tracked>(destroyed, "m"));
  ASSERT_NE(n->DataAs<Tracked>(), nullptr);
  EXPECT_EQ(n->DataAs<Tracked>()->Name(), "n");
  EXPECT_EQ(m->DataAs<Tracked>()->Name(), "m");
  EXPECT_EQ(m->Parent(), nullptr);
  items.Clear();
  EXPECT_EQ(destroyed, 2);
}

// OnDeletion fires for every node removed, in document order, while its data
// is alive and after the nodes have left the tree.
TEST_F(TreeNodesTest, DeletionEventsSeeTheNodesStillAlive) {
  Build();
  int destroyed = 0;
  for (TTreeNode* n : {a, a1, a1a, a2}) n->SetData(std::make_unique<Tracked>(destroyed, n->Text()));
  std::vector<std::string> log;
  // All four nodes leave before the first event, so the count reads 7 - 4 = 3 in each one, and not
  // 6, 5, 4, 3. The data is still needed here for the name and is destroyed by the time Delete
  // returns.
  tree.OnDeletion = [&](TObject* sender, TTreeNode* node) {
    EXPECT_EQ(sender, &tree);
    ASSERT_NE(node->DataAs<Tracked>(), nullptr);
    log.push_back(node->DataAs<Tracked>()->Name() + " count " + std::to_string(items.Count()));
  };
  a->Delete();
  EXPECT_EQ(log,
            (std::vector<std::string>{"A count 3", "A1 count 3", "A1a count 3", "A2 count 3"}));
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(WalkTexts(items), (std::vector<std::string>{"B", "C", "C1"}));
}

TEST_F(TreeNodesTest, DeletionHandlersMayChangeTheTree) {
  Build();
  std::vector<TTreeNode*> seen;
  tree.OnDeletion = [&](TObject*, TTreeNode* node) {
    seen.push_back(node);
    if (node == a) {
      // Deleting C re-enters this handler for C and C1 before the call returns. The test for A is
      // false for them, so the nesting stops there.
      items.Delete(c);  // elsewhere: removed at once
      a1->Delete();     // already leaving: ignored
      EXPECT_THROW(items.AddChild(a2, "X"), EInvalidOperation);
      items.AddChild(b, "B1");  // elsewhere: fine
    }
  };
  a->Delete();
  EXPECT_EQ(WalkTexts(items), (std::vector<std::string>{"B", "B1"}));
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(seen.size(), 6u);  // A, then C and C1 from inside, then A1, A1a, A2
}

TEST_F(TreeNodesTest, DeletingTheSelectionSelectsNothing) {
  Build();
  // Selected before the handlers are set, so this change is not in the log. A1a lies below the
  // node deleted, so the selection goes with its ancestor.
  tree.SetSelected(a1a);
  std::vector<std::string> log;
  tree.OnChanging = [&](TObject*, TTreeNode*, bool&) { log.push_back("changing"); };
  tree.OnChange = [&](TObject*, TTreeNode* node) {
    log.push_back(node == nullptr ? "change to none" : "change to " + node->Text());
  };
  tree.OnDeletion = [&](TObject*, TTreeNode* node) {
    const TTreeNode* selected = tree.Selected();
    log.push_back("deletion " + node->Text() + " selected " +
                  (selected != nullptr ? selected->Text() : "none"));
  };
  a1->Delete();
  EXPECT_EQ(tree.Selected(), nullptr);
  // The selection is dropped before the first deletion event and reported once, after the last.
  // OnChanging does not fire for it, unlike for SetSelected(b) below.
  EXPECT_EQ(log, (std::vector<std::string>{"deletion A1 selected none",
                                           "deletion A1a selected none", "change to none"}));
  log.clear();
  tree.SetSelected(b);
  items.Delete(c);  // the selection is elsewhere: no change
  EXPECT_EQ(tree.Selected(), b);
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "change to B", "deletion C selected B",
                                           "deletion C1 selected B"}));
}

}  // namespace
}  // namespace dv
