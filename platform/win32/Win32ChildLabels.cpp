#include "platform/win32/Win32ChildLabels.h"

#include "platform/controls/ChildLabels.h"
#include "platform/controls/StdCtrls.h"
#include "platform/win32/Win32Window.h"

namespace dv {

Win32ChildLabels::~Win32ChildLabels() {
  for (const auto& [label, entry] : labels_) Release(entry);
}

void Win32ChildLabels::Release(const Entry& entry) {
  // The entry goes with its handles.
  if (entry.Hwnd != nullptr) ::DestroyWindow(entry.Hwnd);
  if (entry.Font != nullptr) ::DeleteObject(entry.Font);
}

void Win32ChildLabels::Sync() {
  if (owner_.Hwnd() == nullptr) return;
  // Labels that went (or left this parent) lose their window.
  const TWinControl& parent = owner_.Control();
  std::erase_if(labels_, [&](const auto& item) {
    if (StillChildOf(parent, item.first, item.second.Alive)) return false;
    Release(item.second);
    return true;
  });
  for (const TLabel* label : ChildLabelsOf(parent)) {
    Entry& entry = labels_[label];
    if (entry.Hwnd == nullptr) {
      entry.Alive = label->LifetimeToken();
      entry.Hwnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                     owner_.Hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    }
    Update(*label, entry);
  }
}

void Win32ChildLabels::Update(const TLabel& label, Entry& entry) {
  if (entry.Hwnd == nullptr) return;
  const TRect b = label.BoundsRect();
  ::SetWindowPos(entry.Hwnd, nullptr, b.Left, b.Top, b.Width(), b.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowTextA(entry.Hwnd, label.Caption().c_str());
  if (HFONT font = CreateNativeFont(label.Font())) {
    ::SendMessageA(entry.Hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (entry.Font != nullptr) ::DeleteObject(entry.Font);
    entry.Font = font;
  }
  ::ShowWindow(entry.Hwnd, label.Visible() ? SW_SHOWNA : SW_HIDE);
}

HWND Win32ChildLabels::HwndOf(const TLabel* label) const {
  const auto found = labels_.find(label);
  return found != labels_.end() ? found->second.Hwnd : nullptr;
}

}  // namespace dv
