#pragma once
// The window classes of this front end: the hidden application window,
// forms, and containers for controls that hold others.

#include "platform/win32/WindowsApi.h"

namespace dv {

inline constexpr const char* kAppWindowClass = "dvApplication";
inline constexpr const char* kFormWindowClass = "dvForm";
inline constexpr const char* kContainerWindowClass = "dvContainer";
// The grip between a control aligned to a side and the one filling the rest.
inline constexpr const char* kSplitterWindowClass = "dvSplitter";

// Registers the classes once per process; app_proc serves the application window.
void RegisterWindowClasses(WNDPROC app_proc);

}  // namespace dv
