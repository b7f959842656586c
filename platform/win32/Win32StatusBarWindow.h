#pragma once
// A status bar on the system's status bar control: one text across the bar
// in simple mode, otherwise one part per panel.

#include "platform/controls/StdCtrls.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32StatusBarWindow final : public Win32Window {
 public:
  Win32StatusBarWindow(Win32FrontEnd& front, TStatusBar& bar);

 protected:
  void Handle(const WindowNotice& notice) override;

 private:
  void ShowTexts();

  TStatusBar& bar_;
};

}  // namespace dv
