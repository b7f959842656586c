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

void AppendHex(std::string& out, std::string_view bytes) {
  for (const char c : bytes) AppendHex(out, static_cast<unsigned char>(c));
}

// The length of the valid UTF-8 sequence of two or more bytes at text[i]; 1
// otherwise (a byte read as a code page 1252 character).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  std::size_t next = i;
  NextCodePoint(text, next);
  return next - i;
}

// The UTF-8 line ends that readers split a line on besides the C0 ones: NEL
// (U+0085), LINE SEPARATOR and PARAGRAPH SEPARATOR (U+2028, U+2029). Their
// length at text[i], or 0.
std::size_t LineEndAt(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  if (at(0) == 0xC2 && at(1) == 0x85) return 2;
  if (at(0) == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) return 3;
  return 0;
}

// Characters that change how the text around them reads while showing
// nothing themselves: a name holding one could pass for another, or move the
// columns of its row.
bool ReordersOrHides(char32_t c) {
  return c == 0x061C                         // Arabic letter mark
         || c == 0x180E                      // Mongolian vowel separator
         || (c >= 0x200B && c <= 0x200F)     // zero-width space, (non-)joiner, LRM, RLM
         || (c >= 0x2028 && c <= 0x202E)     // line and paragraph separators, embeddings, overrides
         || (c >= 0x2060 && c <= 0x206F)     // word joiner, invisible operators, isolates
         || c == 0xFEFF                      // byte-order mark
         || (c >= 0xE0000 && c <= 0xE007F);  // tags
}

// The screen text of an 8-bit code page: bytes in the C1 range escaped, as an
// 8-bit terminal would take them for controls.
std::string AnsiScreenText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text, i);
    if (length > 1) {
      // U+0080..U+009F are control characters too.
      const bool c1 = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
      if (c1)
        AppendHex(out, text.substr(i, length));
      else
        out.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (IsControl(c) || (c >= 0x80 && c <= 0x9F))
      AppendHex(out, c);
    else
      out += text[i];
    ++i;
  }
  return out;
}

}  // namespace

void AppendTsvField(std::string& out, std::string_view text, TextCoding coding) {
  // Printable ASCII but the backslash stands for itself: most texts are that
  // throughout and go in runs, not byte by byte.
  const auto plain = [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && c != '\\';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t run = i;
    while (run < text.size() && plain(text[run])) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) return;
    i = run;
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (IsControl(c)) {
      AppendHex(out, c);
    } else if (const std::size_t end = coding == TextCoding::Utf8 ? LineEndAt(text, i) : 0;
               end != 0) {
      AppendHex(out, text.substr(i, end));
      i += end - 1;
    } else {
      out += ch;
    }
  }
}

std::string TsvField(std::string_view text, TextCoding coding) {
  std::string out;
  out.reserve(text.size());
  AppendTsvField(out, text, coding);
  return out;
}

std::string TsvPath(std::string_view path, TextCoding coding) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (IsControl(c)) {
      AppendHex(out, c);
    } else if (const std::size_t end = coding == TextCoding::Utf8 ? LineEndAt(path, i) : 0;
               end != 0) {
      AppendHex(out, path.substr(i, end));
      i += end - 1;
    } else {
      out += path[i];
    }
  }
  return out;
}

std::string ScreenText(std::string_view text, TextCoding coding) {
  if (coding == TextCoding::Ansi) return AnsiScreenText(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t next = i;
    const char32_t code = NextCodePoint(text, next);
    // A byte outside a valid sequence has no character a UTF-8 terminal
    // would show; it could also join the bytes after it into one.
    const bool invalid = c >= 0x80 && next == i + 1;
    if (invalid || IsControl(c) || (code >= 0x80 && code <= 0x9F) || ReordersOrHides(code))
      AppendHex(out, text.substr(i, next - i));
    else
      out.append(text.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace dv
