#pragma once
// A person's keys, mouse buttons, pointer moves, focus and context-menu
// requests on a native window, handed to the control's input entries: keys
// and characters at once (a handler that swallows one keeps it from the
// native control), the rest once the message is done. While a drag runs the
// window holds the mouse capture and the pointer goes to the drag.

#include "platform/win32/Win32Window.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

// Subclasses the window's HWND (until it is destroyed).
void InstallInput(Win32Window& window);
// The native tree or list view began a drag of its own (TVN_BEGINDRAG,
// LVN_BEGINDRAG): a drag the control asked for starts now.
void NativeDragBegan(Win32Window& window);
// The system's cursor for a control's cursor.
HCURSOR NativeCursor(TCursor cursor);

}  // namespace dv
