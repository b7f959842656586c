#include "platform/win32/Win32Locale.h"

#include <array>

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

int Win32Locale::Collate(std::string_view a, std::string_view b, bool ignore_case) const {
  const int result =
      ::CompareStringA(LOCALE_USER_DEFAULT, ignore_case ? NORM_IGNORECASE : 0, a.data(),
                       static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  if (result != 0) return result - CSTR_EQUAL;
  // Refused (a text too long for the system): byte order, which is at least an order.
  return a.compare(b);
}

std::string Win32Locale::CollationKey(std::string_view s, bool ignore_case) const {
  const DWORD flags = LCMAP_SORTKEY | (ignore_case ? NORM_IGNORECASE : 0);
  const int size = static_cast<int>(s.size());
  // A key takes a few bytes per character: most fit a first guess, so the
  // call is made once; a longer key is measured and made again.
  std::string key(s.size() * 4 + 16, '\0');
  int written = ::LCMapStringA(LOCALE_USER_DEFAULT, flags, s.data(), size, key.data(),
                               static_cast<int>(key.size()));
  if (written <= 0) {
    // The call refuses an empty text: its key is the empty one, first in order.
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::string(s);
    const int needed = ::LCMapStringA(LOCALE_USER_DEFAULT, flags, s.data(), size, nullptr, 0);
    if (needed <= 0) return std::string(s);
    key.assign(static_cast<std::size_t>(needed), '\0');
    written = ::LCMapStringA(LOCALE_USER_DEFAULT, flags, s.data(), size, key.data(), needed);
  }
  key.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  // The key ends in a NUL, which is not part of its order.
  while (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

}  // namespace dv
