// Popup menus as native menus: one entry per visible item, in order, with
// its caption ("&" marks the accelerator, as natively), its short-cut's
// text, a check mark, a greyed state or a sub-menu; "-" gives a separator.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32Window.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

struct Offered {
  TMenuItem* item;
  std::weak_ptr<void> alive;
};

// Destroys the menu (and its sub-menus) on every way out.
struct MenuHandle {
  HMENU handle = ::CreatePopupMenu();
  ~MenuHandle() {
    if (handle != nullptr) ::DestroyMenu(handle);
  }
  MenuHandle() = default;
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
};

void AddItems(HMENU menu, const TMenuItem& parent, std::vector<Offered>& offered) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string text = item->Caption();
    if (const std::string keys = ShortCutToText(item->ShortCut()); !keys.empty())
      text += "\t" + keys;
    const UINT state =
        (item->Enabled() ? MF_ENABLED : MF_GRAYED) | (item->Checked() ? MF_CHECKED : MF_UNCHECKED);
    if (item->Count() > 0) {
      HMENU sub = ::CreatePopupMenu();
      if (sub == nullptr) continue;
      AddItems(sub, *item, offered);
      // The parent menu owns the sub-menu from here on.
      ::AppendMenuA(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(sub),
                    text.c_str());
      continue;
    }
    offered.push_back({item, item->LifetimeToken()});
    ::AppendMenuA(menu, MF_STRING | state, offered.size(), text.c_str());
  }
}

}  // namespace

TMenuItem* Win32FrontEnd::TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) {
  MenuHandle shown;
  if (shown.handle == nullptr) return nullptr;
  std::vector<Offered> offered;
  AddItems(shown.handle, menu.Items(), offered);
  if (::GetMenuItemCount(shown.handle) <= 0) return nullptr;
  POINT at{x, y};
  // A control without a window of its own is placed by its parent's.
  const TControl* placed = control;
  while (placed != nullptr && Win32Window::Of(placed) == nullptr) {
    at.x += placed->Left();
    at.y += placed->Top();
    placed = placed->Parent();
  }
  // The point counts in 96-dpi units; the native menu in the screen's pixels.
  if (const int dpi = Screen().PixelsPerInch(); dpi > 0 && dpi != 96)
    at = {::MulDiv(at.x, dpi, 96), ::MulDiv(at.y, dpi, 96)};
  HWND owner = static_cast<HWND>(app_window_);
  if (Win32Window* window = Win32Window::Of(placed); window != nullptr && window->Hwnd()) {
    ::ClientToScreen(window->Hwnd(), &at);
    owner = window->Hwnd();
  }
  const auto chosen = static_cast<std::size_t>(::TrackPopupMenu(
      shown.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
  if (chosen == 0 || chosen > offered.size()) return nullptr;
  const Offered& pick = offered[chosen - 1];
  return pick.alive.expired() ? nullptr : pick.item;
}

}  // namespace dv
