#include "platform/win32/Win32Window.h"

#include <cstdint>
#include <cstring>

#include "platform/controls/Forms.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32Input.h"

namespace dv {

Win32Window::Win32Window(Win32FrontEnd& front, TWinControl& control)
    : front_(front), control_(control) {}

Win32Window::~Win32Window() { DestroyNative(); }

// Can run twice, on the Destroyed notice and again in the destructor, so each handle is cleared
// once released. The window goes before the font, which it uses until then.
void Win32Window::DestroyNative() {
  if (hwnd_ != nullptr) {
    // Messages sent while the window goes (deletions, focus) find no control.
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  if (font_ != nullptr) {
    ::DeleteObject(font_);
    font_ = nullptr;
  }
  if (tip_ != nullptr) {
    ::DestroyWindow(tip_);
    tip_ = nullptr;
  }
}

// Gives null for a null control, for one that is not a TWinControl and for one whose window is of
// another kind; ParentHwndFor relies on the first for controls without a parent.
Win32Window* Win32Window::Of(const TControl* control) {
  const auto* win = dynamic_cast<const TWinControl*>(control);
  return win != nullptr ? dynamic_cast<Win32Window*>(win->Window()) : nullptr;
}

Win32Window* Win32Window::FromHwnd(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return reinterpret_cast<Win32Window*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HWND Win32Window::ParentHwndFor(Win32FrontEnd& front, const TWinControl& control) {
  if (Win32Window* parent = Of(control.Parent()); parent != nullptr && parent->Hwnd() != nullptr)
    return parent->Hwnd();
  return static_cast<HWND>(front.AppWindow());
}

void Win32Window::Create(const char* window_class, DWORD style, DWORD ex_style,
                         const std::string& text) {
  const TRect b = control_.BoundsRect();
  const bool child = (style & WS_CHILD) != 0;
  // A window that shows no text of its own is named by it for assistive
  // technology (a tree's or a list's).
  const std::string& name = text.empty() ? control_.AccessibleName() : text;
  hwnd_ = ::CreateWindowExA(ex_style, window_class, name.c_str(), style, b.Left, b.Top, b.Width(),
                            b.Height(), child ? ParentHwndFor(front_, control_) : nullptr, nullptr,
                            ::GetModuleHandleA(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  framed_ = (ex_style & WS_EX_CLIENTEDGE) != 0;
  InstallInput(*this);
}

bool Win32Window::FocusedItemPoint(TPoint& point) const {
  char name[32] = {};
  ::GetClassNameA(hwnd_, name, sizeof name);
  RECT r{};
  if (lstrcmpiA(name, WC_TREEVIEWA) == 0) {
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageA(hwnd_, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == nullptr) return false;
    // The message takes the item in the rectangle's place.
    static_assert(sizeof(HTREEITEM) <= sizeof(RECT));
    std::memcpy(&r, &item, sizeof item);
    if (::SendMessageA(hwnd_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)) == 0)
      return false;
  } else if (lstrcmpiA(name, WC_LISTVIEWA) == 0) {
    const auto index = static_cast<int>(
        ::SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (index < 0) return false;
    r.left = LVIR_LABEL;
    if (::SendMessageA(hwnd_, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == 0)
      return false;
  } else {
    return false;
  }
  // On the item's last line, so that the point still names the item.
  point = {r.left, r.bottom - 1};
  return true;
}

void Win32Window::ApplyLook() {
  if (framed_) {
    // A single border is sunk in while Ctl3D is on and flat otherwise.
    const LONG_PTR ex = ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
    const LONG_PTR style = ::GetWindowLongPtrA(hwnd_, GWL_STYLE);
    // At most one of the two borders is on: a single border with Ctl3D takes the client edge, one
    // without it the thin line, and any other border style neither.
    const bool single = control_.BorderStyle() == bsSingle;
    const LONG_PTR want_ex = single && control_.Ctl3D()
                                 ? ex | WS_EX_CLIENTEDGE
                                 : ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
    const LONG_PTR want =
        single && !control_.Ctl3D() ? style | WS_BORDER : style & ~static_cast<LONG_PTR>(WS_BORDER);
    // A changed frame style shows only after SetWindowPos with SWP_FRAMECHANGED, so both styles
    // are written first.
    if (want_ex != ex || want != style) {
      ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, want_ex);
      ::SetWindowLongPtrA(hwnd_, GWL_STYLE, want);
      ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  // The hint as a tool tip over the whole window, while ShowHint is on.
  const std::string hint = GetShortHint(control_.Hint());
  const bool wanted = control_.ShowHint() && !hint.empty();
  // An emptied or switched off hint removes the tip window; a later one makes a new one.
  if (!wanted) {
    if (tip_ != nullptr) ::DestroyWindow(tip_);
    tip_ = nullptr;
    return;
  }
  if (tip_ == nullptr)
    tip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
  if (tip_ == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // The tool is the window itself, named by its HWND in uId, and the tip subclasses it to see the
  // mouse without messages being relayed. The old tool is deleted before it is added again, so
  // that a changed hint replaces the former text.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  std::string text = hint;
  tool.lpszText = text.data();
  ::SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32Window::Notify(const WindowNotice& notice) {
  if (hwnd_ == nullptr) return;
  switch (WhatEveryWindowDoes(notice)) {
    case EveryWindow::Destroy:
      // The control may be half destroyed: only the native window is touched.
      DestroyNative();
      return;
    case EveryWindow::Create:
    case EveryWindow::Restyle:
      ApplyFont();
      ApplyLook();
      [[fallthrough]];
    case EveryWindow::Place:
      Place();
      break;
    case EveryWindow::TakeFocus:
      ::SetFocus(hwnd_);
      break;
    case EveryWindow::Nothing:
      break;
  }
  Handle(notice);
}

void Win32Window::Place() {
  // Notifications raised by moving or resizing count as the window's own echo.
  SyncScope sync(*this);
  const TRect b = control_.BoundsRect();
  // In screen coordinates, unlike the control's bounds, so only the sizes are compared: a pure
  // move causes no full redraw.
  RECT before{};
  ::GetWindowRect(hwnd_, &before);
  ::SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width(), b.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The common controls repaint only what a resize uncovers, so a size grip
  // or a header divider would stay at the old edge: all of it is drawn anew.
  if (before.right - before.left != b.Width() || before.bottom - before.top != b.Height())
    ::RedrawWindow(hwnd_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  ::ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

COLORREF NativeColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  // The top bit marks a system colour, whose index is in the low byte: 0x80000005 asks for system
  // colour 5. Otherwise the low 24 bits are the colour itself, so 0x000000FF is red.
  if ((value & 0x80000000u) != 0) return ::GetSysColor(static_cast<int>(value & 0xFFu));
  return static_cast<COLORREF>(value & 0x00FFFFFFu);
}

HFONT CreateNativeFont(const TFont& f) {
  const TFontStyles s = f.Style();
  // The style is a set with one bit per font style. Height is passed on with its sign: negative is
  // the character height, positive the cell height.
  return ::CreateFontA(f.Height(), 0, 0, 0, (s & (1 << fsBold)) ? FW_BOLD : FW_NORMAL,
                       (s & (1 << fsItalic)) != 0, (s & (1 << fsUnderline)) != 0,
                       (s & (1 << fsStrikeOut)) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       f.Name().c_str());
}

void Win32Window::ApplyFont() {
  HFONT font = CreateNativeFont(control_.Font());
  // On failure the window keeps its present font.
  if (font == nullptr) return;
  ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Only now, with the new font set, is the old one out of use: WM_SETFONT hands over the handle,
  // not a copy, so the font must outlive its use by the window.
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = font;
}

bool Win32Window::OnNotify(const NMHDR&, LRESULT&) { return false; }

bool Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return DispatchToChild(message, wParam, lParam, result);
}

// False leaves the message to the caller, as for a sender whose HWND carries no window object.
bool DispatchToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    Win32Window* child = header != nullptr ? Win32Window::FromHwnd(header->hwndFrom) : nullptr;
    if (child == nullptr) return false;
    if (header->code == TVN_BEGINDRAGA || header->code == TVN_BEGINDRAGW ||
        header->code == LVN_BEGINDRAG)
      NativeDragBegan(*child);
    // Becomes true only if OnNotify returns true.
    bool taken = false;
    Guarded([&] { taken = child->OnNotify(*header, result); });
    return taken;
  }
  // lParam holds the sender's HWND; it is zero for menus and accelerators, which are not handled
  // here. The high word of wParam is the notification code.
  if (message == WM_COMMAND && lParam != 0) {
    Win32Window* child = Win32Window::FromHwnd(reinterpret_cast<HWND>(lParam));
    if (child == nullptr) return false;
    Guarded([&] { child->OnCommand(HIWORD(wParam)); });
    result = 0;
    return true;
  }
  return false;
}

}  // namespace dv
