/*
 * Turns native key, mouse, focus and menu messages into calls on the mirrored control, from a
 * subclass procedure that sees them before the native control does. Keys and button presses are
 * reported at once; moves, releases and focus are posted, to run after the native control has
 * finished with the message. While a drag is active, moves and releases go to the drag instead and
 * stop here. A handler may destroy its control, so the lifetime token is tested before the control
 * is used again.
 */
#include "platform/win32/Win32Input.h"

#include "platform/controls/Drag.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/win32/Win32Dispatch.h"

namespace dv {
namespace {

// Installing twice with this id and the same procedure updates the one subclass and does not stack
// a second.
constexpr UINT_PTR kInputSubclass = 0x4456;  // one subclass per window
// Set while ReleaseDragCapture lets go by itself: ReleaseCapture sends WM_CAPTURECHANGED before it
// returns, and that would cancel the drag just about to drop.
bool releasing_capture = false;

TShiftState KeyShift() {
  TShiftState shift = 0;
  // A negative value means the key is down, as of the message being handled and not of this
  // instant.
  if (::GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (::GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

TShiftState MouseShift(WPARAM keys) {
  // The message's own flags tell nothing of Alt, so the keyboard state is merged in.
  TShiftState shift = KeyShift();
  if ((keys & MK_SHIFT) != 0) shift |= ssShift;
  if ((keys & MK_CONTROL) != 0) shift |= ssCtrl;
  if ((keys & MK_LBUTTON) != 0) shift |= ssLeft;
  if ((keys & MK_RBUTTON) != 0) shift |= ssRight;
  if ((keys & MK_MBUTTON) != 0) shift |= ssMiddle;
  return shift;
}

TPoint PointOf(LPARAM lParam) {
  // The casts keep the sign: with the mouse captured, a point 5 pixels left of the window arrives
  // as 0xFFFB and must become -5, not 65531.
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The controls count in 96-dpi units, the native windows in the screen's pixels.
TPoint Logical(TPoint native) {
  // At 144 dots per inch, pixel 300 becomes 300 * 96 / 144 = 200. An unset resolution leaves the
  // point unchanged.
  const int dpi = Screen().PixelsPerInch();
  if (dpi <= 0 || dpi == 96) return native;
  return {::MulDiv(native.X, 96, dpi), ::MulDiv(native.Y, 96, dpi)};
}

bool HasMenu(const TControl& control) {
  for (const TControl* c = &control; c != nullptr; c = c->Parent())
    if (c->PopupMenu() != nullptr) return true;
  return false;
}

// The control under a point of the screen, with the point in its client
// coordinates; null over nothing of ours.
TControl* ControlAt(POINT screen, TPoint& client) {
  // The window hit may be an inner part of a native control, such as a list view's header, so the
  // search climbs to the nearest window that mirrors a control.
  HWND hwnd = ::WindowFromPoint(screen);
  Win32Window* window = nullptr;
  for (HWND h = hwnd; h != nullptr && window == nullptr; h = ::GetParent(h))
    window = Win32Window::FromHwnd(h);
  if (window == nullptr) return nullptr;
  // Converted for the window the climb ended at, not for the inner one that was hit.
  POINT p = screen;
  ::ScreenToClient(window->Hwnd(), &p);
  client = Logical({p.x, p.y});
  return &window->Control();
}

void ShowDragCursor() {
  if (DragActive()) ::SetCursor(NativeCursor(DragCursorNow()));
}

void ReleaseDragCapture(HWND hwnd) {
  if (::GetCapture() != hwnd) return;
  releasing_capture = true;
  ::ReleaseCapture();
  releasing_capture = false;
}

// The drag's pointer at a point of hwnd's client area.
template <class F>
void ToDrag(HWND hwnd, LPARAM lParam, F report) {
  // The message's point belongs to the window holding the capture, while the target may be another
  // one: it goes through screen coordinates to reach the target's own.
  const TPoint at = PointOf(lParam);
  POINT screen{at.X, at.Y};
  ::ClientToScreen(hwnd, &screen);
  TPoint client;
  TControl* target = ControlAt(screen, client);
  Guarded([&] { report(target, client); });
  // After the report, since the handlers may have changed which cursor the drag shows.
  ShowDragCursor();
}

LRESULT CALLBACK InputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  // The last message a window gets: the subclass must come off before the handle dies.
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, InputProc, kInputSubclass);
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  }
  Win32Window* window = Win32Window::FromHwnd(hwnd);
  if (window == nullptr) return ::DefSubclassProc(hwnd, message, wParam, lParam);
  TWinControl& control = window->Control();
  // Taken before any handler runs; once it has expired, the reference to the control must not be
  // used.
  const auto alive = control.LifetimeToken();
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      auto key = static_cast<std::uint16_t>(wParam);
      Guarded([&] { control.UserKeyDown(key, KeyShift()); });
      // A key can change the drag's cursor without any movement of the mouse.
      ShowDragCursor();
      // A handler swallows the key by setting it to zero. Any other new value is not passed on:
      // the native control still gets the original wParam.
      if (key == 0 || alive.expired()) return 0;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      auto key = static_cast<std::uint16_t>(wParam);
      Guarded([&] { control.UserKeyUp(key, KeyShift()); });
      if (key == 0 || alive.expired()) return 0;
      break;
    }
    case WM_CHAR: {
      char typed = static_cast<char>(wParam);
      Guarded([&] { control.UserKeyPress(typed); });
      if (typed == 0 || alive.expired()) return 0;
      // Unlike a key code, a replaced character does reach the native control. The cast stops sign
      // extension: 0xE9 goes on as 233, not as a huge value.
      wParam = static_cast<unsigned char>(typed);
      break;
    }
    case WM_GETDLGCODE: {
      // Enter and Escape go to the control, not to the form's dialog
      // navigation, so that its handlers and its own keys see them.
      LRESULT code = ::DefSubclassProc(hwnd, message, wParam, lParam);
      // Null when the system asks in general and not about one message.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
          (::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) != 0)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      Post([&control, alive] {
        if (!alive.expired()) control.UserFocus();
      });
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const TMouseButton button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? mbLeft
                                  : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK
                                      ? mbRight
                                      : mbMiddle;
      // The second press of a double click is a press with ssDouble.
      const TShiftState twice =
          message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK
              ? ssDouble
              : 0;
      const TPoint at = Logical(PointOf(lParam));
      // At once: a drag it asks for must be there when the native control
      // reports its own begin-drag from inside this message.
      Guarded([&] { control.UserMouseDown(button, MouseShift(wParam) | twice, at.X, at.Y); });
      if (alive.expired()) return 0;
      break;
    }
    case WM_MOUSEMOVE: {
      if (DragActive()) {
        // The native control does not see the move, so it cannot start selecting or dragging on
        // its own.
        ToDrag(hwnd, lParam,
               [](TControl* target, TPoint p) { DragPointerMoved(target, p.X, p.Y); });
        return 0;
      }
      const TPoint at = Logical(PointOf(lParam));
      // Keys and position are read now, because they may have changed by the time the posted call
      // runs.
      const TShiftState shift = MouseShift(wParam);
      Post([&control, alive, hwnd, shift, at] {
        if (alive.expired()) return;
        control.UserMouseMove(shift, at.X, at.Y);
        // The move may have turned a press into a drag; the capture then brings moves outside the
        // window here too.
        if (control.Dragging() && ::GetCapture() != hwnd) ::SetCapture(hwnd);
        ShowDragCursor();
      });
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (DragActive()) {
        // Released before the drop is reported, so a box the drop opens can receive the mouse.
        ReleaseDragCapture(hwnd);
        ToDrag(hwnd, lParam,
               [](TControl* target, TPoint p) { DragPointerReleased(target, p.X, p.Y); });
        return 0;
      }
      const TMouseButton button = message == WM_LBUTTONUP   ? mbLeft
                                  : message == WM_RBUTTONUP ? mbRight
                                                            : mbMiddle;
      const TPoint at = Logical(PointOf(lParam));
      const TShiftState shift = MouseShift(wParam);
      Post([&control, alive, button, shift, at] {
        if (!alive.expired()) control.UserMouseUp(button, shift, at.X, at.Y);
      });
      // The release opens the control's menu itself.
      if (button == mbRight && HasMenu(control)) return 0;
      break;
    }
    case WM_XBUTTONUP: {
      // The side buttons go back and forward, as the browser keys do.
      const std::uint16_t vk =
          GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? VK_BROWSER_BACK : VK_BROWSER_FORWARD;
      Post([&control, alive, vk] {
        // A local copy for the handler to change; what it leaves there is ignored, as no native
        // key follows.
        std::uint16_t key = vk;
        if (!alive.expired()) control.UserKeyDown(key, 0);
      });
      // Not passed on: the default handling would make a WM_APPCOMMAND of the release, and one
      // click could navigate twice.
      return TRUE;
    }
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      return TRUE;
    case WM_CAPTURECHANGED:
      // Another window taking the mouse cancels the drag, but only in the source's window and not
      // when the release was our own.
      if (DragActive() && !releasing_capture && DragSourceControl() == &control)
        Guarded([&] { control.EndDrag(false); });
      break;
    case WM_SETCURSOR:
      if (DragActive()) {
        ShowDragCursor();
        // TRUE keeps the default handling from putting the window's usual cursor back.
        return TRUE;
      }
      break;
    case WM_CONTEXTMENU: {
      // Without a menu here or in a parent, the default handling goes on.
      if (!HasMenu(control)) break;
      // From the keyboard (-1, -1) the key itself opened the menu already.
      if (lParam == -1) return 0;
      // This message carries screen coordinates, unlike the button messages, hence the extra
      // conversion.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ScreenToClient(hwnd, &p);
      const TPoint at = Logical({p.x, p.y});
      // A tree or list view keeps the button's release to itself and asks
      // for the menu instead: that is the release.
      const TShiftState shift = KeyShift();
      Post([&control, alive, at, shift] {
        if (!alive.expired()) control.UserMouseUp(mbRight, shift, at.X, at.Y);
      });
      return 0;
    }
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void InstallInput(Win32Window& window) {
  if (window.Hwnd() != nullptr) ::SetWindowSubclass(window.Hwnd(), InputProc, kInputSubclass, 0);
}

void NativeDragBegan(Win32Window& window) {
  TWinControl& control = window.Control();
  // Goes on only for a drag this control has asked for and that is not yet under way.
  if (DragSourceControl() != &control || control.Dragging()) return;
  Guarded([&] {
    // The waiting drag is ended and begun anew with true; Dragging() below tells whether it took,
    // and only then is the mouse captured.
    control.EndDrag(false);
    control.BeginDrag(true);
  });
  if (control.Dragging()) {
    ::SetCapture(window.Hwnd());
    ShowDragCursor();
  }
}

HCURSOR NativeCursor(TCursor cursor) {
  // Stays for crDefault and any other value without a case below.
  const char* id = IDC_ARROW;
  switch (cursor) {
    case crCross:
      id = IDC_CROSS;
      break;
    case crIBeam:
      id = IDC_IBEAM;
      break;
    case crSizeNESW:
      id = IDC_SIZENESW;
      break;
    case crSizeNS:
    case crVSplit:
      id = IDC_SIZENS;
      break;
    case crSizeNWSE:
      id = IDC_SIZENWSE;
      break;
    case crSizeWE:
    // A split between left and right parts moves sideways, so it shares the west-east arrows.
    case crHSplit:
      id = IDC_SIZEWE;
      break;
    case crUpArrow:
      id = IDC_UPARROW;
      break;
    case crHourGlass:
    case crSQLWait:
      id = IDC_WAIT;
      break;
    case crNoDrop:
    case crNo:
      id = IDC_NO;
      break;
    case crAppStart:
      id = IDC_APPSTARTING;
      break;
    case crHelp:
      id = IDC_HELP;
      break;
    case crHandPoint:
      id = IDC_HAND;
      break;
    case crSizeAll:
      id = IDC_SIZEALL;
      break;
    default:
      break;
  }
  // A shared system cursor: callers must not destroy it.
  return ::LoadCursorA(nullptr, id);
}

}  // namespace dv
