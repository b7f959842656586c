// The tree view's events: expansion filled lazily by its before-event,
// collapse and reset, refusals, the selection hooks, the child sort and the
// read-only setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/text/Locale.h"
#include "tree_test_support.h"

namespace dv {
namespace {

using test::ChildTexts;
using test::Tracked;
using Log = std::vector<std::string>;

// Null stands for no selection and logs as "none", so the first selection in a tree reads
// "changing to C: from none".
std::string NodeName(TTreeNode* node) { return node != nullptr ? node->Text() : "none"; }

// A tree filled the way a lazily read folder tree fills itself: every node
// carries the mark, the before-expand handler adds two children, and the
// before-collapse handler collapses and resets the node.
class LazyTree : public TCustomTreeView {
 public:
  // The handlers read refuse and reset each time they run, so a test can set either after
  // construction and even change it between two actions.
  explicit LazyTree(TComponent* owner) : TCustomTreeView(owner) {
    OnExpanding = [this](TObject*, TTreeNode* node, bool& allow) {
      log.push_back("expanding " + NodeName(node) + " children " + std::to_string(node->Count()) +
                    (node->Expanded() ? " expanded" : ""));
      if (refuse && *refuse == node) {
        allow = false;
        return;
      }
      // A node that was collapsed without a reset still has its children but is asked again when
      // it expands. Without this return its count would go from 2 to 4.
      if (node->Count() > 0) return;  // filled already
      for (const char* suffix : {"/x", "/y"}) {
        TTreeNode* child = Items().AddChild(node, node->Text() + suffix);
        // The node takes over the data, so destroyed tells how many filled-in nodes are really
        // gone. Roots carry no data and are not counted.
        child->SetData(std::make_unique<Tracked>(destroyed, child->Text()));
        // Nodes on levels 0 and 1 pass the mark on, so marks reach level 2 and the nodes on level
        // 3 have none. This ends a recursive expansion, which would otherwise fill the tree
        // forever.
        if (node->Level() < 2) child->SetHasChildren(true);
      }
    };
    OnExpanded = [this](TObject*, TTreeNode* node) {
      log.push_back("expanded " + NodeName(node) + " children " + std::to_string(node->Count()));
    };
    OnCollapsing = [this](TObject*, TTreeNode* node, bool& allow) {
      log.push_back("collapsing " + NodeName(node) + " children " + std::to_string(node->Count()));
      if (refuse && *refuse == node) {
        allow = false;
        return;
      }
      // The reset happens inside the before-event, while the collapse that asked is still under
      // way. CollapseReset does not ask again, so one Collapse() logs one collapsing line, then
      // the deletions, the reset line and one collapsed line.
      if (reset) {
        CollapseReset(node);
        log.push_back("reset " + NodeName(node) + " children " + std::to_string(node->Count()));
      }
    };
    OnCollapsed = [this](TObject*, TTreeNode* node) {
      // The mark is logged because a node emptied by a reset can expand again only if it kept it.
      log.push_back("collapsed " + NodeName(node) + " children " + std::to_string(node->Count()) +
                    (node->HasChildren() ? " marked" : ""));
    };
    OnChanging = [this](TObject*, TTreeNode* node, bool& allow) {
      // Selected() is still the old node here, while in OnChange it is already the new one.
      // Logging it in both places pins the moment at which the selection switches.
      log.push_back("changing to " + NodeName(node) + " from " + NodeName(Selected()));
      if (refuse && *refuse == node) allow = false;
    };
    OnChange = [this](TObject*, TTreeNode* node) {
      log.push_back("change " + NodeName(node) + " selected " + NodeName(Selected()));
    };
    OnDeletion = [this](TObject*, TTreeNode* node) { log.push_back("deletion " + NodeName(node)); };
  }

  // The root has the mark but no children, which is enough for Expand() to ask OnExpanding and let
  // it fill the node.
  TTreeNode* AddRoot(const std::string& text) {
    TTreeNode* node = Items().AddChild(nullptr, text);
    node->SetHasChildren(true);
    return node;
  }

  Log log;
  int destroyed = 0;
  // On by default, so a collapse throws the children away. Tests that look at children after a
  // collapse turn it off first.
  bool reset = true;
  std::optional<TTreeNode*> refuse;  // the node whose change a handler refuses

 protected:
  // The hook runs between the two events of a selection change.
  void Change(TTreeNode* node) override {
    // Logged before the inherited call, so the hook line stands ahead of the line that OnChange
    // writes.
    log.push_back("hook " + NodeName(node));
    TCustomTreeView::Change(node);
  }
};

class TreeViewTest : public ::testing::Test {
 protected:
  LazyTree tree{nullptr};
};

// The counts in the log carry the proof: 0 children when the before-event runs, 2 when the
// after-event does.
TEST_F(TreeViewTest, BeforeExpandRunsBeforeChildrenExistAndFillsTheNode) {
  TTreeNode* c = tree.AddRoot("C:");
  EXPECT_FALSE(c->ExpandedOnce());
  c->Expand();
  EXPECT_EQ(tree.log, (Log{"expanding C: children 0", "expanded C: children 2"}));
  EXPECT_TRUE(c->Expanded());
  EXPECT_TRUE(c->ExpandedOnce());
  EXPECT_EQ(ChildTexts(tree, c), (std::vector<std::string>{"C:/x", "C:/y"}));
  tree.log.clear();
  c->Expand();  // already expanded: no events, not read again
  EXPECT_TRUE(tree.log.empty());
  EXPECT_EQ(c->Count(), 2);
}

// Both the program's path and the user's path must stop before OnExpanding. If the handler ran, it
// would give the plain node two children.
TEST_F(TreeViewTest, NodeWithoutChildrenOrMarkDoesNotExpand) {
  TTreeNode* plain = tree.Items().AddChild(nullptr, "plain");
  plain->Expand();
  EXPECT_TRUE(tree.UserExpand(plain) == false);
  EXPECT_TRUE(tree.log.empty());
  EXPECT_FALSE(plain->Expanded());
  plain->Collapse();  // collapsed already: nothing asked
  EXPECT_TRUE(tree.log.empty());
}

TEST_F(TreeViewTest, BeforeCollapseRunsThenTheSubtreeIsGone) {
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand();
  c->Item(0)->Expand();
  // C:, its two children and the two children of C:/x. The collapse below removes all but C:,
  // hence 4 destroyed data objects and a count of 1.
  ASSERT_EQ(tree.Items().Count(), 5);
  tree.log.clear();
  c->Collapse();
  // A removed node is reported before its own children, and the reset line follows the last
  // deletion because the subtree is gone when CollapseReset returns.
  EXPECT_EQ(tree.log,
            (Log{"collapsing C: children 2", "deletion C:/x", "deletion C:/x/x", "deletion C:/x/y",
                 "deletion C:/y", "reset C: children 0", "collapsed C: children 0 marked"}));
  EXPECT_EQ(tree.destroyed, 4);
  EXPECT_FALSE(c->Expanded());
  EXPECT_TRUE(c->HasChildren());
  EXPECT_FALSE(c->ExpandedOnce());
  EXPECT_EQ(tree.Items().Count(), 1);
}

TEST_F(TreeViewTest, ExpandedSetExpandsAndCollapsesOneLevel) {
  TTreeNode* c = tree.AddRoot("C:");
  c->SetExpanded(true);
  EXPECT_EQ(tree.log, (Log{"expanding C: children 0", "expanded C: children 2"}));
  EXPECT_TRUE(c->Expanded());
  // The child has the mark and could expand, so this shows that SetExpanded does not descend.
  EXPECT_FALSE(c->Item(0)->Expanded());
  tree.log.clear();
  c->SetExpanded(false);
  EXPECT_FALSE(c->Expanded());
  ASSERT_FALSE(tree.log.empty());
  EXPECT_EQ(tree.log.front(), "collapsing C: children 2");
}

// The reset took the children and cleared ExpandedOnce, so the handler finds 0 children and fills
// the node afresh.
TEST_F(TreeViewTest, ResetNodeFiresTheBeforeExpandHandlerAgain) {
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand();
  c->Collapse();
  tree.log.clear();
  c->Expand();
  EXPECT_EQ(tree.log, (Log{"expanding C: children 0", "expanded C: children 2"}));
  EXPECT_EQ(c->Count(), 2);
}

TEST_F(TreeViewTest, PlainCollapseKeepsTheChildren) {
  tree.reset = false;
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand();
  c->Collapse();
  EXPECT_EQ(c->Count(), 2);
  // A plain collapse keeps the memory of the first expansion; only the reset in the test above
  // clears it.
  EXPECT_TRUE(c->ExpandedOnce());
  tree.log.clear();
  c->Expand();  // asked again, as for every expansion of a collapsed node
  EXPECT_EQ(tree.log.front(), "expanding C: children 2");
}

// Collapse and reset with the selection inside: the selection moves to the
// collapsed node through the hook and OnChange, without OnChanging, after the
// removed nodes are gone and before the collapse completes.
TEST_F(TreeViewTest, ResetMovesASelectionInsideToTheNode) {
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand();
  TTreeNode* x = c->Item(0);
  x->Expand();
  // The selected node is C:/x/y, two levels below C:, so the selection has to leave a whole
  // subtree and not just a direct child.
  tree.SetSelected(x->Item(1));
  tree.log.clear();
  c->Collapse();
  EXPECT_EQ(tree.Selected(), c);
  EXPECT_EQ(tree.log, (Log{"collapsing C: children 2", "deletion C:/x", "deletion C:/x/x",
                           "deletion C:/x/y", "deletion C:/y", "hook C:", "change C: selected C:",
                           "reset C: children 0", "collapsed C: children 0 marked"}));
}

TEST_F(TreeViewTest, CollapseMovesAHiddenSelectionToTheNode) {
  tree.reset = false;
  TTreeNode* c = tree.AddRoot("C:");
  TTreeNode* d = tree.AddRoot("D:");
  c->Expand();
  tree.SetSelected(c->Item(1));
  tree.log.clear();
  c->Collapse();
  EXPECT_EQ(tree.Selected(), c);
  // Nothing is deleted here, yet the selection still moves, because C:/y is no longer visible
  // under a collapsed C:. The move is not asked for, so there is no changing line.
  EXPECT_EQ(tree.log, (Log{"collapsing C: children 2",
                           "hook C:", "change C: selected C:", "collapsed C: children 2 marked"}));
  d->Expand();
  tree.SetSelected(d);
  tree.log.clear();
  d->Collapse();  // the selection is the node itself: it stays, no change
  EXPECT_EQ(tree.log, (Log{"collapsing D: children 2", "collapsed D: children 2 marked"}));
}

TEST_F(TreeViewTest, RefusalsLeaveTheStateAsItWas) {
  TTreeNode* c = tree.AddRoot("C:");
  TTreeNode* d = tree.AddRoot("D:");
  // D: is selected and expanded while refuse is still empty. Each refused case must leave this
  // state untouched, which is what lets all cases share one tree.
  tree.SetSelected(d);
  d->Expand();
  struct Case {
    const char* name;
    TTreeNode* refused;
    // Returns true if the change went through, so the loop expects false from every case.
    std::function<bool()> act;
    Log log;
  };
  const std::vector<Case> cases = {
      {"expand", c, [&] { return tree.UserExpand(c); }, {"expanding C: children 0"}},
      {"program expand",
       c,
       [&] {
         // Expand() is judged by the node's state afterwards. The recursive form must stop at the
         // refused node and log just the one question.
         c->Expand(true);
         return c->Expanded();
       },
       {"expanding C: children 0"}},
      {"collapse", d, [&] { return tree.UserCollapse(d); }, {"collapsing D: children 2"}},
      {"select", c, [&] { return tree.UserSelect(c); }, {"changing to C: from D:"}},
      {"deselect",
       nullptr,
       [&] {
         // Deselecting asks for a change to no node, so OnChanging receives null.
         d->SetSelected(false);
         return tree.Selected() == nullptr;
       },
       {"changing to none from D:"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    tree.log.clear();
    // Assigning a null pointer still fills the optional. In the deselect case it therefore refuses
    // the change to no node; it does not switch refusal off.
    tree.refuse = k.refused;
    EXPECT_FALSE(k.act());
    EXPECT_EQ(tree.log, k.log);
    EXPECT_FALSE(c->Expanded());
    EXPECT_EQ(c->Count(), 0);
    EXPECT_TRUE(d->Expanded());
    EXPECT_EQ(d->Count(), 2);
    EXPECT_EQ(tree.Selected(), d);
  }
}

TEST_F(TreeViewTest, SelectionAsksThenRunsTheHookThenTellsTheChange) {
  TTreeNode* c = tree.AddRoot("C:");
  TTreeNode* d = tree.AddRoot("D:");
  EXPECT_TRUE(tree.UserSelect(c));
  d->SetSelected(true);
  c->SetSelected(false);  // not the selected node: nothing
  tree.SetSelected(d);    // the selected node again: nothing
  // Two real changes give three lines each, and the two calls that change nothing add none.
  EXPECT_EQ(tree.log, (Log{"changing to C: from none", "hook C:", "change C: selected C:",
                           "changing to D: from C:", "hook D:", "change D: selected D:"}));
  EXPECT_TRUE(d->Selected());
  EXPECT_FALSE(c->Selected());
}

TEST_F(TreeViewTest, RecursiveExpandFillsEveryLevelAndRecursiveCollapseFoldsThem) {
  // With the reset on, the recursive collapse would delete the children and the final count could
  // not stay at 15.
  tree.reset = false;
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand(true);
  // Levels 0 and 1 carry the mark, level 2 children do not: 1 + 2 + 4 + 8.
  EXPECT_EQ(tree.Items().Count(), 15);
  int expanded = 0;
  for (int i = 0; i < tree.Items().Count(); ++i) expanded += tree.Items()[i]->Expanded() ? 1 : 0;
  // The nodes on levels 0 to 2 expand, 1 + 2 + 4 = 7. The 8 on the last level have neither
  // children nor the mark.
  EXPECT_EQ(expanded, 7);
  c->Collapse(true);
  for (int i = 0; i < tree.Items().Count(); ++i) EXPECT_FALSE(tree.Items()[i]->Expanded());
  EXPECT_EQ(tree.Items().Count(), 15);
}

TEST_F(TreeViewTest, MakeVisibleExpandsTheAncestorsThroughTheirHandlers) {
  tree.reset = false;
  TTreeNode* c = tree.AddRoot("C:");
  c->Expand(true);
  c->Collapse(true);
  // This is C:/y/x. Its ancestors C: and C:/y must open, outermost first, while its own state and
  // the sibling branch C:/x stay as they are.
  TTreeNode* deep = c->Item(1)->Item(0);
  tree.log.clear();
  deep->MakeVisible();
  EXPECT_TRUE(c->Expanded());
  EXPECT_TRUE(c->Item(1)->Expanded());
  EXPECT_FALSE(c->Item(0)->Expanded());
  EXPECT_EQ(tree.log, (Log{"expanding C: children 2", "expanded C: children 2",
                           "expanding C:/y children 2", "expanded C:/y children 2"}));
}

TEST_F(TreeViewTest, HandlerThatDeletesItsNodeEndsTheExpansion) {
  TTreeNode* c = tree.AddRoot("C:");
  // The new handler leaves allow untouched, so the expansion ends because the node is gone and not
  // because it was refused. After the handler returns the tree may not use the node again, and no
  // expanded line follows.
  tree.OnExpanding = [&](TObject*, TTreeNode* node, bool&) { node->Delete(); };
  EXPECT_FALSE(tree.UserExpand(c));
  EXPECT_EQ(tree.Items().Count(), 0);
  EXPECT_EQ(tree.log, (Log{"deletion C:"}));
}

TEST_F(TreeViewTest, ReadOnlyRefusesEditing) {
  TTreeNode* c = tree.AddRoot("C:");
  int asked = 0;
  tree.OnEditing = [&](TObject*, TTreeNode*, bool& allow) {
    ++asked;
    allow = c->Text() != "locked";
  };
  // OnEdited may alter the text before it is stored, so ending the edit with "locked" gives
  // "locked!".
  tree.OnEdited = [&](TObject*, TTreeNode*, std::string& s) { s += "!"; };
  tree.SetReadOnly(true);
  EXPECT_FALSE(tree.UserBeginEdit(c));
  EXPECT_FALSE(tree.UserEndEdit(c, "new"));
  // Read-only is checked before the handler, which is never consulted while it is set.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(c->Text(), "C:");
  tree.SetReadOnly(false);
  EXPECT_TRUE(tree.UserBeginEdit(c));
  EXPECT_TRUE(tree.UserEndEdit(c, "locked"));
  EXPECT_EQ(c->Text(), "locked!");
  // Setting the text from the program does not pass through OnEdited. The text is exactly
  // "locked", with no "!" added, and so OnEditing refuses it.
  c->SetText("locked");
  EXPECT_FALSE(tree.UserBeginEdit(c));  // the handler decides
  EXPECT_EQ(asked, 2);
}

// --- The child sort ---

class TreeSortTest : public ::testing::Test {
 protected:
  // Appends the texts in the given order, at the top level for a null parent, and hands the parent
  // back so that a call can be nested.
  TTreeNode* Fill(TTreeNode* parent, const std::vector<std::string>& texts) {
    for (const auto& t : texts) tree.Items().AddChild(parent, t);
    return parent;
  }
  TCustomTreeView tree{nullptr};
};

TEST_F(TreeSortTest, SortsChildrenByTextIgnoringCaseAndKeepsTies) {
  struct Case {
    std::vector<std::string> in, out;
  };
  // Letters and digits only, which every collation orders alike.
  const std::vector<Case> cases = {
      {{"b", "B", "a", "A"}, {"a", "A", "b", "B"}},
      {{"Zeta", "alpha", "Beta", "ALPHA", "beta"}, {"alpha", "ALPHA", "Beta", "beta", "Zeta"}},
      {{"abc", "ab", "ABCD", "a"}, {"a", "ab", "abc", "ABCD"}},
      {{"2", "10", "1"}, {"1", "10", "2"}},
      {{"x"}, {"x"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    tree.Items().Clear();
    TTreeNode* parent = Fill(tree.Items().AddChild(nullptr, "P"), c.in);
    tree.SortChildren(parent);
    EXPECT_EQ(ChildTexts(tree, parent), c.out);
    // Each child's own index must follow the new order, not the order of insertion.
    for (int i = 0; i < parent->Count(); ++i) EXPECT_EQ(parent->Item(i)->Index(), i);
  }
}

TEST_F(TreeSortTest, SortIsNotRecursiveAndMovesSubtreesWhole) {
  TTreeNode* p = tree.Items().AddChild(nullptr, "P");
  TTreeNode* b = tree.Items().AddChild(p, "b");
  Fill(b, {"z", "y"});
  Fill(p, {"a"});
  tree.SortChildren(p);
  EXPECT_EQ(ChildTexts(tree, p), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ChildTexts(tree, b), (std::vector<std::string>{"z", "y"}));
  EXPECT_EQ(test::WalkTexts(tree.Items()), (std::vector<std::string>{"P", "a", "b", "z", "y"}));
  // Before the sort the document order was P, b, z, y, a, so index 4 was "a". Access by index must
  // follow the move just as the GetNext walk does.
  EXPECT_EQ(tree.Items().Item(4)->Text(), "y");
}

TEST_F(TreeSortTest, SortsTheTopLevelForNoNode) {
  Fill(nullptr, {"D:", "a:", "C:"});
  // A null node means the top level. Ignoring case puts "a:" first, where a plain byte comparison
  // would put it last.
  tree.SortChildren(nullptr);
  EXPECT_EQ(ChildTexts(tree, nullptr), (std::vector<std::string>{"a:", "C:", "D:"}));
}

// Many names: the result agrees with CompareText pair by pair and keeps the
// order of equal names.
TEST_F(TreeSortTest, AgreesWithTheLocaleComparison) {
  TTreeNode* p = tree.Items().AddChild(nullptr, "P");
  std::vector<std::string> names;
  unsigned seed = 7;  // a fixed pseudo-random mix of ties and near-ties
  for (int i = 0; i < 300; ++i) {
    std::string s;
    // The length is 1 to 3 and is fixed before the loop changes seed: the first seed, 7, gives 1 +
    // 7 % 3 = 2 characters.
    for (int k = 0, n = 1 + static_cast<int>(seed % 3); k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      // Five characters allow 5 + 25 + 125 = 155 different names, so 300 names are certain to
      // contain repeats, and ignoring case leaves fewer still.
      const char* alphabet = "abAB1";
      // The higher bits are used because the low bits of such a generator repeat after a short
      // cycle.
      s += alphabet[(seed >> 16) % 5];
    }
    // Both lists get the names in the same order. Ties are settled by that order, so the
    // comparison below depends on it.
    names.push_back(s);
    tree.Items().AddChild(p, s);
  }
  tree.SortChildren(p);
  // Equal texts ("ab", "AB") keep their order, as a stable sort keeps it.
  std::stable_sort(names.begin(), names.end(),
                   [](const auto& x, const auto& y) { return CompareText(x, y) < 0; });
  for (int i = 0; i < p->Count(); ++i) ASSERT_EQ(p->Item(i)->Text(), names[i]) << i;
}

}  // namespace
}  // namespace dv
