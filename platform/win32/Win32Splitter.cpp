/*
 * Puts a narrow grip window over the inner edge of a left- or right-aligned control and turns
 * drags on it into width changes. MakeSplitters creates the grips for one parent; OnMessage then
 * tracks the drag from button down to button up, posting each new width, and Follow moves the grip
 * to the edge that results.
 */
#include "platform/win32/Win32Splitter.h"

#include <algorithm>

#include "platform/controls/Controls.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32WindowClasses.h"

namespace dv {
namespace {

constexpr int kGripWidth = 5;
constexpr int kLeastWidth = 20;  // what a drag leaves each side

}  // namespace

Win32Splitter::Win32Splitter(HWND parent, TControl& control) : control_(control) {
  hwnd_ = ::CreateWindowExA(0, kSplitterWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                            nullptr, ::GetModuleHandleA(nullptr), nullptr);
  ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Follow();
}

Win32Splitter::~Win32Splitter() {
  if (hwnd_ == nullptr) return;
  ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  ::DestroyWindow(hwnd_);
}

void Win32Splitter::Follow() {
  // Centred on the control's edge pixel: a left-aligned control at 0, 200 wide, gets its grip at
  // 197 to 201, around pixel 199.
  const int x = control_.Align() == alRight
                    ? control_.Left() - kGripWidth / 2
                    : control_.Left() + control_.Width() - kGripWidth / 2 - 1;
  ::SetWindowPos(hwnd_, HWND_TOP, x, control_.Top(), kGripWidth, control_.Height(),
                 SWP_NOACTIVATE | (control_.Visible() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

LRESULT Win32Splitter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
      return TRUE;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      ::SetCapture(hwnd_);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!dragging_) return 0;
      // The casts keep the sign, as captured coordinates turn negative left of or above the grip.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::MapWindowPoints(hwnd_, ::GetParent(hwnd_), &at, 1);
      const TWinControl* parent = control_.Parent();
      const int client = parent != nullptr ? parent->ClientWidth() : 0;
      // A right-aligned control keeps its right edge: at 300 and 100 wide, a pointer at 350 asks
      // for 50.
      const int wanted = control_.Align() == alRight ? control_.Left() + control_.Width() - at.x
                                                     : at.x - control_.Left();
      // The inner max keeps the upper bound from dropping below the lower, which std::clamp
      // requires: a client width of 30 gives 20.
      const int width =
          std::clamp(wanted, kLeastWidth, std::max(kLeastWidth, client - kLeastWidth));
      if (message == WM_LBUTTONUP) {
        dragging_ = false;
        ::ReleaseCapture();
      }
      // The control may be gone when this runs, so its token is tested before the pointer is used.
      Post([this, control = &control_, alive = control_.LifetimeToken(), width] {
        if (alive.expired()) return;
        control->SetWidth(width);
        Follow();
      });
      return 0;
    }
    default:
      return ::DefWindowProcA(hwnd_, message, wParam, lParam);
  }
}

std::vector<std::unique_ptr<Win32Splitter>> MakeSplitters(HWND parent,
                                                          const TWinControl& parent_control) {
  std::vector<std::unique_ptr<Win32Splitter>> grips;
  bool fills = false;
  for (int i = 0; i < parent_control.ControlCount(); ++i)
    fills = fills || parent_control.Controls(i)->Align() == alClient;
  // Without a client-aligned child, nothing would take up the space a drag frees.
  if (!fills || parent == nullptr) return grips;
  for (int i = 0; i < parent_control.ControlCount(); ++i) {
    TControl* child = parent_control.Controls(i);
    if (child->Align() == alLeft || child->Align() == alRight)
      grips.push_back(std::make_unique<Win32Splitter>(parent, *child));
  }
  return grips;
}

}  // namespace dv
