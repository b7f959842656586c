#include "platform/text/TextDecoding.h"

#include <array>

namespace dv {
namespace {

constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

bool IsContinuation(std::string_view s, std::size_t at) {
  return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
}

unsigned char ByteAt(std::string_view s, std::size_t at) {
  return static_cast<unsigned char>(s[at]);
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  return byte;
}

namespace detail {

char32_t NextCodePointSlow(std::string_view s, std::size_t& i) {
  const unsigned char b = ByteAt(s, i);
  // Two bytes: C2..DF, one continuation (C0 and C1 would be overlong).
  if (b >= 0xC2 && b <= 0xDF && IsContinuation(s, i + 1)) {
    const char32_t c = (char32_t{b} & 0x1F) << 6 | (ByteAt(s, i + 1) & 0x3F);
    i += 2;
    return c;
  }
  // Three bytes: no overlong forms (E0 needs A0..BF), no surrogates (ED needs 80..9F).
  if (b >= 0xE0 && b <= 0xEF && IsContinuation(s, i + 1) && IsContinuation(s, i + 2)) {
    const unsigned char b1 = ByteAt(s, i + 1);
    if ((b != 0xE0 || b1 >= 0xA0) && (b != 0xED || b1 < 0xA0)) {
      const char32_t c =
          (char32_t{b} & 0x0F) << 12 | (char32_t{b1} & 0x3F) << 6 | (ByteAt(s, i + 2) & 0x3F);
      i += 3;
      return c;
    }
  }
  // Four bytes: F0 needs 90..BF, F4 needs 80..8F (nothing above U+10FFFF).
  if (b >= 0xF0 && b <= 0xF4 && IsContinuation(s, i + 1) && IsContinuation(s, i + 2) &&
      IsContinuation(s, i + 3)) {
    const unsigned char b1 = ByteAt(s, i + 1);
    if ((b != 0xF0 || b1 >= 0x90) && (b != 0xF4 || b1 < 0x90)) {
      const char32_t c = (char32_t{b} & 0x07) << 18 | (char32_t{b1} & 0x3F) << 12 |
                         (char32_t{ByteAt(s, i + 2)} & 0x3F) << 6 | (ByteAt(s, i + 3) & 0x3F);
      i += 4;
      return c;
    }
  }
  ++i;
  return Cp1252ToUnicode(b);
}

}  // namespace detail
}  // namespace dv
