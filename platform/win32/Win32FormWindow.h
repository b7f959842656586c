#pragma once
// A form as a top-level window: its client area is the form's, its caption
// the form's; closing it closes the form; moving, sizing, maximizing and
// restoring it give the form the window's bounds (minimizing keeps them).

#include <memory>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/win32/Win32ChildLabels.h"
#include "platform/win32/Win32Splitter.h"
#include "platform/win32/Win32Window.h"

namespace dv {

class Win32FormWindow final : public Win32Window {
 public:
  Win32FormWindow(Win32FrontEnd& front, TForm& form);

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Grips beside the children aligned to the left or right of one that fills
  // the rest, so a person can widen them.
  void AddSplitters();
  // Orders the children's windows for Tab by their TabOrder and gives the
  // first the focus, unless a child has it; done once the form is shown.
  void ApplyTabOrder();

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;

 private:
  // Takes the window's place and size into the form.
  void FollowWindow();

  TForm& form_;
  Win32ChildLabels labels_;
  std::vector<std::unique_ptr<Win32Splitter>> splitters_;
  bool following_window_ = false;
  HWND last_focus_ = nullptr;
};

}  // namespace dv
