#pragma once
// Labels have no window of their own: their parent's window shows them, as a
// static text window each, from the notices it gets about them.

#include <memory>
#include <unordered_map>

#include "platform/controls/ChildLabels.h"
#include "platform/controls/Controls.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

class TLabel;
class Win32Window;

class Win32ChildLabels : public ChildLabelNotices<Win32ChildLabels> {
 public:
  explicit Win32ChildLabels(Win32Window& owner) : owner_(owner) {}
  ~Win32ChildLabels();

  // Brings the labels in line with the owner control's children.
  void Sync();
  // The static window showing label, or null.
  HWND HwndOf(const TLabel* label) const;

 private:
  struct Entry {
    std::weak_ptr<void> alive;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
  };
  void Update(const TLabel& label, Entry& entry);
  static void Release(const Entry& entry);

  Win32Window& owner_;
  std::unordered_map<const TLabel*, Entry> labels_;
};

}  // namespace dv
