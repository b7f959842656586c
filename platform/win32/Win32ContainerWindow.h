#pragma once
// A control that holds others (and no native control of its own): a plain
// child window that passes its children's notifications on and shows their labels.

#include "platform/win32/Win32ChildLabels.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32ContainerWindow final : public Win32Window {
 public:
  Win32ContainerWindow(Win32FrontEnd& front, TWinControl& control);

 protected:
  void Handle(const WindowNotice& notice) override;

 private:
  Win32ChildLabels labels_;
};

}  // namespace dv
