// The tree view's window: the model mirrors the nodes through every kind of
// change, and a person's clicks and keys go through the control's own
// operations and before-events.
#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <random>

#include "platform/base/Exceptions.h"
#include "platform/controls/TreeView.h"
#include "platform/qt/QtTreeWindow.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

// Runs a tree control beside its Qt window and compares the two after changes made from either
// side. The fixture shows a panel, puts the tree in it and creates the tree's window, so that
// tests can reach the view and the model at once. Tests then change nodes through the control or
// send clicks and keys to the view, and mostly finish with ExpectMirrored, which walks the nodes
// from the top level down. Node pointers are the common key: At turns one into a model index, and
// it must not be used once its node is deleted.
class TreeWindowTest : public FrontEndFixture {
 protected:
  TreeWindowTest() {
    panel_.SetBounds(0, 0, 300, 400);
    panel_.HandleNeeded();
    QtWindow::WidgetOf(&panel_)->show();
    tree.SetParent(&panel_);
    tree.SetAlign(alClient);
    // Window(), View(), Model() and At() all go through the tree's window, so it has to exist
    // before a test body runs.
    tree.HandleNeeded();
  }

  QtTreeWindow& Window() const { return *WindowOf<QtTreeWindow>(tree); }
  QTreeView* View() const { return Window().View(); }
  QtTreeModel& Model() const { return Window().Model(); }
  // A null node stands for the top level: ExpectMirrored uses At(nullptr) as the parent index of
  // the top rows.
  QModelIndex At(const TTreeNode* node) const { return Model().IndexOf(node); }

  TTreeNode* Add(TTreeNode* parent, const std::string& text) {
    return tree.Items().AddChild(parent, text);
  }

  // A click on the expand button of node's row.
  void ClickButton(const TTreeNode* node) {
    const QModelIndex at = At(node);
    View()->scrollTo(at);
    const QRect row = View()->visualRect(at);
    // visualRect starts to the right of the branch area, so half an indentation to its left is the
    // middle of the button: with an indentation of 20 the click lands 10 pixels before the row's
    // left edge.
    Click(View()->viewport(), QPoint(row.left() - View()->indentation() / 2, row.center().y()));
  }

  // The model and the view against the control, node by node.
  void ExpectMirrored(const TTreeNode* parent = nullptr) const {
    const QModelIndex p = At(parent);
    const int count = parent != nullptr ? parent->Count() : tree.Items().TopLevelCount();
    // A wrong count stops this level before any row is indexed. ASSERT leaves only the current
    // call, so the callers up the recursion go on with their own rows.
    ASSERT_EQ(Model().rowCount(p), count) << (parent ? parent->Text() : "top level");
    for (int i = 0; i < count; ++i) {
      const TTreeNode* node = parent != nullptr ? parent->Item(i) : tree.Items().TopLevelItem(i);
      const QModelIndex at = Model().index(i, 0, p);
      ASSERT_EQ(QtTreeModel::NodeOf(at), node);
      EXPECT_EQ(Model().parent(at), p);
      EXPECT_EQ(at.data().toString().toStdString(), node->Text());
      // A node counts as having children through real ones or through its mark alone, so a marked
      // node without rows must still report true.
      EXPECT_EQ(Model().hasChildren(at), node->Count() > 0 || node->HasChildren()) << node->Text();
      EXPECT_EQ(View()->isExpanded(at), node->Expanded()) << node->Text();
      ExpectMirrored(node);
    }
    // The recursion passes a node as parent, so the selection is compared once, in the outermost
    // call.
    if (parent == nullptr) {
      const QModelIndexList shown = View()->selectionModel()->selectedRows();
      if (tree.Selected() == nullptr) {
        EXPECT_TRUE(shown.empty());
      } else {
        EXPECT_EQ(shown, QModelIndexList{At(tree.Selected())});
        EXPECT_EQ(View()->currentIndex(), At(tree.Selected()));
      }
    }
  }

  // Declared before the tree, so it is destroyed after it: the parent outlives its child.
  TWinControl panel_{nullptr};
  TCustomTreeView tree{nullptr};
};

// The view is drawn in the tree's own colour: the desktop's window (base)
// colour by default, its parent's while ParentColor is on, any colour it is given.
TEST_F(TreeWindowTest, TheBackgroundIsTheControlsOwnColour) {
  const QPalette desktop = QApplication::palette();
  EXPECT_EQ(tree.Color(), clWindow);
  EXPECT_EQ(View()->palette().color(QPalette::Base), desktop.color(QPalette::Base));
  panel_.SetColor(static_cast<TColor>(0x00112233));
  tree.SetParentColor(true);
  // A TColor keeps red in its lowest byte: 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
  EXPECT_EQ(View()->palette().color(QPalette::Base), QColor(0x33, 0x22, 0x11));
  tree.SetColor(clBtnFace);
  EXPECT_FALSE(tree.ParentColor());
  EXPECT_EQ(View()->palette().color(QPalette::Base), desktop.color(QPalette::Window));
}

TEST_F(TreeWindowTest, MirrorsNodesTextsAndMarksBeforeChildrenExist) {
  TTreeNode* a = Add(nullptr, "Alpha");
  Add(a, "child");
  TTreeNode* b = Add(nullptr, "Beta");
  b->SetHasChildren(true);
  Add(nullptr, "Gamma");
  ExpectMirrored();
  EXPECT_TRUE(Model().hasChildren(At(b)));
  EXPECT_EQ(Model().rowCount(At(b)), 0);
  b->SetText("Beta 2");
  EXPECT_EQ(At(b).data().toString(), QStringLiteral("Beta 2"));
}

TEST_F(TreeWindowTest, ClickOnButtonExpandsThroughTheBeforeHandler) {
  TTreeNode* drive = Add(nullptr, "C:");
  drive->SetHasChildren(true);
  int asked = 0;
  // The rows arrive while the expansion is still under way, and the view must show them when it
  // opens. Leaving the bool alone lets the expansion proceed.
  tree.OnExpanding = [&](TObject*, TTreeNode* node, bool&) {
    ++asked;
    Add(node, "TOOLS");
    Add(node, "WINDOWS");
  };
  ClickButton(drive);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(drive->Expanded());
  ASSERT_EQ(Model().rowCount(At(drive)), 2);
  EXPECT_EQ(Model().index(1, 0, At(drive)).data().toString(), QStringLiteral("WINDOWS"));
  ExpectMirrored();
}

TEST_F(TreeWindowTest, RefusedExpansionAndCollapsePutTheViewBack) {
  TTreeNode* a = Add(nullptr, "A");
  a->SetHasChildren(true);
  bool allow = false;
  // Both handlers read allow by reference, so flipping it below changes the answer without setting
  // them again.
  tree.OnExpanding = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
  tree.OnCollapsing = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
  ClickButton(a);
  EXPECT_FALSE(a->Expanded());
  EXPECT_FALSE(View()->isExpanded(At(a)));

  allow = true;
  // This OnExpanding adds nothing, so the node gets a real child before the expansion that is
  // meant to succeed.
  Add(a, "x");
  ClickButton(a);
  ASSERT_TRUE(a->Expanded());
  allow = false;
  ClickButton(a);
  EXPECT_TRUE(a->Expanded());
  EXPECT_TRUE(View()->isExpanded(At(a)));
  ExpectMirrored();
}

TEST_F(TreeWindowTest, CollapseThatDiscardsChildrenMovesSelectionToTheNode) {
  TTreeNode* a = Add(nullptr, "A");
  // The inner Add returns a1, which makes deep a grandchild of a; the selection therefore has to
  // climb two levels.
  TTreeNode* deep = Add(Add(a, "a1"), "a1x");
  Add(a, "a2");
  Add(nullptr, "B");
  deep->MakeVisible();
  tree.SetSelected(deep);
  std::vector<const TTreeNode*> changes;
  tree.OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node); };
  // The children are deleted from inside the before-event, while the click is still being handled.
  // From then on deep no longer exists, and only a may be used.
  tree.OnCollapsing = [&](TObject*, TTreeNode* node, bool&) { tree.CollapseReset(node); };
  ClickButton(a);
  EXPECT_FALSE(a->Expanded());
  EXPECT_EQ(a->Count(), 0);
  EXPECT_EQ(tree.Selected(), a);
  EXPECT_EQ(changes, std::vector<const TTreeNode*>{a});
  EXPECT_TRUE(Model().hasChildren(At(a)));  // the mark stays: it can be filled again
  ExpectMirrored();
}

TEST_F(TreeWindowTest, ClicksAndKeysSelectUnlessTheControlRefuses) {
  TTreeNode* a = Add(nullptr, "A");
  TTreeNode* b = Add(nullptr, "B");
  TTreeNode* c = Add(nullptr, "C");
  ClickRow(View(), At(a));
  EXPECT_EQ(tree.Selected(), a);
  Key(View(), Qt::Key_Down);
  EXPECT_EQ(tree.Selected(), b);

  tree.OnChanging = [&](TObject*, TTreeNode* node, bool& allow) { allow = node != c; };
  ClickRow(View(), At(c));
  EXPECT_EQ(tree.Selected(), b);
  // The current index has to return as well as the selection, since the next arrow key starts from
  // it.
  EXPECT_EQ(View()->currentIndex(), At(b));
  EXPECT_TRUE(View()->selectionModel()->isSelected(At(b)));
}

TEST_F(TreeWindowTest, ProgramChangesReachTheView) {
  TTreeNode* top = Add(nullptr, "top");
  TTreeNode* zulu = Add(top, "zulu");
  Add(zulu, "inner");
  TTreeNode* alpha = Add(top, "alpha");
  Add(top, "mike");
  top->Expand();
  zulu->Expand();
  tree.SetSelected(zulu);
  ExpectMirrored();

  tree.SortChildren(top);  // the expanded, selected child moves and stays so
  // Added as zulu, alpha, mike; sorted as alpha 0, mike 1, zulu 2.
  EXPECT_EQ(At(zulu).row(), 2);
  ExpectMirrored();

  alpha->Delete();
  ExpectMirrored();
  zulu->Delete();  // the selection goes with it
  EXPECT_EQ(tree.Selected(), nullptr);
  ExpectMirrored();

  tree.Items().Clear();
  EXPECT_EQ(Model().rowCount(QModelIndex()), 0);
  ExpectMirrored();
}

// The expand button as drawn: a look-ahead scan sets a node's mark only
// after its row exists, inside a hold or outside one.
TEST_F(TreeWindowTest, MarkSetAfterTheRowIsShownDrawsAnExpandButton) {
  tree.SetShowLines(false);  // the buttons alone: lines differ by the rows below
  TTreeNode* plain = Add(nullptr, "plain");
  TTreeNode* early = Add(nullptr, "early");
  early->SetHasChildren(true);
  TTreeNode* held = Add(nullptr, "held");
  TTreeNode* late = Add(nullptr, "late");
  tree.SetSelected(plain);  // row backgrounds alike for the others
  Settle();
  // Grabs just the strip left of the row's text, where the button is drawn, so the differing
  // captions don't affect the comparison.
  auto button = [&](const TTreeNode* node) {
    const QRect row = View()->visualRect(At(node));
    return View()->viewport()->grab(QRect(0, row.top(), row.left(), row.height())).toImage();
  };
  // First shows that the pictures can tell a marked node from an unmarked one; without this the
  // equalities at the end would prove nothing.
  ASSERT_NE(button(early), button(late));
  ASSERT_EQ(button(held), button(late));
  {
    // The mark is set while updates are held, and the block's end releases the hold; the button
    // must still appear afterwards.
    TTreeUpdateGuard hold(tree);
    held->SetHasChildren(true);
  }
  late->SetHasChildren(true);
  Settle();
  EXPECT_EQ(button(held), button(early));
  EXPECT_EQ(button(late), button(early));
}

TEST_F(TreeWindowTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
  TTreeNode* a = Add(nullptr, "A");
  TTreeNode* b = Add(nullptr, "B");
  tree.OnChange = [&](TObject*, TTreeNode* node) {
    if (node == b) throw EInvalidOperation("Directory not valid !!!");
  };
  // The handler throws beneath Qt's event delivery, which an exception must not cross, so the
  // error has to end as one recorded report.
  ClickRow(View(), At(b));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].is_error_report);
  EXPECT_EQ(dialogs_[0].text, "Directory not valid !!!");
  ClickRow(View(), At(a));
  EXPECT_EQ(tree.Selected(), a);
  EXPECT_EQ(dialogs_.size(), 1u);
}

// Random programs of additions, removals, sorts, collapses and selections:
// after each step the model and the view agree with the control.
TEST_F(TreeWindowTest, StaysInStepThroughRandomChanges) {
  // A fixed seed repeats the same steps on each run of a build, so a failure can be replayed.
  // Adding or removing a draw changes all the steps after it.
  std::mt19937 random(20240601);
  std::vector<TTreeNode*> nodes;
  // Collects the nodes afresh for each pick, because an earlier step may have deleted some. An
  // empty tree gives null, which the cases below either guard against or pass on as the top level.
  auto pick = [&]() -> TTreeNode* {
    std::vector<TTreeNode*> all;
    for (int i = 0; i < tree.Items().Count(); ++i) all.push_back(tree.Items().Item(i));
    if (all.empty()) return nullptr;
    return all[random() % all.size()];
  };
  int name = 0;
  for (int step = 0; step < 400; ++step) {
    TTreeNode* node = pick();
    // Additions take three draws in nine, about 133 of 400 steps, while Delete gets one in nine
    // and then acts one time in three, about 15. The tree thus tends to grow, though a removal
    // takes its whole subtree.
    switch (random() % 9) {
      case 0:
      case 1:
      case 2:
        // The random number puts the texts out of order, which gives the sorts work to do; the
        // counter keeps each text unique.
        Add(random() % 4 == 0 ? nullptr : node,
            "n" + std::to_string(random() % 1000) + "_" + std::to_string(name++));
        break;
      case 3:
        if (node != nullptr && random() % 3 == 0) node->Delete();
        break;
      case 4:
        tree.SortChildren(random() % 3 == 0 ? nullptr : node);
        break;
      case 5:
        if (node != nullptr) node->Expand(random() % 4 == 0);
        break;
      case 6:
        if (node != nullptr) node->Collapse();
        break;
      case 7:
        if (node != nullptr) tree.CollapseReset(node);
        break;
      case 8:
        tree.SetSelected(node);
        if (node != nullptr) node->MakeVisible();
        break;
    }
    // Events run on only 20 of the 400 steps, so most comparisons are made without waiting for the
    // event loop.
    if (step % 20 == 0) Settle();
    ExpectMirrored();
    // A fatal failure inside ExpectMirrored ends only that call; without this check the loop would
    // go on and repeat the failure.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace dv::test
