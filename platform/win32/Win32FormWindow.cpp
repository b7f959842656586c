#include "platform/win32/Win32FormWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32WindowClasses.h"

namespace dv {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

}  // namespace

Win32FormWindow::Win32FormWindow(Win32FrontEnd& front, TForm& form)
    : Win32Window(front, form), form_(form), labels_(*this) {
  Create(kFormWindowClass, kStyle, kExStyle, form.Caption());
}

void Win32FormWindow::Place() {
  SyncScope sync(*this);
  // The form's outer size holds a frame and caption of its own measure; the
  // system draws its own around the client area, which is what counts. While
  // the form follows the window, or the window is minimized or maximized, the
  // window keeps its place.
  if (!following_window_ && ::IsIconic(Hwnd()) == FALSE && ::IsZoomed(Hwnd()) == FALSE) {
    const TRect client = form_.ClientRect();
    RECT outer{0, 0, client.Width(), client.Height()};
    ::AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    ::SetWindowPos(Hwnd(), nullptr, form_.Left(), form_.Top(), outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const bool shown = ::IsWindowVisible(Hwnd()) != FALSE;
  if (form_.Visible() && !shown) {
    ::ShowWindow(Hwnd(), SW_SHOW);
    // The children's windows are made after the form's.
    Front().PostCall([hwnd = Hwnd()] {
      if (auto* self = dynamic_cast<Win32FormWindow*>(FromHwnd(hwnd))) self->ApplyTabOrder();
    });
  } else if (!form_.Visible() && shown)
    ::ShowWindow(Hwnd(), SW_HIDE);
}

void Win32FormWindow::ApplyTabOrder() {
  // TabOrder (a control without one keeps its place), then insertion; the
  // system's Tab walks the windows in their z-order.
  struct Stop {
    int order;
    int index;
    HWND window;
  };
  std::vector<Stop> stops;
  for (int i = 0; i < form_.ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(form_.Controls(i));
    const Win32Window* window = Of(child);
    if (window == nullptr || window->Hwnd() == nullptr) continue;
    HWND hwnd = window->Hwnd();
    const LONG style = ::GetWindowLongA(hwnd, GWL_STYLE);
    if ((style & WS_TABSTOP) == 0) continue;  // takes no focus (the status bar)
    if (!child->TabStop()) {
      ::SetWindowLongA(hwnd, GWL_STYLE, style & ~WS_TABSTOP);
      continue;
    }
    stops.push_back({child->TabOrder() < 0 ? i : child->TabOrder(), i, hwnd});
  }
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    return std::pair(a.order, a.index) < std::pair(b.order, b.index);
  });
  HWND after = HWND_TOP;
  for (const Stop& stop : stops) {
    ::SetWindowPos(stop.window, after, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    after = stop.window;
  }
  // The grips stay above the children they lie on (they take no Tab stop).
  for (const auto& grip : splitters_) grip->Follow();
  HWND focus = ::GetFocus();
  if (!stops.empty() && (focus == nullptr || !::IsChild(Hwnd(), focus)))
    ::SetFocus(stops.front().window);
}

void Win32FormWindow::FollowWindow() {
  // A minimized window keeps the form at its restored bounds.
  if (::IsIconic(Hwnd()) != FALSE) return;
  RECT outer{};
  RECT client{};
  if (!::GetWindowRect(Hwnd(), &outer) || !::GetClientRect(Hwnd(), &client)) return;
  const int width = client.right + 2 * TForm::BorderWidth;
  const int height = client.bottom + 2 * TForm::BorderWidth + TForm::CaptionHeight;
  if (outer.left == form_.Left() && outer.top == form_.Top() && width == form_.Width() &&
      height == form_.Height())
    return;
  following_window_ = true;
  Guarded([&] { form_.SetBounds(outer.left, outer.top, width, height); });
  following_window_ = false;
}

void Win32FormWindow::Handle(const WindowNotice& notice) {
  if (labels_.Handle(notice)) return;
  if (notice.change == WindowChange::TextChanged)
    ::SetWindowTextA(Hwnd(), form_.Caption().c_str());
  else if (notice.change == WindowChange::Repaint)
    ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool Win32FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      // The form decides; the window stays until the form is destroyed.
      Guarded([this] { form_.Close(); });
      result = 0;
      return true;
    case WM_WINDOWPOSCHANGED:
      // Moved, sized, maximized or restored by a person or the system.
      if (!Syncing()) FollowWindow();
      return false;  // the system's default sends WM_SIZE and WM_MOVE
    case WM_ACTIVATE:
      // The focus leaves with the window and comes back to where it was.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(Hwnd(), focus)) last_focus_ = focus;
      } else if (last_focus_ != nullptr && ::IsWindow(last_focus_) &&
                 ::IsChild(Hwnd(), last_focus_)) {
        ::SetFocus(last_focus_);
        result = 0;
        return true;
      }
      return false;
    case WM_SIZE:
      // The grips follow the children the new size has laid out.
      for (const auto& grip : splitters_) grip->Follow();
      return Win32Window::OnMessage(message, wParam, lParam, result);
    case WM_SETCURSOR:
      if (Front().Hourglass()) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        result = TRUE;
        return true;
      }
      return false;
    default:
      return Win32Window::OnMessage(message, wParam, lParam, result);
  }
}

void Win32FormWindow::AddSplitters() {
  if (splitters_.empty()) splitters_ = MakeSplitters(Hwnd(), form_);
}

}  // namespace dv
