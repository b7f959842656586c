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
  if (entry.hwnd != nullptr) ::DestroyWindow(entry.hwnd);
  if (entry.font != nullptr) ::DeleteObject(entry.font);
}

void Win32ChildLabels::Sync() {
  if (owner_.Hwnd() == nullptr) return;
  // Labels that went (or left this parent) lose their window.
  const TWinControl& parent = owner_.Control();
  std::erase_if(labels_, [&](const auto& item) {
    if (StillChildOf(parent, item.first, item.second.alive)) return false;
    Release(item.second);
    return true;
  });
  for (const TLabel* label : ChildLabelsOf(parent)) {
    Entry& entry = labels_[label];
    if (entry.hwnd == nullptr) {
      entry.alive = label->LifetimeToken();
      entry.hwnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                     owner_.Hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    }
    Update(*label, entry);
  }
}

void Win32ChildLabels::Update(const TLabel& label, Entry& entry) {
  if (entry.hwnd == nullptr) return;
  const TRect b = label.BoundsRect();
  ::SetWindowPos(entry.hwnd, nullptr, b.Left, b.Top, b.Width(), b.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowTextA(entry.hwnd, label.Caption().c_str());
  if (HFONT font = CreateNativeFont(label.Font())) {
    ::SendMessageA(entry.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (entry.font != nullptr) ::DeleteObject(entry.font);
    entry.font = font;
  }
  ::ShowWindow(entry.hwnd, label.Visible() ? SW_SHOWNA : SW_HIDE);
}

HWND Win32ChildLabels::HwndOf(const TLabel* label) const {
  const auto found = labels_.find(label);
  return found != labels_.end() ? found->second.hwnd : nullptr;
}

}  // namespace dv
