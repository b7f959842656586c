#include "platform/win32/Win32Locale.h"

#include <array>
#include <string>

#include "platform/win32/WindowsApi.h"

namespace dv {

char SeparatorFromLocaleText(std::string_view text) { return text.size() == 1 ? text[0] : 0; }

char Win32Locale::ThousandSeparator() const {
  std::array<char, 8> buffer{};
  // The length read includes the terminating NUL; 0 on failure.
  const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer.data(),
                                      static_cast<int>(buffer.size()));
  if (length <= 0) return 0;
  return SeparatorFromLocaleText(
      std::string_view(buffer.data(), static_cast<std::size_t>(length - 1)));
}

namespace {

// The UTF-16 text of the program's ANSI text. The system's ANSI comparisons
// read their texts in the locale's code page rather than the program's,
// which differ where the program speaks UTF-8: the texts are compared in
// UTF-16, converted from the code page they are in.
const std::wstring& Wide(std::string_view text, std::wstring& buffer) {
  buffer.resize(text.size());
  const int length =
      text.empty() ? 0
                   : ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return buffer;
}

}  // namespace

int Win32Locale::Collate(std::string_view a, std::string_view b, bool ignore_case) const {
  thread_local std::wstring wide_a;
  thread_local std::wstring wide_b;
  const std::wstring& wa = Wide(a, wide_a);
  const std::wstring& wb = Wide(b, wide_b);
  const int result =
      ::CompareStringW(LOCALE_USER_DEFAULT, ignore_case ? NORM_IGNORECASE : 0, wa.data(),
                       static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()));
  if (result != 0) return result - CSTR_EQUAL;
  // Refused (a text too long for the system): byte order, which is at least an order.
  return a.compare(b);
}

std::string Win32Locale::CollationKey(std::string_view s, bool ignore_case) const {
  const DWORD flags = LCMAP_SORTKEY | (ignore_case ? NORM_IGNORECASE : 0);
  thread_local std::wstring wide;
  const std::wstring& ws = Wide(s, wide);
  const int size = static_cast<int>(ws.size());
  // A key takes a few bytes per character: most fit a first guess, so the
  // call is made once; a longer key is measured and made again. A sort key
  // is bytes, handed out through the wide call's buffer as they are.
  std::string key(ws.size() * 4 + 16, '\0');
  const auto out = [&key] { return reinterpret_cast<wchar_t*>(key.data()); };
  int written = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, ws.data(), size, out(),
                               static_cast<int>(key.size()));
  if (written <= 0) {
    // The call refuses an empty text: its key is the empty one, first in order.
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::string(s);
    const int needed = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, ws.data(), size, nullptr, 0);
    if (needed <= 0) return std::string(s);
    key.assign(static_cast<std::size_t>(needed), '\0');
    written = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, ws.data(), size, out(), needed);
  }
  key.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  // The key ends in a NUL, which is not part of its order.
  while (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

}  // namespace dv
