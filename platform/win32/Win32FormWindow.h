#pragma once
// A form as a top-level window: its client area is the form's, its caption
// the form's; closing it closes the form, resizing it resizes the form.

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

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;

 private:
  TForm& form_;
  Win32ChildLabels labels_;
  bool user_resizing_ = false;
  std::vector<std::unique_ptr<Win32Splitter>> splitters_;
};

}  // namespace dv
