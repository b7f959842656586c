#include "platform/win32/Win32ListNote.h"

#include <algorithm>

namespace dv {
namespace {

constexpr int kMargin = 4;  // around the text, as a tool tip has
constexpr int kInset = 2;   // from the list's edges

HFONT FontOf(HWND hwnd) {
  return reinterpret_cast<HFONT>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Draw(HWND hwnd, HDC dc) {
  RECT area{};
  ::GetClientRect(hwnd, &area);
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_INFOBK));
  ::FrameRect(dc, &area, ::GetSysColorBrush(COLOR_INFOTEXT));
  const HGDIOBJ old_font =
      ::SelectObject(dc, FontOf(hwnd) != nullptr ? static_cast<HGDIOBJ>(FontOf(hwnd))
                                                 : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
  const std::string text = TextOf(hwnd);
  ::InflateRect(&area, -kMargin, -kMargin);
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dc, old_font);
}

// The note's size for its text in the list's font.
SIZE Extent(HWND list, const std::string& text) {
  SIZE size{};
  HDC dc = ::GetDC(list);
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(list, WM_GETFONT, 0, 0));
  const HGDIOBJ old_font = ::SelectObject(
      dc, font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old_font);
  ::ReleaseDC(list, dc);
  return {size.cx + 2 * kMargin, size.cy + 2 * kMargin};
}

}  // namespace

LRESULT CALLBACK ListNoteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(hwnd, &paint);
      Draw(hwnd, dc);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Draw(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      // The font belongs to the list view's window.
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam) != 0) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return ::DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

Win32ListNote::~Win32ListNote() { Destroy(); }

void Win32ListNote::Destroy() {
  // Gone already when its parent went first.
  if (hwnd_ != nullptr && ::IsWindow(hwnd_) && ::GetParent(hwnd_) == parent_)
    ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  parent_ = nullptr;
}

void Win32ListNote::Show(HWND list, const std::string& text) {
  text_ = text;
  if (text_.empty()) {
    if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  if (hwnd_ == nullptr || !::IsWindow(hwnd_) || ::GetParent(hwnd_) != ::GetParent(list)) {
    Destroy();
    parent_ = ::GetParent(list);
    hwnd_ = ::CreateWindowExA(0, kListNoteWindowClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                              parent_, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (hwnd_ == nullptr) return;
  }
  ::SetWindowTextA(hwnd_, text_.c_str());
  ::SendMessageA(hwnd_, WM_SETFONT, ::SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
  Place(list);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ListNote::Place(HWND list) {
  if (hwnd_ == nullptr || !::IsWindow(hwnd_)) return;
  if (text_.empty() || !::IsWindowVisible(list)) {
    ::ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  // Over the rows' area, clear of the frame and the scroll bars.
  RECT area{};
  ::GetClientRect(list, &area);
  ::MapWindowPoints(list, parent_, reinterpret_cast<POINT*>(&area), 2);
  const SIZE size = Extent(list, text_);
  const int width = std::max(0, std::min<int>(size.cx, area.right - area.left - 2 * kInset));
  ::SetWindowPos(hwnd_, HWND_TOP, area.left + kInset, area.bottom - size.cy - kInset, width,
                 size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32ListNote::Repaint() {
  if (hwnd_ != nullptr && ::IsWindowVisible(hwnd_))
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace dv
