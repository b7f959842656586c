#include "platform/qt/QtContainerWindow.h"

namespace dv {

QtContainerWindow::QtContainerWindow(QtFrontEnd& front, TWinControl& control)
    : QtWindow(front, control, new QWidget) {}

}  // namespace dv
