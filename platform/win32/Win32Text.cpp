/*
 * Copies ANSI text into fixed buffers, as ANSI or UTF-16, with a terminating NUL whenever the
 * buffer has room for one.
 */
#include "platform/win32/Win32Text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace dv {

void CopyText(std::string_view text, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  // One place is kept for the NUL: capacity 4 turns "hello" into "hel".
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

void CopyText(std::string_view text, wchar_t* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  std::wstring wide;
  if (!text.empty()) {
    const int size = static_cast<int>(text.size());
    // The explicit length leaves the NUL out of the count; a failed conversion yields an empty
    // text.
    const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    wide.resize(static_cast<std::size_t>(needed > 0 ? needed : 0));
    if (needed > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), needed);
  }
  const std::size_t n = std::min(wide.size(), static_cast<std::size_t>(capacity - 1));
  std::wmemcpy(buffer, wide.data(), n);
  buffer[n] = L'\0';
}

}  // namespace dv
