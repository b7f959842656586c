/*
 * Offers each notice to the labels first; of those they leave, only Repaint has an effect, at
 * once.
 */
#include "platform/qt/QtContainerWindow.h"

namespace dv {

QtContainerWindow::QtContainerWindow(QtFrontEnd& front, TWinControl& control)
    : QtWindow(front, control, new QWidget), labels_(*this) {}

void QtContainerWindow::Handle(const WindowNotice& notice) {
  if (labels_.Handle(notice)) return;
  if (notice.change == WindowChange::Repaint) Widget()->repaint();
}

}  // namespace dv
