// A person's keys, mouse and pointer on the native windows reach the
// controls' events with the platform's arguments: keys swallowed before the
// native control, a right-click that opens the native menu and chooses an
// item, a drag from a list row that drops on a tree node, a tool tip and
// the frame and lines.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "platform/controls/Drag.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualKeys.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using Lines = std::vector<std::string>;

// The cast covers two cases with one test: a null pointer and an object that is not a component
// both give "nil", so a handler can log whatever sender, source or target it is passed.
std::string NameOf(const TObject* o) {
  const auto* c = dynamic_cast<const TComponent*>(o);
  return c == nullptr ? std::string("nil") : c->Name();
}

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Packs client co-ordinates as mouse messages carry them, x in the low word and y in the high one.
// They are signed 16-bit values: -120 travels as 0xFF88 and reads back as -120, which the drag
// test needs because the tree lies to the left of the list's origin.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<short>(x), static_cast<short>(y)); }

// The text of the tool tip that some tool tip window shows over a window.
struct TipSearch {
  HWND tool;
  std::string text;
};

// Called once for each window of the enumeration. It returns TRUE whatever it finds, so the search
// goes through all the windows and the last tip with a text for the tool wins; with no such tip
// the text stays empty.
BOOL CALLBACK FindTip(HWND h, LPARAM l) {
  auto* search = reinterpret_cast<TipSearch*>(l);
  char name[64] = {};
  ::GetClassNameA(h, name, sizeof name);
  // The class is checked before the query because message numbers from WM_USER up mean different
  // things to different window classes.
  if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0) return TRUE;
  char text[128] = {};
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // With this flag the tool is identified by its window handle in uId, not by a number the owner
  // chose.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = search->tool;
  tool.uId = reinterpret_cast<UINT_PTR>(search->tool);
  tool.lpszText = text;
  ::SendMessageA(h, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  // An empty answer is ignored, so a tip window that does not know the tool cannot wipe out a text
  // found earlier.
  if (text[0] != 0) search->text = text;
  return TRUE;
}

class InputTest : public test::FrontEndTest {
 protected:
  InputTest()
      : tree_(Add<TCustomTreeView>(0, 0, 150, 250)),
        list_(Add<TCustomListView>(150, 0, 200, 250)),
        pane_(Add<TWinControl>(0, 250, 350, 20)) {
    tree_.SetName("Tree1");
    list_.SetName("List1");
    pane_.SetName("Pane1");
    list_.SetViewStyle(vsReport);
    list_.SetSortType(stText);
    list_.Columns().Add()->SetCaption("File Name");
    list_.Columns().Item(0)->SetWidth(150);
    for (const char* caption : {"a.txt", "b.txt", "c.txt"})
      list_.Items().Add()->SetCaption(caption);
    TTreeNode* c = tree_.Items().AddChild(nullptr, "C:");
    tree_.Items().AddChild(nullptr, "D:");
    tree_.SetSelected(c);
    form.Show();
    Pump();
    for (TWinControl* control :
         {static_cast<TWinControl*>(&tree_), static_cast<TWinControl*>(&list_), &pane_}) {
      control->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) {
        log.push_back("down " + NameOf(s) + " " + std::to_string(key) + " " +
                      std::to_string(shift));
        if (key == swallow) key = 0;
      };
      control->OnKeyPress = [this](TObject* s, char& ch) {
        log.push_back("press " + NameOf(s) + " " + std::string(1, ch));
      };
      control->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("mouseup " + NameOf(s) + " " + std::to_string(b) + " " + At(x, y));
      };
    }
  }

  TCustomTreeView& tree_;
  TCustomListView& list_;
  TWinControl& pane_;
  Lines log;
  std::uint16_t swallow = 0;
};

TEST_F(InputTest, KeysReachTheHandlersAndASwallowedKeyNeverReachesTheNativeControl) {
  HWND tree = Hwnd(tree_);
  ::SendMessageA(Hwnd(list_), WM_KEYDOWN, VK_F5, 0);
  ::SendMessageA(Hwnd(list_), WM_CHAR, 'a', 0);
  Pump();
  EXPECT_EQ(log, (Lines{"down List1 116 0", "press List1 a"}));

  // Enter reaches the list through the form's dialog navigation too.
  log.clear();
  MSG enter{Hwnd(list_), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(::IsDialogMessageA(Hwnd(form), &enter));
  Pump();
  EXPECT_EQ(log, (Lines{"down List1 13 0", "press List1 \r"}));

  log.clear();
  swallow = VK_DOWN;
  ::SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(tree_.Selected()->Text(), "C:");
  swallow = 0;
  ::SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(tree_.Selected()->Text(), "D:");
  EXPECT_EQ(log, (Lines{"down Tree1 40 0", "down Tree1 40 0"}));
}

TEST_F(InputTest, ARightClickOpensTheNativeMenuAndAChosenItemRuns) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
  for (const char* caption : {"&Open", "-", "&Refresh"}) {
    TMenuItem& item = MakeComponent<TMenuItem>(form);
    item.SetName(StripHotkey(caption) == "-" ? "N1" : StripHotkey(caption) + "1");
    item.SetCaption(caption);
    item.OnClick = [this](TObject* s) { log.push_back("click " + NameOf(s)); };
    menu.Items().Add(&item);
  }
  pane_.SetPopupMenu(&menu);
  HWND pane = Hwnd(pane_);
  ::SendMessageA(pane, WM_RBUTTONDOWN, MK_RBUTTON, Point(30, 12));
  ::SendMessageA(pane, WM_RBUTTONUP, 0, Point(30, 12));
  // A person types the accelerator R into the menu once it shows.
  ::PostMessageA(pane, WM_KEYDOWN, 'R', 0);
  Pump();
  EXPECT_EQ(log, (Lines{"mouseup Pane1 1 30,12", "click Refresh1"}));
  EXPECT_EQ(menu.PopupComponent(), &pane_);

  // A list view keeps the release to itself and asks for the menu instead.
  log.clear();
  list_.SetPopupMenu(&menu);
  HWND list = Hwnd(list_);
  ::PostMessageA(list, WM_RBUTTONUP, 0, Point(40, 30));
  ::SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, Point(40, 30));
  ::PostMessageA(list, WM_KEYDOWN, 'O', 0);
  Pump();
  ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0].rfind("mouseup List1 1 ", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "click Open1");
  EXPECT_EQ(menu.PopupComponent(), &list_);
}

// The mouse's side buttons reach the control as the browser keys, once per
// click; the tree names the node under a point, for a menu opened over it.
TEST_F(InputTest, TheSideButtonsArriveAsTheBrowserKeysAndTheTreeNamesTheNodeAtAPoint) {
  HWND list = Hwnd(list_);
  for (const WORD button : {XBUTTON1, XBUTTON2}) {
    ::SendMessageA(list, WM_XBUTTONDOWN, MAKEWPARAM(0, button), Point(20, 20));
    ::SendMessageA(list, WM_XBUTTONUP, MAKEWPARAM(0, button), Point(20, 20));
  }
  Pump();
  EXPECT_EQ(log, (Lines{"down List1 " + std::to_string(VK_BROWSER_BACK) + " 0",
                        "down List1 " + std::to_string(VK_BROWSER_FORWARD) + " 0"}));

  RECT r{};
  auto item = reinterpret_cast<HTREEITEM>(
      ::SendMessageA(Hwnd(tree_), TVM_GETNEXTITEM, TVGN_NEXT,
                     ::SendMessageA(Hwnd(tree_), TVM_GETNEXTITEM, TVGN_ROOT, 0)));
  ASSERT_NE(item, nullptr);
  std::memcpy(&r, &item, sizeof item);
  ASSERT_NE(::SendMessageA(Hwnd(tree_), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)), 0);
  EXPECT_EQ(tree_.GetNodeAt(r.left + 2, (r.top + r.bottom) / 2), tree_.Items().Item(1));
  EXPECT_EQ(tree_.GetNodeAt(2, 240), nullptr) << "below the last node";
  EXPECT_EQ(tree_.Selected()->Text(), "C:") << "asking chooses nothing";
}

TEST_F(InputTest, APersonDragsARowOntoANode) {
  list_.SetDragMode(dmAutomatic);
  tree_.OnDragOver = [this](TObject* s, TObject* source, int, int, TDragState state, bool& accept) {
    log.push_back("over " + NameOf(s) + " " + NameOf(source) + " " + std::to_string(state));
    accept = true;
  };
  tree_.OnDragDrop = [this](TObject* s, TObject* source, int x, int y) {
    log.push_back("drop " + NameOf(s) + " " + NameOf(source) + " " + At(x, y));
  };
  list_.OnEndDrag = [this](TObject* s, TObject* target, int x, int y) {
    log.push_back("end " + NameOf(s) + " " + NameOf(target) + " " + At(x, y));
  };
  HWND list = Hwnd(list_);
  RECT row{};
  row.left = LVIR_LABEL;
  ASSERT_TRUE(::SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
  const int x = (row.left + row.right) / 2;
  const int y = (row.top + row.bottom) / 2;
  // The pointer moves while the button is held; the list sees it as its
  // own drag beginning.
  ::PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, Point(x + 20, y));
  ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  Pump();
  if (!list_.Dragging()) {
    // A list that kept the move for itself: the move reaches the window.
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, Point(x + 20, y));
    Pump();
  }
  ASSERT_TRUE(list_.Dragging());
  // Over the second node of the tree, 150 pixels to the left of the list.
  RECT node{};
  HTREEITEM second = TreeView_GetNextSibling(Hwnd(tree_), TreeView_GetRoot(Hwnd(tree_)));
  ASSERT_TRUE(TreeView_GetItemRect(Hwnd(tree_), second, &node, TRUE));
  const int nx = (node.left + node.right) / 2;
  const int ny = (node.top + node.bottom) / 2;
  POINT onto{nx, ny};
  ::ClientToScreen(Hwnd(tree_), &onto);
  ::ScreenToClient(list, &onto);
  ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, Point(onto.x, onto.y));
  ::SendMessageA(list, WM_LBUTTONUP, 0, Point(onto.x, onto.y));
  Pump();
  EXPECT_FALSE(list_.Dragging());
  EXPECT_EQ(::GetCapture(), nullptr);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Lines(log.end() - 3, log.end()),
            (Lines{"over Tree1 List1 0", "drop Tree1 List1 " + At(nx, ny),
                   "end List1 Tree1 " + At(nx, ny)}));
}

TEST_F(InputTest, AHintBecomesATooltipWhileShowHintIsOn) {
  // Searches afresh at each call. A tool tip is a top-level window, so it is found among the
  // thread's windows and not among the form's children.
  auto tool_text = [this] {
    TipSearch find{Hwnd(list_), {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&find));
    return find.text;
  };
  list_.SetHint("The files|Lists the folder's files");
  EXPECT_EQ(tool_text(), "");
  list_.SetShowHint(true);
  // The short hint is the part before the bar; the longer text after it must not show in the tip.
  EXPECT_EQ(tool_text(), "The files");
  list_.SetShowHint(false);
  EXPECT_EQ(tool_text(), "");
}

TEST_F(InputTest, LinesRootAndFrameFollowTheControls) {
  HWND tree = Hwnd(tree_);
  auto style = [](HWND h) { return ::GetWindowLongPtrA(h, GWL_STYLE); };
  auto ex = [](HWND h) { return ::GetWindowLongPtrA(h, GWL_EXSTYLE); };
  // These first checks show that the bits are set to begin with, so the zeros expected further
  // down come from the setters.
  EXPECT_NE(style(tree) & TVS_HASLINES, 0);
  EXPECT_NE(style(tree) & TVS_LINESATROOT, 0);
  EXPECT_NE(ex(tree) & WS_EX_CLIENTEDGE, 0);
  tree_.SetShowLines(false);
  tree_.SetShowRoot(false);
  tree_.SetBorderStyle(bsNone);
  list_.SetCtl3D(false);
  EXPECT_EQ(style(tree) & TVS_HASLINES, 0);
  EXPECT_EQ(style(tree) & TVS_LINESATROOT, 0);
  EXPECT_EQ(ex(tree) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(style(tree) & WS_BORDER, 0);
  EXPECT_EQ(ex(Hwnd(list_)) & WS_EX_CLIENTEDGE, 0);
  // Without the 3D edge the list keeps a thin border, unlike the tree, whose bsNone takes away
  // both kinds.
  EXPECT_NE(style(Hwnd(list_)) & WS_BORDER, 0);
}

}  // namespace
}  // namespace dv
