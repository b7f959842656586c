// The input side of the controls, headless: the order of OnExit and OnEnter
// when the focus moves, keys and characters swallowed before the control's
// own handling, popup menus opened by the mouse and the keyboard, their
// short-cuts, and drags between the controls of a form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/Drag.h"
#include "platform/controls/Forms.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/Menus.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/services/Services.h"

namespace dv::test {
namespace {

using Lines = std::vector<std::string>;

// A control with keys of its own: it logs what reaches its own handling.
class TProbe : public TWinControl {
 public:
  TProbe(TComponent* AOwner, Lines& log) : TWinControl(AOwner), log_(log) {}

 protected:
  // Runs only when OnKeyDown left the key non-zero and no menu short-cut took it, so a missing
  // "own key" line proves the key was stopped earlier.
  void ControlKeyDown(std::uint16_t& Key, TShiftState) override {
    log_.push_back(Name() + " own key " + std::to_string(Key));
  }
  void ControlKeyPress(char& Key) override {
    log_.push_back(Name() + " own char " + std::string(1, Key));
  }

 private:
  // Refers to the log of the fixture, which must outlive the control.
  Lines& log_;
};

// Builds a form with A and B inside a panel and C directly on the form, so focus can move within
// one container or out of it. The controls write to one shared log, and the tests compare its
// whole contents to check order as well as presence.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    form.SetName("Form1");
    form.SetBounds(0, 0, 400, 300);
    panel = &Make("Panel", 10, 10, 200, 200, &form);
    a = &Make("A", 5, 5, 50, 50, panel);
    b = &Make("B", 60, 5, 50, 50, panel);
    c = &Make("C", 250, 10, 100, 100, &form);
    // Showing the form must not log an "enter": the first test compares the log without clearing
    // it.
    form.Show();
  }

  TProbe& Make(const std::string& name, int x, int y, int w, int h, TWinControl* parent) {
    TProbe& p = MakeComponent<TProbe>(form, log);
    p.SetName(name);
    p.SetParent(parent);
    // Bounds are relative to the parent: B at 60,5 in the panel stands at 70,15 on the form.
    p.SetBounds(x, y, w, h);
    p.OnEnter = [this](TObject* s) { log.push_back("enter " + Name(s)); };
    p.OnExit = [this](TObject* s) { log.push_back("exit " + Name(s)); };
    return p;
  }

  // Gives "nil" for a null pointer and also for an object that is no component, such as a plain
  // drag object.
  static std::string Name(TObject* o) {
    auto* component = dynamic_cast<TComponent*>(o);
    return component == nullptr ? "nil" : component->Name();
  }

  TMenuItem& Item(TPopupMenu& menu, const std::string& caption, TShortCut short_cut = scNone) {
    TMenuItem& item = MakeComponent<TMenuItem>(form);
    // The name comes from the caption without its hotkey mark: "&Open" gives "Open1", which is
    // what the click handler logs.
    item.SetName(StripHotkey(caption) + "1");
    item.SetCaption(caption);
    item.SetShortCut(short_cut);
    item.OnClick = [this](TObject* s) { log.push_back("click " + Name(s)); };
    menu.Items().Add(&item);
    return item;
  }

  // The order of these members matters. The services point at the front end, and the form's
  // controls write to the log, so the form comes last and is destroyed first.
  HeadlessFrontEnd front;
  ScopedServices services{nullptr, nullptr, nullptr, &front};
  Lines log;
  TForm form{nullptr};
  // Plain pointers to controls that belong to the form; one freed through the form must not be
  // used again.
  TProbe* panel = nullptr;
  TProbe* a = nullptr;
  TProbe* b = nullptr;
  TProbe* c = nullptr;
};

TEST_F(InputTest, TheControlLosingTheFocusHearsOfItFirst) {
  a->SetFocus();
  // Containers are entered from the outside in; on leaving, the inner control is told first.
  EXPECT_EQ(log, (Lines{"enter Panel", "enter A"}));
  log.clear();
  b->UserFocus();  // within the panel: the panel keeps it
  EXPECT_EQ(log, (Lines{"exit A", "enter B"}));
  log.clear();
  c->UserFocus();  // out of the panel
  EXPECT_EQ(log, (Lines{"exit B", "exit Panel", "enter C"}));
  log.clear();
  c->SetFocus();  // already there
  EXPECT_EQ(log, Lines{});
  EXPECT_TRUE(c->Focused());
  EXPECT_FALSE(a->Focused());
  EXPECT_EQ(form.ActiveControl(), c);

  b->SetVisible(false);
  // A hidden control refuses the focus with an exception, and the active control stays as it was.
  EXPECT_THROW(b->SetFocus(), EInvalidOperation);
  EXPECT_EQ(form.ActiveControl(), c);
}

TEST_F(InputTest, TheFocusOfAControlThatGoesStaysWithItsContainer) {
  a->SetFocus();
  // From here on the pointer a dangles, so the rest of the test uses only the panel and B.
  form.FreeComponent(a);
  EXPECT_EQ(form.ActiveControl(), panel);
  log.clear();
  b->SetFocus();
  EXPECT_EQ(log, (Lines{"enter B"}));  // the panel still had it
}

TEST_F(InputTest, AKeySetToZeroByItsHandlerNeverReachesTheControl) {
  struct Case {
    std::uint16_t key;
    TShiftState shift;
    bool swallow;
    Lines expected;
  };
  // The second number logged is the shift state as a bit set: Shift is 1, Alt 2 and Ctrl 4, so
  // Shift with Ctrl prints 5.
  const Case cases[] = {
      {VK_RETURN, 0, false, {"down 13 0", "A own key 13"}},
      {VK_BACK, 0, true, {"down 8 0"}},
      {VK_F5, ssShift | ssCtrl, false, {"down 116 5", "A own key 116"}},
      {'Z', ssAlt, true, {"down 90 2"}},
  };
  for (const Case& k : cases) {
    log.clear();
    a->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState shift) {
      log.push_back("down " + std::to_string(key) + " " + std::to_string(shift));
      if (k.swallow) key = 0;
    };
    // A copy, because the call takes the key by reference and hands back 0 when a handler
    // swallowed it.
    std::uint16_t key = k.key;
    a->UserKeyDown(key, k.shift);
    EXPECT_EQ(log, k.expected) << k.key;
    EXPECT_EQ(key, k.swallow ? 0 : k.key);
  }

  log.clear();
  // The handler may also replace the character: "x" becomes 0 and goes no further, while "y"
  // reaches the control's own handling as "Y".
  a->OnKeyPress = [&](TObject*, char& ch) {
    log.push_back(std::string("press ") + ch);
    if (ch == 'x') ch = 0;
    if (ch == 'y') ch = 'Y';
  };
  a->OnKeyUp = [&](TObject*, std::uint16_t& key, TShiftState) {
    log.push_back("up " + std::to_string(key));
  };
  for (char ch : {'x', 'y'}) {
    char typed = ch;
    a->UserKeyPress(typed);
  }
  std::uint16_t up = VK_RETURN;
  a->UserKeyUp(up, 0);
  EXPECT_EQ(log, (Lines{"press x", "press y", "A own char Y", "up 13"}));
}

TEST_F(InputTest, ARightClickOpensTheMenuAndTheItemRunsAfterItClosed) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
  menu.SetName("PopupMenu1");
  Item(menu, "&Open");
  Item(menu, cLineCaption);
  TMenuItem& off = Item(menu, "&Delete");
  off.SetEnabled(false);
  menu.OnPopup = [this](TObject*) { log.push_back("popup"); };
  a->SetPopupMenu(&menu);
  a->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(button) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };

  // Names the item, without its hotkey mark, that the headless front end picks at the next popup;
  // with no choice set, the popup just closes.
  front.ChooseNext("Open");
  a->UserMouseUp(mbRight, ssRight, 12, 34);
  // The control's own OnMouseUp comes before the popup, and the item's click comes last.
  EXPECT_EQ(log, (Lines{"up 1 12,34", "popup", "click Open1"}));
  EXPECT_EQ(menu.PopupComponent(), a);
  EXPECT_EQ(front.Events(), (Lines{"Popup PopupMenu1 over A at 12,34: Open"}));
  front.ChooseNext("Delete");
  // The refused choice is used up as well: the next popup below reports "closed".
  EXPECT_THROW(a->UserContextMenu(0, 0), std::logic_error) << "a disabled item is no choice";

  // A left button opens nothing; a disabled item cannot be chosen; closing
  // the menu runs nothing.
  log.clear();
  front.ClearEvents();
  a->UserMouseUp(mbLeft, 0, 1, 1);
  a->UserMouseUp(mbRight, 0, 1, 1);
  EXPECT_EQ(log, (Lines{"up 0 1,1", "up 1 1,1", "popup"}));
  EXPECT_EQ(front.Events(), (Lines{"Popup PopupMenu1 over A at 1,1: closed"}));

  // A control without a menu offers its parent's, at the point in the
  // parent's coordinates.
  log.clear();
  front.ClearEvents();
  panel->SetPopupMenu(&menu);
  front.ChooseNext("Open");
  EXPECT_TRUE(b->UserContextMenu(3, 4));
  // B lies at 60,5 in the panel, so 3,4 in B becomes 63,9.
  EXPECT_EQ(front.Events(), (Lines{"Popup PopupMenu1 over Panel at 63,9: Open"}));
  // Neither C nor the form above it has a menu, so the request is reported as not handled.
  EXPECT_FALSE(c->UserContextMenu(0, 0));
}

TEST_F(InputTest, TheMenuKeyOpensTheMenuAndShortCutsWorkWhileFocused) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
  menu.SetName("PopupMenu1");
  Item(menu, "&Open", ShortCut(VK_RETURN, ssCtrl));
  TMenuItem& view = Item(menu, "&View");
  // Made by hand because it goes under View rather than at the top level, which shows that
  // short-cuts are searched for in submenus too.
  TMenuItem& refresh = MakeComponent<TMenuItem>(form);
  refresh.SetName("Refresh1");
  refresh.SetShortCut(ShortCut(VK_F5, 0));
  refresh.OnClick = [this](TObject*) { log.push_back("click Refresh1"); };
  view.Add(&refresh);
  a->SetPopupMenu(&menu);
  a->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
    log.push_back("down " + std::to_string(key));
  };
  a->SetFocus();
  log.clear();

  struct Case {
    std::uint16_t key;
    TShiftState shift;
    Lines expected;
  };
  // A matching short-cut is taken before OnKeyDown, so only the click is logged. Enter without
  // Ctrl matches nothing and takes the normal path.
  const Case cases[] = {
      {VK_RETURN, ssCtrl, {"click Open1"}},
      {VK_F5, 0, {"click Refresh1"}},
      {VK_RETURN, 0, {"down 13", "A own key 13"}},
      {VK_APPS, 0, {"down 93", "A own key 93"}},
  };
  for (const Case& k : cases) {
    log.clear();
    std::uint16_t key = k.key;
    a->UserKeyDown(key, k.shift);
    EXPECT_EQ(log, k.expected) << k.key;
  }
  // The menu key opened it (the control's own handling saw the key first).
  EXPECT_EQ(front.Events(), (Lines{"Popup PopupMenu1 over A at 0,0: closed"}));

  // A disabled or hidden item's short-cut does nothing; nor does one under a
  // hidden item.
  log.clear();
  // With Open hidden, Ctrl+Enter falls through to the control while F5 still clicks Refresh1. With
  // View hidden it is the other way round, because Refresh1 sits under it.
  for (TMenuItem* hide : {menu.Items().Items(0), &view}) {
    hide->SetVisible(false);
    for (auto [key, shift] :
         {std::pair<std::uint16_t, TShiftState>{VK_RETURN, ssCtrl}, {VK_F5, 0}}) {
      std::uint16_t k = key;
      a->UserKeyDown(k, shift);
    }
    // Shown again so that the next pass has only one hidden item.
    hide->SetVisible(true);
  }
  EXPECT_EQ(log, (Lines{"down 13", "A own key 13", "click Refresh1", "click Open1", "down 116",
                        "A own key 116"}));
}

TEST_F(InputTest, AMenuThatGoesIsForgottenByItsControls) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
  TMenuItem& open = Item(menu, "&Open");
  a->SetPopupMenu(&menu);
  b->SetPopupMenu(&menu);
  // Freeing an item takes it out of its menu, so the menu freed next holds no stale pointer to it.
  form.FreeComponent(&open);
  EXPECT_EQ(menu.Items().Count(), 0);
  form.FreeComponent(&menu);
  EXPECT_EQ(a->PopupMenu(), nullptr);
  EXPECT_EQ(b->PopupMenu(), nullptr);
  EXPECT_FALSE(a->UserContextMenu(0, 0));
}

TEST(MenuTextTest, CaptionsAndShortCuts) {
  const std::pair<const char*, const char*> stripped[] = {
      {"&Open", "Open"}, {"Save &As", "Save As"}, {"R&&D", "R&D"}, {"-", "-"}, {"End&", "End"}};
  // A single ampersand is dropped, even at the end, and a doubled one stands for one literal
  // ampersand.
  for (auto [caption, text] : stripped) EXPECT_EQ(StripHotkey(caption), text) << caption;
  // The hotkey is returned in upper case, and 0 means there is none.
  EXPECT_EQ(GetHotkey("Save &as"), 'A');
  EXPECT_EQ(GetHotkey("R&&D"), 0);
  EXPECT_EQ(GetHotkey("Plain"), 0);

  const std::pair<TShortCut, const char*> texts[] = {
      {ShortCut('O', ssCtrl), "Ctrl+O"},
      {ShortCut(VK_F10, ssShift), "Shift+F10"},
      {ShortCut(VK_DELETE, 0), "Del"},
      {ShortCut(VK_RETURN, ssCtrl | ssAlt), "Ctrl+Alt+Enter"},
      {scNone, ""}};
  for (auto [short_cut, text] : texts) EXPECT_EQ(ShortCutToText(short_cut), text) << short_cut;
  // The key code sits in the low bits and Ctrl adds 16384: 16384 + 79 for "O" gives 16463.
  EXPECT_EQ(ShortCut('O', ssCtrl), 16463);
  std::uint16_t key = 0;
  TShiftState shift = 0;
  ShortCutToKey(ShortCut(VK_F5, ssShift | ssAlt), key, shift);
  EXPECT_EQ(key, VK_F5);
  EXPECT_EQ(shift, ssShift | ssAlt);
}

// Drags from A: its handlers and C's log what they hear.
class DragTest : public InputTest {
 protected:
  DragTest() {
    // The panel gets no drag handlers, so it never shows up in the log of a drag.
    for (TProbe* p : {a, b, c}) {
      p->OnDragOver = [this](TObject* s, TObject* source, int x, int y, TDragState state,
                             bool& accept) {
        // Indexed by the drag state, so the words must stay in the order of the enumeration's
        // values.
        static const char* const kStates[] = {"enter", "leave", "move"};
        // Logs accept as it arrives, before the answer is set below. That is why B's lines say
        // "yes" although B refuses.
        log.push_back("over " + Name(s) + " " + Name(source) + " " + kStates[state] + " " +
                      std::to_string(x) + "," + std::to_string(y) + (accept ? " yes" : " no"));
        accept = s != b;
      };
      p->OnDragDrop = [this](TObject* s, TObject* source, int x, int y) {
        log.push_back("drop " + Name(s) + " " + Name(source) + " " + std::to_string(x) + "," +
                      std::to_string(y));
      };
    }
    // Leaves the drag object unset, so the other handlers get A itself as the source.
    a->OnStartDrag = [this](TObject* s, TDragObject*&) { log.push_back("start " + Name(s)); };
    a->OnEndDrag = [this](TObject* s, TObject* target, int x, int y) {
      log.push_back("end " + Name(s) + " " + Name(target) + " " + std::to_string(x) + "," +
                    std::to_string(y));
    };
  }
};

TEST_F(DragTest, AManualDragStartsAtOnceAndDropsWhereAccepted) {
  a->BeginDrag(true);
  EXPECT_TRUE(a->Dragging());
  DragPointerMoved(b, 1, 2);
  EXPECT_EQ(DragCursorNow(), crNoDrop);
  // Moving over no control sends B its "leave", with the last point B was given (1,2) and not the
  // new one.
  DragPointerMoved(nullptr, 0, 0);
  DragPointerMoved(c, 3, 4);
  EXPECT_EQ(DragCursorNow(), crDrag);
  // Released where the pointer already was: C gets the drop with no further "over" and no "leave".
  DragPointerReleased(c, 3, 4);
  EXPECT_EQ(log, (Lines{"start A", "over B A enter 1,2 yes", "over B A leave 1,2 yes",
                        "over C A enter 3,4 yes", "drop C A 3,4", "end A C 3,4"}));
  EXPECT_EQ(DragCursorNow(), crDefault);
}

TEST_F(DragTest, EscapeOrEndDragWithoutDropCancels) {
  a->BeginDrag(true);
  DragPointerMoved(c, 3, 4);
  std::uint16_t key = VK_ESCAPE;
  a->UserKeyDown(key, 0);
  // The drag consumes Escape, so neither the key handler nor the control's own handling sees it.
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(a->Dragging());
  a->BeginDrag(true);
  DragPointerMoved(c, 5, 6);
  // Ends just as Escape does: a "leave" at the last point, then an end with no target at 0,0.
  a->EndDrag(false);
  EXPECT_EQ(
      log, (Lines{"start A", "over C A enter 3,4 yes", "over C A leave 3,4 yes", "end A nil 0,0",
                  "start A", "over C A enter 5,6 yes", "over C A leave 5,6 yes", "end A nil 0,0"}));
}

TEST_F(DragTest, AnAskedForDragStartsPastTheThresholdOrEndsAsAClick) {
  a->SetDragMode(dmAutomatic);
  a->UserMouseDown(mbLeft, ssLeft, 10, 10);
  // The press already makes A the source, but Dragging stays false and OnStartDrag waits until the
  // pointer has gone far enough.
  EXPECT_EQ(DragSourceControl(), a);
  a->UserMouseUp(mbLeft, 0, 12, 12);  // not far enough: a click
  EXPECT_EQ(DragSourceControl(), nullptr);
  EXPECT_EQ(log, Lines{});

  a->UserMouseDown(mbLeft, ssLeft, 10, 10);
  a->UserMouseMove(ssLeft, 14, 14);
  // Four pixels each way are still within the threshold.
  EXPECT_FALSE(a->Dragging());
  // Over B, which lies 55 pixels to the right of A in the same panel.
  DragPointerMoved(b, -40, 5);
  // The distance is measured across controls: x -40 in B is 20 in the panel and 15 in A, five
  // pixels from the press at 10, which is enough.
  EXPECT_TRUE(a->Dragging());
  // B refuses, so the release gives it a "leave" instead of a drop and the drag ends without a
  // target.
  DragPointerReleased(b, -40, 5);
  EXPECT_EQ(log, (Lines{"start A", "over B A enter -40,5 yes", "over B A leave -40,5 yes",
                        "end A nil 0,0"}));
}

TEST_F(DragTest, TheDragObjectStandsForTheSourceAndOtherFormsAreNotTargets) {
  TDragObject object;
  // Replaces the fixture's handler, so no "start A" is logged. The object lives on the stack and
  // must outlast the drag.
  a->OnStartDrag = [&](TObject*, TDragObject*& o) { o = &object; };
  TForm other(nullptr);
  // Declared after its parent form so that it is destroyed before it.
  TProbe elsewhere(nullptr, log);
  elsewhere.SetParent(&other);
  elsewhere.OnDragOver = [this](TObject*, TObject*, int, int, TDragState, bool&) {
    log.push_back("elsewhere");
  };
  c->OnDragOver = [&](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    log.push_back(source == &object ? "over C object" : "over C other");
    accept = true;
  };
  a->BeginDrag(true);
  // Moving over a control of another form must log nothing; "elsewhere" in the log would fail the
  // comparison below.
  DragPointerMoved(&elsewhere, 1, 1);
  DragPointerMoved(c, 1, 1);
  DragPointerReleased(c, 1, 1);
  // The drop names its source "nil" because the drag object is no component, while OnEndDrag still
  // goes to A as the sender.
  EXPECT_EQ(log, (Lines{"over C object", "drop C nil 1,1", "end A C 1,1"}));
}

}  // namespace
}  // namespace dv::test
