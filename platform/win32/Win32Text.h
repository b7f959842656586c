#pragma once
// Texts handed to the common controls in their notifications.

#include <string_view>

#include "platform/win32/WindowsApi.h"

namespace dv {

// Copies text into a control's buffer of capacity characters (the NUL
// included), cut where it does not fit.
void CopyText(std::string_view text, char* buffer, int capacity);
// The same for a control that asks in UTF-16: the ANSI text converted.
void CopyText(std::string_view text, wchar_t* buffer, int capacity);

}  // namespace dv
