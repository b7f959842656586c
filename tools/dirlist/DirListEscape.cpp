#include "tools/dirlist/DirListEscape.h"

#include "platform/text/TextDecoding.h"

namespace dv {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendHex(std::string& out, unsigned char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 0x0F];
}

// The length of the valid UTF-8 sequence of two or more bytes at text[i]; 1
// otherwise (a byte read as a code page 1252 character).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  std::size_t next = i;
  NextCodePoint(text, next);
  return next - i;
}

}  // namespace

void AppendTsvField(std::string& out, std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (IsControl(c)) {
      AppendHex(out, c);
    } else {
      out += ch;
    }
  }
}

std::string TsvField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendTsvField(out, text);
  return out;
}

std::string TsvPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char ch : path) {
    if (IsControl(static_cast<unsigned char>(ch)))
      AppendHex(out, static_cast<unsigned char>(ch));
    else
      out += ch;
  }
  return out;
}

std::string ScreenText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text, i);
    if (length > 1) {
      // U+0080..U+009F are control characters too.
      const bool c1 = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
      for (std::size_t k = 0; k < length; ++k) {
        if (c1)
          AppendHex(out, static_cast<unsigned char>(text[i + k]));
        else
          out += text[i + k];
      }
      i += length;
      continue;
    }
    // A byte outside UTF-8 in the C1 range would be a control to an 8-bit terminal.
    if (IsControl(c) || (c >= 0x80 && c <= 0x9F))
      AppendHex(out, c);
    else
      out += text[i];
    ++i;
  }
  return out;
}

}  // namespace dv
