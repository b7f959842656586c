// Matching names against the directory search's wildcard patterns, and the
// case-blind comparison of names. Names are read as UTF-8 where they are valid
// UTF-8 and byte by byte as code page 1252 elsewhere, so "?" stands for one
// character, not one byte, and letter case is ignored beyond ASCII too.
#include <cstdint>
#include <vector>

#include "platform/PathRules.h"

namespace dv {
namespace {

// Code page 1252's characters 0x80..0x9F; the five unused codes keep their value.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character at s[i]; advances i past it.
char32_t NextChar(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  if (length != 0 && i + length <= s.size()) {
    bool valid = true;
    for (std::size_t k = 1; k < length && valid; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      valid = IsContinuation(c);
      code = code << 6 | (c & 0x3F);
    }
    if (valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
      i += length;
      return code;
    }
  }
  ++i;
  return lead >= 0x80 && lead <= 0x9F ? kCp1252High[lead - 0x80] : char32_t{lead};
}

// The upper-case form of the letters of the Latin, Greek and Cyrillic scripts.
char32_t UpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::vector<char32_t> FoldedChars(std::string_view s) {
  std::vector<char32_t> chars;
  chars.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) chars.push_back(UpperCase(NextChar(s, i)));
  return chars;
}

// The pattern's elements once the platform has given "*", "?" and "." their
// name-aware meanings.
enum class Kind : std::uint8_t {
  Literal,
  Star,     // any run of characters
  DosStar,  // "*" before a ".": any run that does not take the name's last dot
  DosQm,    // "?": one character other than "."; nothing at a "." or the end
  DosDot,   // "." before a wildcard or at the end: a "." or the end of the name
};

struct Element {
  Kind kind;
  char32_t c;
};

std::vector<Element> Compile(const std::vector<char32_t>& pattern) {
  std::vector<Element> elements;
  elements.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char32_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
    const char32_t c = pattern[i];
    if (c == '*') {
      elements.push_back({next == '.' ? Kind::DosStar : Kind::Star, c});
    } else if (c == '?') {
      elements.push_back({Kind::DosQm, c});
    } else if (c == '.' && (next == '*' || next == '?' || next == 0)) {
      elements.push_back({Kind::DosDot, c});
    } else {
      elements.push_back({Kind::Literal, c});
    }
  }
  return elements;
}

class Matcher {
 public:
  Matcher(std::vector<Element> elements, std::vector<char32_t> name)
      : elements_(std::move(elements)),
        name_(std::move(name)),
        memo_((elements_.size() + 1) * (name_.size() + 1), kUnknown) {
    last_dot_ = name_.size();
    for (std::size_t i = name_.size(); i-- > 0;)
      if (name_[i] == '.') {
        last_dot_ = i;
        break;
      }
  }

  bool Match(std::size_t p, std::size_t n) {
    auto& known = memo_[p * (name_.size() + 1) + n];
    if (known == kUnknown) known = Compute(p, n) ? kYes : kNo;
    return known == kYes;
  }

 private:
  static constexpr std::int8_t kUnknown = -1, kNo = 0, kYes = 1;

  bool Compute(std::size_t p, std::size_t n) {
    const std::size_t end = name_.size();
    if (p == elements_.size()) return n == end;
    const Element& e = elements_[p];
    switch (e.kind) {
      case Kind::Literal:
        return n < end && name_[n] == e.c && Match(p + 1, n + 1);
      case Kind::Star:
        for (std::size_t k = n; k <= end; ++k)
          if (Match(p + 1, k)) return true;
        return false;
      case Kind::DosStar: {
        const std::size_t limit = last_dot_ >= n ? last_dot_ : end;
        for (std::size_t k = n; k <= limit; ++k)
          if (Match(p + 1, k)) return true;
        return false;
      }
      case Kind::DosQm:
        if (n < end && name_[n] != '.') return Match(p + 1, n + 1);
        return Match(p + 1, n);
      case Kind::DosDot:
        if (n == end) return Match(p + 1, n);
        return name_[n] == '.' && Match(p + 1, n + 1);
    }
    return false;
  }

  std::vector<Element> elements_;
  std::vector<char32_t> name_;
  std::vector<std::int8_t> memo_;
  std::size_t last_dot_ = 0;
};

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  Matcher matcher(Compile(FoldedChars(pattern)), FoldedChars(name));
  return matcher.Match(0, 0);
}

bool SameName(std::string_view a, std::string_view b) { return FoldedChars(a) == FoldedChars(b); }

}  // namespace dv
