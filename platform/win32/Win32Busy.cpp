#include "platform/win32/Win32Busy.h"

#include <chrono>
#include <utility>

#include "platform/win32/Win32Dispatch.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// The longest a turn paints.
constexpr std::chrono::milliseconds kTurnTime{20};

// The first queued message in [first, last] (left in the queue), if any.
bool Peek(UINT first, UINT last, MSG& msg) {
  return ::PeekMessageA(&msg, nullptr, first, last, PM_NOREMOVE | PM_NOYIELD) != FALSE;
}

// A press of the left button on an item of a tree view: a folder chosen.
bool OnTreeItem(const MSG& msg) {
  char name[32] = {};
  ::GetClassNameA(msg.hwnd, name, sizeof name);
  if (lstrcmpiA(name, WC_TREEVIEWA) != 0) return false;
  TVHITTESTINFO hit{};
  hit.pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  ::SendMessageA(msg.hwnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.hItem != nullptr && (hit.flags & TVHT_ONITEM) != 0;
}

// Esc pressed, another folder chosen or a window being closed (left queued
// for after the work): the work should stop. Other keys pressed meanwhile
// are taken from the queue and go: an arrow key pressed while a folder was
// read must not move the selection once it is shown.
void TakeStopRequests() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_DEADCHAR, PM_REMOVE | PM_NOYIELD))
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) RequestStop();
  if ((Peek(WM_CLOSE, WM_CLOSE, msg)) ||
      (Peek(WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, msg) && msg.wParam == HTCLOSE) ||
      (Peek(WM_LBUTTONDOWN, WM_LBUTTONDOWN, msg) && OnTreeItem(msg)))
    RequestStop();
}

// A press or move over a top-level window's frame: its caption, its
// borders, its minimize and maximize boxes. Such input moves, sizes or
// minimizes the window at once, as the system does for it, also during the
// work; the close box asks the work to stop instead (left queued).
bool OnFrame(const MSG& msg) {
  switch (msg.wParam) {
    case HTCAPTION:
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      return true;
    default:
      return false;
  }
}

// The window's own handling of its frame and of the system commands posted
// to it (move, size, minimize, maximize, restore).
void TakeFrameInput() {
  MSG msg;
  while (Peek(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, msg) && OnFrame(msg)) {
    ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE | PM_NOYIELD);
    ::DispatchMessageA(&msg);
  }
  while (Peek(WM_SYSCOMMAND, WM_SYSCOMMAND, msg) && (msg.wParam & 0xFFF0) != SC_CLOSE) {
    ::PeekMessageA(&msg, msg.hwnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE | PM_NOYIELD);
    ::DispatchMessageA(&msg);
  }
}

// Paints the windows that need it, for a turn's time at most.
void PaintOwed() {
  const auto end = std::chrono::steady_clock::now() + kTurnTime;
  MSG msg;
  while (std::chrono::steady_clock::now() < end &&
         ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
    ::DispatchMessageA(&msg);
}

void Turn() {
  const HoldPostedCalls hold;
  TakeStopRequests();
  TakeFrameInput();
  PaintOwed();
}

// Long work that another follows at once (the tree reads the chosen folder,
// then the list lists it) would leave the window unpainted from the last
// turn of the one to the first of the next: it paints in between.
void Ended() {
  {
    const HoldPostedCalls hold;
    PaintOwed();
  }
  RunHeldCallsLater();
}

}  // namespace

Win32Busy::Win32Busy() : previous_(SetBusyHooks({[] { Turn(); }, [] { Ended(); }})) {}

Win32Busy::~Win32Busy() { SetBusyHooks(std::move(previous_)); }

}  // namespace dv
