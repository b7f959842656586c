#pragma once
// The one way into the Windows headers. The platform's own headers name some
// of the same things (the attribute bits, error codes, MAX_PATH, SHFILEINFO,
// CreateWindow ...), which the Windows headers define as macros; so those are
// read first, and the macros that would rename their members are dropped.
// Include this last, after every other header of the file.

#include "platform/controls/FrontEnd.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Shell.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <shellapi.h>

// The character-set neutral names would turn the interfaces' members into the
// ...A functions; the backends call the ...A functions by name.
#undef CreateWindow
#undef FindFirstFile
#undef GetCurrentDirectory
#undef GetDriveType
#undef GetFileAttributes
#undef SetCurrentDirectory
#undef SHFILEINFO
