#pragma once
// An edit box on the system's edit control; what a person types becomes the
// control's text.

#include "platform/controls/StdCtrls.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32EditWindow final : public Win32Window {
 public:
  Win32EditWindow(Win32FrontEnd& front, TEdit& edit);

  void OnCommand(WORD code) override;

 protected:
  void Handle(const WindowNotice& notice) override;

 private:
  std::string NativeText() const;

  TEdit& edit_;
};

}  // namespace dv
