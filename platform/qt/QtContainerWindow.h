#pragma once
// The window of a control that only holds others (a panel): a plain widget.

#include "platform/qt/QtWindow.h"

namespace dv {

class QtContainerWindow final : public QtWindow {
 public:
  QtContainerWindow(QtFrontEnd& front, TWinControl& control);

 protected:
  void Handle(const WindowNotice&) override {}
};

}  // namespace dv
