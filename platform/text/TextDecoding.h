#pragma once
// Reading 8-bit texts character by character: a valid UTF-8 sequence is one
// Unicode code point, any other byte is a code page 1252 character. Names on
// Linux are UTF-8, names that came from elsewhere may still be 1252 bytes; both
// read to the same code points.

#include <cstddef>
#include <string_view>

namespace dv {

// The Unicode code point of a code page 1252 byte (the five bytes 1252 leaves
// undefined read as the C1 control of the same value).
char32_t Cp1252ToUnicode(unsigned char byte);

namespace detail {
char32_t NextCodePointSlow(std::string_view s, std::size_t& i);
}

// The code point that starts at s[i]; advances i past it. i < s.size().
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  return detail::NextCodePointSlow(s, i);
}

}  // namespace dv
