// A person's keys, mouse, focus and pointer on the Qt windows reach the
// controls' events with the platform's arguments: virtual keys and shift
// states, positions at 96 dpi on a screen scaled twice, a right-click that
// opens the popup menu and chooses an item, a drag from a list row that
// drops on a tree node, tool tips and the looks.

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "platform/controls/Drag.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtTreeWindow.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

using Lines = std::vector<std::string>;

// A null pointer and an object that is not a component both give "nil", so a handler can log any
// sender or target.
std::string NameOf(const TObject* o) {
  const auto* c = dynamic_cast<const TComponent*>(o);
  return c == nullptr ? std::string("nil") : c->Name();
}

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Only a key with `text` can produce a character: F5 is sent without one and logs no "press" line.
// Settle runs once, after the release, so both events are handled before the caller looks.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
  Settle();
}

// The mouse over `over` (a point of its own), as the widget that holds the
// button (from) receives it.
void SendHeld(QWidget* from, QWidget* over, QEvent::Type type, QPoint at,
              Qt::MouseButton button = Qt::LeftButton) {
  // While a button is held, Qt sends mouse events to the widget where it went down. The point is
  // therefore taken from `over` to the screen and then into the coordinates of `from`, where it
  // may lie outside that widget.
  const QPoint global = over->mapToGlobal(at);
  // Qt reports the buttons still down after the event, so a release has none.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(from->mapFromGlobal(global)), QPointF(global), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(from, &event);
}

class InputWindowTest : public FrontEndFixture {
 protected:
  InputWindowTest() {
    // Set before the form is shown. From here two widget pixels are one control unit, so a handler
    // sees half of each position sent to a viewport.
    front_.SetScale(2.0);
    form_.SetName("Form1");
    form_.SetBounds(0, 0, 400, 300);
    tree.SetName("Tree1");
    tree.SetParent(&form_);
    tree.SetBounds(0, 0, 150, 250);
    list.SetName("List1");
    list.SetParent(&form_);
    list.SetBounds(150, 0, 240, 250);
    list.SetViewStyle(vsReport);
    list.SetSortType(stText);
    list.Columns().Add()->SetCaption("File Name");
    for (const char* caption : {"a.txt", "b.txt", "c.txt"}) list.Items().Add()->SetCaption(caption);
    // By index the tree holds C:, DATA, D:, so D: is item 2. In the view it is row 1 at the top
    // level, because DATA is a child of C:.
    TTreeNode* c = tree.Items().AddChild(nullptr, "C:");
    tree.Items().AddChild(c, "DATA");
    tree.Items().AddChild(nullptr, "D:");
    form_.Show();
    Settle();
    // The handlers go in after Show and Settle, so events from opening the form don't get into the
    // log.
    for (TWinControl* control :
         {static_cast<TWinControl*>(&tree), static_cast<TWinControl*>(&list)}) {
      control->OnEnter = [this](TObject* s) { log.push_back("enter " + NameOf(s)); };
      control->OnExit = [this](TObject* s) { log.push_back("exit " + NameOf(s)); };
      // The key is logged before it may be cleared, so a swallowed key still leaves a "down" line.
      control->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) {
        log.push_back("down " + NameOf(s) + " " + std::to_string(key) + " " +
                      std::to_string(shift));
        // Setting the key to zero tells the window that it was used, and the view must not act on
        // it.
        if (key == swallow) key = 0;
      };
      control->OnKeyPress = [this](TObject* s, char& ch) {
        log.push_back("press " + NameOf(s) + " " + std::string(1, ch));
      };
      control->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("mousedown " + NameOf(s) + " " + std::to_string(b) + " " + At(x, y));
      };
      control->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("mouseup " + NameOf(s) + " " + std::to_string(b) + " " + At(x, y));
      };
    }
  }

  // The view is looked up at each call, so no pointer to it is kept.
  QTreeView* ListView() const { return WindowOf<QtListWindow>(list)->View(); }
  QTreeView* TreeView() const { return WindowOf<QtTreeWindow>(tree)->View(); }
  // The centre of a row, in the view's viewport.
  QPoint RowCentre(QTreeView* view, int row, const QModelIndex& parent = {}) const {
    // The result is in widget pixels, ready to be sent. Halve it to compare it with a position
    // that a handler logged.
    return view->visualRect(view->model()->index(row, 0, parent)).center();
  }

  // Declared before the tree and the list, so it is destroyed after them and they never outlive
  // their parent.
  TForm form_{nullptr};
  TCustomTreeView tree{nullptr};
  TCustomListView list{nullptr};
  Lines log;
  // Zero swallows nothing. A test sets it to the virtual key that the handler should clear.
  std::uint16_t swallow = 0;
};

TEST_F(InputWindowTest, KeysReachTheHandlersAndASwallowedKeyNeverReachesTheView) {
  // Gives the view a current row to start from, so that the Down key later has a known effect.
  list.SetItemFocused(list.Items().Item(0));
  list.Items().Item(0)->SetSelected(true);
  Settle();
  SendKey(ListView(), Qt::Key_F5, Qt::ShiftModifier);
  SendKey(ListView(), Qt::Key_A, Qt::NoModifier, "a");
  SendKey(ListView(), Qt::Key_Backspace, Qt::NoModifier, "\b");
  // F5 is 116 with shift state 1 and has no character. The letter arrives as virtual key 65
  // followed by the character "a". Backspace gives both key 8 and a character.
  EXPECT_EQ(log, (Lines{"down List1 116 1", "down List1 65 0", "press List1 a", "down List1 8 0",
                        "press List1 \b"}));

  // Down moves the view's row unless a handler swallows it.
  log.clear();
  // The same key is sent twice. Swallowed, it leaves the view on row 0; let through, it moves the
  // view to row 1 and the control's focused item with it. The handler logs 40 both times.
  swallow = VK_DOWN;
  SendKey(ListView(), Qt::Key_Down);
  EXPECT_EQ(ListView()->currentIndex().row(), 0);
  swallow = 0;
  SendKey(ListView(), Qt::Key_Down);
  EXPECT_EQ(ListView()->currentIndex().row(), 1);
  EXPECT_EQ(list.ItemFocused(), list.Items().Item(1));
  EXPECT_EQ(log, (Lines{"down List1 40 0", "down List1 40 0"}));

  // A key the view leaves is still the list's alone: its parent hears nothing.
  log.clear();
  // If the key went on to the parent, this handler would add a "form" line after the list's own.
  form_.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
    log.push_back("form " + std::to_string(key));
  };
  list.SetFocus();
  Settle();
  // Drops any "enter" line that SetFocus caused, leaving only the key to check.
  log.clear();
  SendKey(ListView(), Qt::Key_F5);
  EXPECT_EQ(log, (Lines{"down List1 116 0"}));
}

TEST_F(InputWindowTest, TheSecondPressOfADoubleClickComesWithSsDouble) {
  Lines presses;
  // Replaces the fixture's handler, so presses go to this list with their shift state and not to
  // `log`.
  tree.OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    presses.push_back(std::to_string(button) + " " + std::to_string(shift) + " " + At(x, y));
  };
  // Odd coordinates show the rounding: 41,21 at scale 2 is 20.5,10.5 and must arrive as 20,10.
  DoubleClick(TreeView()->viewport(), QPoint(41, 21));
  EXPECT_EQ(presses, (Lines{"0 8 20,10", "0 72 20,10"}));  // ssLeft, then ssLeft | ssDouble
}

TEST_F(InputWindowTest, FocusMovesLoseFirstAndProgramFocusReachesTheWidget) {
  // Sent straight to the views, this event tells the windows of a focus change without moving Qt's
  // focus. That lets the test choose the order of the events.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(ListView(), &in);
  Settle();
  // The first event only makes the list the focused control; its line is not part of the check.
  log.clear();
  QApplication::sendEvent(TreeView(), &in);
  Settle();
  QApplication::sendEvent(ListView(), &in);
  Settle();
  EXPECT_EQ(log, (Lines{"exit List1", "enter Tree1", "exit Tree1", "enter List1"}));
  // Now the program moves the focus, and both the control and Qt's own focus widget must agree.
  tree.SetFocus();
  Settle();
  EXPECT_TRUE(tree.Focused());
  EXPECT_EQ(QApplication::focusWidget(), TreeView());
}

TEST_F(InputWindowTest, ARightClickOpensTheMenuAndItsItemRunsWithPositionsAt96Dpi) {
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form_);
  menu.SetName("PopupMenu1");
  Lines shown;
  for (const char* caption : {"&Open", "-", "&Refresh"}) {
    TMenuItem& item = MakeComponent<TMenuItem>(form_);
    // The names come from the captions without the hotkey mark: "&Refresh" gives "Refresh1", the
    // name seen in the log. The separator's dash is replaced by "N1".
    item.SetName(StripHotkey(caption) == "-" ? "N1" : StripHotkey(caption) + "1");
    item.SetCaption(caption);
    item.OnClick = [this](TObject* s) { log.push_back("click " + NameOf(s)); };
    menu.Items().Add(&item);
  }
  menu.Items().Items(2)->SetShortCut(ShortCut(VK_F5, 0));
  list.SetPopupMenu(&menu);
  // When the menu shows, a person reads it and types R.
  QTimer reader;
  // The open menu runs a loop of its own, so the test can't act on it from the lines below. The
  // timer keeps firing until a popup is there.
  QObject::connect(&reader, &QTimer::timeout, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup == nullptr) return;
    // Stopped before the key is sent, so the reader can't run a second time on the same menu.
    reader.stop();
    for (QAction* a : popup->actions()) shown.push_back(a->text().toStdString());
    // R is the letter marked in "&Refresh", so this one key both chooses the item and closes the
    // menu.
    QKeyEvent r(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r");
    QApplication::sendEvent(popup, &r);
  });
  reader.start(5);
  const QPoint at(60, 30);  // 30,15 at 96 dpi
  SendMouse(ListView()->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton);
  SendMouse(ListView()->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton);
  Settle();
  // The separator has an empty text, and the short-cut follows its item's caption after a tab.
  EXPECT_EQ(shown, (Lines{"&Open", "", "&Refresh\tF5"}));
  // Both mouse events come before the click, so the list hears the release even though a menu
  // opens.
  EXPECT_EQ(log, (Lines{"mousedown List1 1 30,15", "mouseup List1 1 30,15", "click Refresh1"}));
  EXPECT_EQ(menu.PopupComponent(), &list);

  // The short-cut works while the list has the focus.
  log.clear();
  // The short-cut takes the key before OnKeyDown: no "down List1 116" line appears, though F5
  // gives one in a list without this menu.
  SendKey(ListView(), Qt::Key_F5);
  EXPECT_EQ(log, (Lines{"click Refresh1"}));
}

// A right-click on a tree node that is not the selected one opens the menu
// for that node: the selection stays, whether the menu is dismissed or used.
TEST_F(InputWindowTest, ARightClickOnATreeNodeOpensItsMenuWithoutChoosingIt) {
  TTreeNode* c = tree.Items().Item(0);
  TTreeNode* d = tree.Items().Item(2);
  ASSERT_EQ(d->Text(), "D:");
  tree.SetSelected(c);
  Settle();
  int changes = 0;
  // Set after C: was selected and settled, so only changes caused by the right-clicks count.
  tree.OnChange = [&changes](TObject*, TTreeNode*) { ++changes; };
  TPopupMenu& menu = MakeComponent<TPopupMenu>(form_);
  TMenuItem& item = MakeComponent<TMenuItem>(form_);
  item.SetCaption("&Copy path");
  std::vector<const TTreeNode*> acted_on;
  item.OnClick = [&](TObject*) {
    // The node is found from the point where the menu opened, which is how a handler can act on D:
    // while C: stays selected. PopupPoint must therefore be in the coordinates that GetNodeAt
    // takes.
    acted_on.push_back(tree.GetNodeAt(menu.PopupPoint().X, menu.PopupPoint().Y));
  };
  menu.Items().Add(&item);
  tree.SetPopupMenu(&menu);
  // Two rounds: Escape dismisses the menu and C picks "&Copy path". The selection checks run after
  // each.
  for (const int key : {Qt::Key_Escape, Qt::Key_C}) {
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      reader.stop();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_C ? "c" : "");
      QApplication::sendEvent(popup, &press);
    });
    reader.start(5);
    const QPoint at = RowCentre(TreeView(), 1);  // D: (C: is collapsed)
    SendMouse(TreeView()->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton);
    SendMouse(TreeView()->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton);
    Settle();
    EXPECT_EQ(tree.Selected(), c);
    // The view's current row is checked as well as the control's selection, since Qt could move
    // one without the other.
    EXPECT_EQ(TreeView()->currentIndex(), TreeView()->model()->index(0, 0));
    EXPECT_EQ(changes, 0);
  }
  // Exactly one entry: the Escape round adds none, and the round with C adds D:.
  EXPECT_EQ(acted_on, std::vector<const TTreeNode*>{d});
}

// The mouse's side buttons reach the control under the pointer as the
// keyboard's browser keys, once per click.
TEST_F(InputWindowTest, TheMouseSideButtonsArriveAsTheBrowserKeys) {
  const QPoint at = RowCentre(ListView(), 1);
  for (const Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton}) {
    SendMouse(ListView()->viewport(), QEvent::MouseButtonPress, at, button);
    SendMouse(ListView()->viewport(), QEvent::MouseButtonRelease, at, button);
  }
  Settle();
  // Two clicks give two lines. Press and release together make one key, and no "mousedown" or
  // "mouseup" line appears for these buttons.
  EXPECT_EQ(log, (Lines{"down List1 " + std::to_string(VK_BROWSER_BACK) + " 0",
                        "down List1 " + std::to_string(VK_BROWSER_FORWARD) + " 0"}));
}

TEST_F(InputWindowTest, APersonDragsARowOntoANode) {
  // In automatic mode the list starts the drag itself once the held pointer has moved, so the test
  // makes no call to begin one.
  list.SetDragMode(dmAutomatic);
  list.SetDragCursor(crHandPoint);
  tree.OnDragOver = [this](TObject* s, TObject* source, int x, int y, TDragState state,
                           bool& accept) {
    log.push_back("over " + NameOf(s) + " " + NameOf(source) + " " + std::to_string(state) + " " +
                  At(x, y));
    // Without this the tree would refuse the row: the drop relies on the target's acceptance.
    accept = true;
  };
  tree.OnDragDrop = [this](TObject* s, TObject* source, int x, int y) {
    log.push_back("drop " + NameOf(s) + " " + NameOf(source) + " " + At(x, y));
  };
  list.OnEndDrag = [this](TObject* s, TObject* target, int x, int y) {
    log.push_back("end " + NameOf(s) + " " + NameOf(target) + " " + At(x, y));
  };
  list.OnStartDrag = [this](TObject* s, TDragObject*&) { log.push_back("start " + NameOf(s)); };
  QWidget* from = ListView()->viewport();
  QWidget* onto = TreeView()->viewport();
  const QPoint row = RowCentre(ListView(), 1);
  const QPoint node = RowCentre(TreeView(), 1);
  SendHeld(from, from, QEvent::MouseButtonPress, row);
  Settle();
  // Far enough to start the drag but still over the list, so the tree has seen nothing yet.
  SendHeld(from, from, QEvent::MouseMove, row + QPoint(20, 0));
  Settle();
  EXPECT_TRUE(list.Dragging());
  // The list's viewport still receives the event because it holds the button; the window has to
  // find the tree from the screen position.
  SendHeld(from, onto, QEvent::MouseMove, node);
  Settle();
  // The list's crHandPoint shows as Qt's pointing hand over the accepting node. After the release
  // the override must be gone.
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  SendHeld(from, onto, QEvent::MouseButtonRelease, node);
  Settle();
  EXPECT_FALSE(list.Dragging());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const std::string on_node = At(node.x() / 2, node.y() / 2);
  // Checked with ASSERT because the lines below read the front and step back three from the end of
  // the log.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front(), "mousedown List1 0 " + At(row.x() / 2, row.y() / 2));
  EXPECT_NE(std::find(log.begin(), log.end(), "start List1"), log.end());
  // Only the end of the log is compared in order: the last move over the node, the drop, then the
  // end of the drag with the tree as its target. Lines between the press and these are left open.
  EXPECT_EQ(Lines(log.end() - 3, log.end()),
            (Lines{"over Tree1 List1 0 " + on_node, "drop Tree1 List1 " + on_node,
                   "end List1 Tree1 " + on_node}));
  // The view kept its row: the drag did not move the selection.
  EXPECT_EQ(list.Selected(), list.Items().Item(1));
}

TEST_F(InputWindowTest, AHintShowsAsAToolTipOnlyWhileShowHintIsOn) {
  // The part before the bar is the short hint, which is all the tip may show. The rest is longer
  // text for other uses.
  list.SetHint("The files|Lists the folder's files");
  QWidget* viewport = ListView()->viewport();
  auto ask = [viewport] {
    // A tip fades out: wait until the last one has gone.
    QToolTip::hideText();
    // Limits the wait to two seconds, so a tip that stays up can't hang the test.
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 2000) QApplication::processEvents();
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  EXPECT_EQ(ask(), "");
  // Set on the form alone, to show that the list takes the setting from its parent.
  form_.SetShowHint(true);  // the list follows its parent
  EXPECT_TRUE(list.ShowHint());
  EXPECT_EQ(ask(), "The files");
  // The list's own setting now wins over the form's, which is still on.
  list.SetShowHint(false);
  EXPECT_EQ(ask(), "");
}

TEST_F(InputWindowTest, LinesRootBorderAndThreeDLookReachTheWidgets) {
  EXPECT_TRUE(TreeView()->rootIsDecorated());
  EXPECT_EQ(TreeView()->frameShape(), QFrame::StyledPanel);
  EXPECT_EQ(TreeView()->frameShadow(), QFrame::Sunken);
  // The lines have no widget property to ask for, so the test compares pictures of the viewport
  // taken with and without them.
  const QImage with_lines = TreeView()->viewport()->grab().toImage();
  tree.SetShowLines(false);
  Settle();
  EXPECT_NE(TreeView()->viewport()->grab().toImage(), with_lines);
  tree.SetShowRoot(false);
  tree.SetBorderStyle(bsNone);
  // Removing the 3D look changes only the frame's shadow, to plain; bsNone on the tree removes the
  // frame itself.
  list.SetCtl3D(false);
  Settle();
  EXPECT_FALSE(TreeView()->rootIsDecorated());
  EXPECT_EQ(TreeView()->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(ListView()->frameShadow(), QFrame::Plain);
}

}  // namespace
}  // namespace dv::test
