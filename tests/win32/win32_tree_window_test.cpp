// The native tree view mirrors the control's nodes, and what a person does
// with the keyboard goes through the control's before-events.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/TreeView.h"
#include "platform/win32/Win32TreeWindow.h"

namespace dv {
namespace {

class TreeWindowTest : public test::FrontEndTest {
 protected:
  // The handle is read once, after the form is shown, and the helpers below all use it. A test
  // that has the window made again, as a new parent does further down, must read the handle anew.
  TreeWindowTest() : tree_(Add<TCustomTreeView>(0, 0, 200, 250)) {
    form.Show();
    hwnd = Hwnd(tree_);
  }

  // The native items in document order, each indented by its level.
  std::vector<std::string> NativeItems() const {
    std::vector<std::string> out;
    Walk(TreeView_GetRoot(hwnd), 0, out);
    return out;
  }
  // Goes along the siblings in the loop and down into the children by recursion, so a parent
  // stands before its children. The level becomes leading spaces: "a2" under "Alpha" is listed as
  // " a2". Collapsed children are listed too, as TreeView_GetChild does not depend on the
  // expansion.
  void Walk(HTREEITEM item, int level, std::vector<std::string>& out) const {
    for (; item != nullptr; item = TreeView_GetNextSibling(hwnd, item)) {
      char text[260] = {};
      TVITEMA tv{};
      tv.mask = TVIF_TEXT | TVIF_HANDLE;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = sizeof text;
      ::SendMessageA(hwnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
      out.push_back(std::string(static_cast<std::size_t>(level), ' ') + text);
      Walk(TreeView_GetChild(hwnd, item), level + 1, out);
    }
  }
  HTREEITEM Selection() const { return TreeView_GetSelection(hwnd); }
  std::string SelectedText() const {
    char text[260] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = Selection();
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    // Without a selection there is no item to ask for, and the empty buffer would look like a node
    // with an empty name.
    if (tv.hItem == nullptr) return "(none)";
    ::SendMessageA(hwnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
  }
  // Looks only at items whose parents are all expanded and takes the first one with this text.
  // False therefore also comes back for a node under a collapsed parent or a text that is not
  // there, so it does not prove that the node exists.
  bool NativeExpanded(const std::string& text) const {
    for (HTREEITEM item = TreeView_GetRoot(hwnd); item != nullptr;
         item = TreeView_GetNextVisible(hwnd, item)) {
      char buf[260] = {};
      TVITEMA tv{};
      tv.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_STATE;
      tv.hItem = item;
      tv.pszText = buf;
      tv.cchTextMax = sizeof buf;
      tv.stateMask = TVIS_EXPANDED;
      ::SendMessageA(hwnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
      if (text == buf) return (tv.state & TVIS_EXPANDED) != 0;
    }
    return false;
  }
  // The key is sent straight to the tree's window, so it does not need the focus, and no character
  // or key-up message goes with it.
  void Key(WPARAM key) {
    ::SendMessageA(hwnd, WM_KEYDOWN, key, 0);
    Pump();
  }

  TCustomTreeView& tree_;
  HWND hwnd = nullptr;
};

TEST_F(TreeWindowTest, ItemsFollowInsertionsRemovalsSortsAndClearing) {
  ASSERT_NE(hwnd, nullptr);
  TTreeNodes& n = tree_.Items();
  TTreeNode* b = n.AddChild(nullptr, "beta");
  TTreeNode* a = n.AddChild(nullptr, "Alpha");
  n.AddChild(a, "a2");
  TTreeNode* a1 = n.AddChild(a, "a1");
  EXPECT_EQ(NativeItems(), (std::vector<std::string>{"beta", "Alpha", " a2", " a1"}));
  EXPECT_EQ(TreeView_GetCount(hwnd), 4u);

  // The top level and the children of Alpha are sorted by a call each; Alpha must take its
  // children along when it moves before beta.
  tree_.SortChildren(nullptr);
  tree_.SortChildren(a);
  EXPECT_EQ(NativeItems(), (std::vector<std::string>{"Alpha", " a1", " a2", "beta"}));

  a1->SetText("a0 renamed");
  EXPECT_EQ(NativeItems()[1], " a0 renamed");
  a1->Delete();
  b->Delete();
  EXPECT_EQ(NativeItems(), (std::vector<std::string>{"Alpha", " a2"}));
  n.Clear();
  EXPECT_TRUE(NativeItems().empty());
  EXPECT_EQ(TreeView_GetCount(hwnd), 0u);
}

// A deep branch of long names in a narrow tree: the selected node is
// brought into view sideways and from top to bottom, whoever selected it,
// and again when the window grows back.
TEST_F(TreeWindowTest, TheSelectedNodeIsBroughtIntoViewBothWays) {
  tree_.SetBounds(0, 0, 120, 90);
  TTreeNodes& n = tree_.Items();
  TTreeNode* top = n.AddChild(nullptr, "C:\\");
  TTreeNode* deep = top;
  // Each level is indented further than the last, which pushes the deepest label to the right of a
  // window 120 wide. The 30 siblings after the branch make the tree much taller than its 90
  // pixels.
  for (int level = 0; level < 8; ++level)
    deep = n.AddChild(deep, "a rather long folder name " + std::to_string(level));
  for (int i = 0; i < 30; ++i) n.AddChild(top, "sibling " + std::to_string(i));
  // Gives a text instead of a bool, so that a failed comparison prints where the label was.
  // Sideways only the left edge counts, as a long name may be wider than the window; from top to
  // bottom the whole label must fit.
  const auto in_view = [this](const TTreeNode* node) {
    HTREEITEM item = static_cast<Win32TreeWindow*>(Win32Window::Of(&tree_))->ItemOf(node);
    RECT label{};
    // TVM_GETITEMRECT reads the item's handle from the start of the same RECT that it then fills.
    // TRUE in the message asks for the rectangle of the text alone, not of the whole row.
    std::memcpy(&label, &item, sizeof item);
    if (!::SendMessageA(hwnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)))
      return std::string("not shown");
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (label.left < 0 || label.left >= client.right)
      return "left at " + std::to_string(label.left);
    if (label.top < 0 || label.bottom > client.bottom) return "top at " + std::to_string(label.top);
    return std::string("in view");
  };

  tree_.SetSelected(deep);  // the program's choice
  EXPECT_EQ(in_view(deep), "in view");
  tree_.SetSelected(top);
  EXPECT_EQ(in_view(top), "in view");
  tree_.SetSelected(deep);
  EXPECT_EQ(in_view(deep), "in view");
  Key(VK_HOME);  // a person's
  EXPECT_EQ(tree_.Selected(), top);
  EXPECT_EQ(in_view(top), "in view");

  // Shrunk to nothing (an icon) and restored: in view again.
  tree_.SetSelected(n.Item(n.Count() - 1));
  // No row fits into a height of 0, and the scroll to the top leads away from the last node.
  // Growing back to 90 must bring it into view with no new selection made.
  tree_.SetBounds(0, 0, 120, 0);
  ::SendMessageA(hwnd, WM_VSCROLL, SB_TOP, 0);
  tree_.SetBounds(0, 0, 120, 90);
  EXPECT_EQ(in_view(tree_.Selected()), "in view");
}

// A tree keeps its selection shown while the focus is elsewhere, unless it
// hides it.
TEST_F(TreeWindowTest, TheSelectionStaysShownWithoutTheFocusUnlessHidden) {
  // Reads the style from the live window at each call, through the handle taken at the start, so
  // the property has to reach the window that already exists.
  const auto shows_always = [this] {
    return (::GetWindowLongPtrA(hwnd, GWL_STYLE) & TVS_SHOWSELALWAYS) != 0;
  };
  EXPECT_FALSE(shows_always());  // the control's default hides it
  tree_.SetHideSelection(false);
  EXPECT_TRUE(shows_always());
}

// The tree is drawn in its own colour: the window colour by default, the
// form's while ParentColor is on, any colour it is given.
TEST_F(TreeWindowTest, TheBackgroundIsTheControlsOwnColour) {
  EXPECT_EQ(tree_.Color(), clWindow);
  EXPECT_EQ(TreeView_GetBkColor(hwnd), ::GetSysColor(COLOR_WINDOW));
  tree_.SetParentColor(true);
  EXPECT_EQ(tree_.Color(), clBtnFace);
  EXPECT_EQ(TreeView_GetBkColor(hwnd), ::GetSysColor(COLOR_BTNFACE));
  // A colour given while ParentColor is on must win over the form's. The plain value reaches the
  // window unchanged, while clWindow and clBtnFace above arrive as the system's current colours.
  tree_.SetColor(static_cast<TColor>(0x00336699));
  EXPECT_EQ(TreeView_GetBkColor(hwnd), static_cast<COLORREF>(0x00336699));
}

TEST_F(TreeWindowTest, AWindowMadeLaterShowsTheNodesThatExist) {
  TCustomTreeView& other = MakeComponent<TCustomTreeView>(form);
  TTreeNode* root = other.Items().AddChild(nullptr, "C:\\");  // makes the window, parked
  other.Items().AddChild(root, "DATA");
  other.SetParent(&form);  // a new parent window: made again
  // Read only now, because SetParent has replaced the window that the first node made.
  HWND h = Hwnd(other);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(::GetParent(h), Hwnd(form));
  EXPECT_EQ(TreeView_GetCount(h), 2u);
}

TEST_F(TreeWindowTest, KeysExpandThroughTheBeforeEventWhichMayFillOrRefuse) {
  TTreeNode* lazy = tree_.Items().AddChild(nullptr, "Lazy");
  // Marks the node as expandable while it has no child yet, so that the Right key has something to
  // ask OnExpanding about.
  lazy->SetHasChildren(true);
  TTreeNode* locked = tree_.Items().AddChild(nullptr, "Locked");
  locked->SetHasChildren(true);
  int asked = 0;
  tree_.OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    ++asked;
    if (node == locked) allow = false;
    // The count check keeps a later expansion from adding a second "Filled".
    if (node == lazy && node->Count() == 0) tree_.Items().AddChild(node, "Filled");
  };
  tree_.SetSelected(lazy);
  EXPECT_EQ(SelectedText(), "Lazy");
  Key(VK_RIGHT);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(lazy->Expanded());
  EXPECT_TRUE(NativeExpanded("Lazy"));
  EXPECT_EQ(NativeItems(), (std::vector<std::string>{"Lazy", " Filled", "Locked"}));

  Key(VK_LEFT);  // collapses
  EXPECT_FALSE(lazy->Expanded());
  EXPECT_FALSE(NativeExpanded("Lazy"));

  tree_.SetSelected(locked);
  Key(VK_RIGHT);
  // One question for Lazy and one for Locked; the collapse by the Left key did not ask.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(locked->Expanded());
  EXPECT_FALSE(NativeExpanded("Locked"));
}

TEST_F(TreeWindowTest, ASelectionByKeyGoesThroughTheControlAndARefusalIsShown) {
  TTreeNode* first = tree_.Items().AddChild(nullptr, "First");
  TTreeNode* second = tree_.Items().AddChild(nullptr, "Second");
  tree_.Items().AddChild(nullptr, "Third");
  std::vector<std::string> changes;
  tree_.OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node->Text()); };
  tree_.SetSelected(first);
  Key(VK_DOWN);
  EXPECT_EQ(tree_.Selected(), second);
  // OnChange tells of both selections, the program's "First" and the key's "Second".
  EXPECT_EQ(changes, (std::vector<std::string>{"First", "Second"}));

  tree_.OnChanging = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  Key(VK_DOWN);
  // The refused key must leave the control and the native tree on the same node, and OnChange must
  // stay silent: still two entries.
  EXPECT_EQ(tree_.Selected(), second);
  EXPECT_EQ(SelectedText(), "Second");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(TreeWindowTest, TheProgramsExpansionAndSelectionAreShown) {
  TTreeNode* a = tree_.Items().AddChild(nullptr, "A");
  TTreeNode* inner = tree_.Items().AddChild(a, "Inner");
  // Expands A, the parent, which the check of the native state below relies on.
  inner->MakeVisible();
  tree_.SetSelected(inner);
  EXPECT_TRUE(NativeExpanded("A"));
  EXPECT_EQ(SelectedText(), "Inner");
  tree_.CollapseReset(a);  // the selection moves to A, the children go
  EXPECT_EQ(SelectedText(), "A");
  // NativeItems also lists the children of collapsed nodes, so "A" alone means that Inner was
  // removed and not merely hidden.
  EXPECT_EQ(NativeItems(), std::vector<std::string>{"A"});
}

TEST_F(TreeWindowTest, AnErrorInAHandlerReachesTheErrorReport) {
  TTreeNode* node = tree_.Items().AddChild(nullptr, "Bad");
  node->SetHasChildren(true);
  tree_.OnExpanding = [](TObject*, TTreeNode*, bool&) {
    throw Exception("Directory not valid !!!");
  };
  tree_.SetSelected(node);
  Key(VK_RIGHT);
  // The exception is thrown while the tree handles the key, yet Key() returns normally; the
  // message is reported once and the node stays collapsed.
  EXPECT_EQ(errors, std::vector<std::string>{"Directory not valid !!!"});
  EXPECT_FALSE(NativeExpanded("Bad"));
}

}  // namespace
}  // namespace dv
