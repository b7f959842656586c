#pragma once
// A grip at the inner edge of a control aligned to the left (or right) of its
// parent beside one that fills the rest: a person drags it to widen or narrow
// the control, which gets the new width; its parent lays the others out again.

#include <memory>
#include <vector>

// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

class TControl;
class TWinControl;

class Win32Splitter {
 public:
  Win32Splitter(HWND parent, TControl& control);
  ~Win32Splitter();
  Win32Splitter(const Win32Splitter&) = delete;
  Win32Splitter& operator=(const Win32Splitter&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // Moves the grip to the control's edge, where the layout has put it.
  void Follow();
  // The grip's messages.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  TControl& control_;
  HWND hwnd_ = nullptr;
  bool dragging_ = false;
};

// Grips for the children of parent_control aligned left or right beside a
// child that fills the rest, in parent's window.
std::vector<std::unique_ptr<Win32Splitter>> MakeSplitters(HWND parent,
                                                          const TWinControl& parent_control);

}  // namespace dv
