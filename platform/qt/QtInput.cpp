#include "platform/qt/QtInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <cmath>

#include "platform/controls/Drag.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"
#include "platform/system/Busy.h"

namespace dv {
namespace {

bool drag_cursor_shown = false;

// The pointer's shape follows the drag: over a target that accepts, the
// source's drag cursor; elsewhere the no-drop sign; none after the drag.
void ShowDragCursor() {
  const bool dragging = DragActive();
  if (dragging) {
    const QCursor cursor(ToQtCursor(DragCursorNow()));
    if (drag_cursor_shown)
      QGuiApplication::changeOverrideCursor(cursor);
    else
      QGuiApplication::setOverrideCursor(cursor);
  } else if (drag_cursor_shown) {
    QGuiApplication::restoreOverrideCursor();
  }
  drag_cursor_shown = dragging;
}

// Runs call now unless another call into the controls is still running;
// false (and not run at all: it refers to the event) when it would have to wait.
template <class F>
bool RunNow(QObject* context, F call) {
  if (CallRunning()) return false;
  bool ran = false;
  RunPosted(context, [&ran, &call] {
    ran = true;
    call();
  });
  return ran;
}

// A drag's pointer: the control under it, in that control's coordinates.
template <class F>
void ToDrag(QPoint global, F report) {
  TPoint at;
  TControl* target = QtWindow::ControlAt(global, at);
  report(target, at);
  ShowDragCursor();
}

}  // namespace

QtInput::QtInput(QtWindow& window) : QObject(window.Widget()), window_(window) {}

bool QtInput::eventFilter(QObject* watched, QEvent* event) {
  TWinControl& control = window_.Control();
  QWidget* client = window_.ClientWidget();
  const double scale = window_.Front().Scale();
  const auto unscale = [scale](QPointF p) {
    return TPoint{static_cast<int>(std::floor(p.x() / scale)),
                  static_cast<int>(std::floor(p.y() / scale))};
  };
  // A key the focused widget left passes on to its parents: it was the
  // focused control's, not theirs.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    QWidget* focus = QApplication::focusWidget();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (focus != nullptr && widget != nullptr && focus != widget && widget->isAncestorOf(focus))
      return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto& key_event = static_cast<QKeyEvent&>(*event);
      const std::uint16_t vk = VirtualKeyOf(key_event);
      const char ch = CharOf(key_event);
      const TShiftState shift = ShiftOf(key_event.modifiers());
      bool swallowed = false;
      // A key that goes elsewhere, pressed while long work holds the calls
      // back, ends that work and is taken after it: dropped, it would leave
      // the person waiting for a listing they no longer want.
      if (CallRunning() && Busy() && control.KeyChooses(vk, shift)) {
        PostChoice(watched, [&control, alive = control.LifetimeToken(), vk, ch, shift] {
          if (alive.expired()) return;
          std::uint16_t key = vk;
          control.UserKeyDown(key, shift);
          if (ch == 0 || alive.expired()) return;
          char typed = ch;
          control.UserKeyPress(typed);
        });
        return true;
      }
      RunNow(watched, [&] {
        const auto alive = control.LifetimeToken();
        if (vk != 0) {
          std::uint16_t key = vk;
          control.UserKeyDown(key, shift);
          swallowed = key == 0;
        }
        if (ch != 0 && !alive.expired()) {
          char typed = ch;
          control.UserKeyPress(typed);
          swallowed = swallowed || typed == 0;
        }
      });
      ShowDragCursor();
      return swallowed;
    }
    case QEvent::KeyRelease: {
      auto& key_event = static_cast<QKeyEvent&>(*event);
      std::uint16_t key = VirtualKeyOf(key_event);
      if (key == 0 || key_event.isAutoRepeat()) return false;
      const TShiftState shift = ShiftOf(key_event.modifiers());
      RunNow(watched, [&] { control.UserKeyUp(key, shift); });
      return key == 0;
    }
    case QEvent::FocusIn:
      Post(watched, [&control] { control.UserFocus(); });
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      if (watched != client) return false;
      auto& mouse = static_cast<QMouseEvent&>(*event);
      const TPoint at = unscale(mouse.position());
      // The second press of a double click is a press with ssDouble.
      const bool twice = event->type() == QEvent::MouseButtonDblClick;
      const TShiftState shift =
          ShiftOf(mouse.modifiers(), mouse.buttons()) | (twice ? ssDouble : 0);
      const QPoint global = mouse.globalPosition().toPoint();
      if (DragActive()) {
        // The drag has the pointer: the widget does not see it move or let go.
        if (event->type() == QEvent::MouseMove)
          Post(watched, [global] {
            ToDrag(global, [](TControl* target, TPoint p) { DragPointerMoved(target, p.X, p.Y); });
          });
        else if (event->type() == QEvent::MouseButtonRelease)
          Post(watched, [global] {
            ToDrag(global,
                   [](TControl* target, TPoint p) { DragPointerReleased(target, p.X, p.Y); });
          });
        return true;
      }
      // The side buttons go back and forward, as the browser keys do.
      if (mouse.button() == Qt::BackButton || mouse.button() == Qt::ForwardButton) {
        if (event->type() == QEvent::MouseButtonRelease) {
          const std::uint16_t vk =
              mouse.button() == Qt::BackButton ? VK_BROWSER_BACK : VK_BROWSER_FORWARD;
          Post(watched, [&control, vk] {
            std::uint16_t key = vk;
            control.UserKeyDown(key, 0);
          });
        }
        return true;
      }
      const TMouseButton button = MouseButtonOf(mouse.button());
      if (event->type() == QEvent::MouseButtonPress || twice) {
        Post(watched,
             [&control, button, shift, at] { control.UserMouseDown(button, shift, at.X, at.Y); });
        // A right-click on a tree opens the menu of the node under the
        // pointer without choosing that node: the view never sees it.
        if (button == mbRight && dynamic_cast<TCustomTreeView*>(&control) != nullptr) return true;
      } else if (event->type() == QEvent::MouseButtonRelease)
        Post(watched, [&control, button, shift, at] {
          control.UserMouseUp(button, shift, at.X, at.Y);
          ShowDragCursor();
        });
      else
        Post(watched, [&control, shift, at] {
          control.UserMouseMove(shift, at.X, at.Y);
          ShowDragCursor();
        });
      return false;
    }
    case QEvent::ContextMenu:
      // A right-button release or the menu key opens the control's menu;
      // the widget's own menu shows only where no control has one.
      for (const TControl* c = &control; c != nullptr; c = c->Parent())
        if (c->PopupMenu() != nullptr) return true;
      return false;
    case QEvent::ToolTip: {
      auto& help = static_cast<QHelpEvent&>(*event);
      if (control.ShowHint() && !control.Hint().empty())
        QToolTip::showText(help.globalPos(), ToQString(GetShortHint(control.Hint())), client);
      else
        QToolTip::hideText();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dv
