#pragma once
// The window of a control that only holds others (a panel): a plain widget
// that also draws the labels placed on it.

#include "platform/qt/QtChildLabels.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtContainerWindow final : public QtWindow {
 public:
  QtContainerWindow(QtFrontEnd& front, TWinControl& control);

  QtChildLabels& Labels() { return labels_; }

 protected:
  void Handle(const WindowNotice& notice) override;

 private:
  QtChildLabels labels_;
};

}  // namespace dv
