#include "platform/win32/Win32ContainerWindow.h"

#include "platform/win32/Win32WindowClasses.h"

namespace dv {

Win32ContainerWindow::Win32ContainerWindow(Win32FrontEnd& front, TWinControl& control)
    : Win32Window(front, control), labels_(*this) {
  Create(kContainerWindowClass, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

void Win32ContainerWindow::Handle(const WindowNotice& notice) { labels_.Handle(notice); }

}  // namespace dv
