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

}  // namespace dv
