#pragma once
// A form as a top-level window: its client area is the form's, its caption
// the form's; closing it closes the form, resizing it resizes the form.

#include "platform/controls/Forms.h"
#include "platform/win32/Win32ChildLabels.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32FormWindow final : public Win32Window {
 public:
  Win32FormWindow(Win32FrontEnd& front, TForm& form);

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;

 private:
  TForm& form_;
  Win32ChildLabels labels_;
  bool user_resizing_ = false;
};

}  // namespace dv
