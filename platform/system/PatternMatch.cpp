// Matching names against the directory search's wildcard patterns, and the
// case-blind comparison of names. Names are read as UTF-8 where they are valid
// UTF-8 and byte by byte as code page 1252 elsewhere, so "?" stands for one
// character, not one byte, and letter case is ignored beyond ASCII too.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/system/PathRules.h"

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

// Room for the usual lengths on the stack; longer texts go to the heap.
template <class T, std::size_t N>
class SmallBuffer {
 public:
  explicit SmallBuffer(std::size_t size) {
    if (size > N) heap_.resize(size);
    data_ = size > N ? heap_.data() : inline_;
  }
  SmallBuffer(const SmallBuffer&) = delete;
  SmallBuffer& operator=(const SmallBuffer&) = delete;
  T* Data() { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }

 private:
  T inline_[N];
  std::vector<T> heap_;
  T* data_;
};

// The upper-cased characters of s into out (room for s.size()); their count.
std::size_t FoldChars(std::string_view s, char32_t* out) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {  // the usual case, without the decoding
      out[count++] = c >= 'a' && c <= 'z' ? c - 0x20 : c;
      ++i;
    } else {
      out[count++] = UpperCase(NextChar(s, i));
    }
  }
  return count;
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

// Fills elements (room for count) from the folded pattern.
void Compile(const char32_t* pattern, std::size_t count, Element* elements) {
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t next = i + 1 < count ? pattern[i + 1] : 0;
    const char32_t c = pattern[i];
    if (c == '*') {
      elements[i] = {next == '.' ? Kind::DosStar : Kind::Star, c};
    } else if (c == '?') {
      elements[i] = {Kind::DosQm, c};
    } else if (c == '.' && (next == '*' || next == '?' || next == 0)) {
      elements[i] = {Kind::DosDot, c};
    } else {
      elements[i] = {Kind::Literal, c};
    }
  }
}

// Walks the elements over the name keeping the set of positions the elements
// so far can end at; the name matches when its end is in the last set.
bool Match(const Element* elements, std::size_t count, const char32_t* name, std::size_t end) {
  std::size_t last_dot = end;
  for (std::size_t i = end; i-- > 0;)
    if (name[i] == '.') {
      last_dot = i;
      break;
    }
  SmallBuffer<std::uint8_t, 264> a(end + 1), b(end + 1);
  std::uint8_t* at = a.Data();
  std::uint8_t* next = b.Data();
  std::fill(at, at + end + 1, std::uint8_t{0});
  at[0] = 1;
  for (std::size_t p = 0; p < count; ++p) {
    const Element& e = elements[p];
    std::fill(next, next + end + 1, std::uint8_t{0});
    bool any = false;
    const auto reach = [&](std::size_t k) {
      next[k] = 1;
      any = true;
    };
    switch (e.kind) {
      case Kind::Literal:
        for (std::size_t k = 0; k < end; ++k)
          if (at[k] != 0 && name[k] == e.c) reach(k + 1);
        break;
      case Kind::Star: {
        std::size_t k = 0;
        while (k <= end && at[k] == 0) ++k;
        for (; k <= end; ++k) reach(k);
        break;
      }
      case Kind::DosStar: {
        // From a position up to the last dot the run stops at that dot; from
        // beyond it, it may take the rest.
        std::size_t k = 0;
        while (k <= last_dot && k <= end && at[k] == 0) ++k;
        if (k <= last_dot && k <= end)
          for (std::size_t j = k; j <= last_dot; ++j) reach(j);
        k = last_dot + 1;
        while (k <= end && at[k] == 0) ++k;
        for (; k <= end; ++k) reach(k);
        break;
      }
      case Kind::DosQm:
        for (std::size_t k = 0; k <= end; ++k)
          if (at[k] != 0) reach(k < end && name[k] != '.' ? k + 1 : k);
        break;
      case Kind::DosDot:
        for (std::size_t k = 0; k <= end; ++k) {
          if (at[k] == 0) continue;
          if (k == end) {
            reach(k);
          } else if (name[k] == '.') {
            reach(k + 1);
          }
        }
        break;
    }
    if (!any) return false;
    std::swap(at, next);
  }
  return at[end] != 0;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  // Called for every entry of a search: the usual lengths need no allocation.
  SmallBuffer<char32_t, 64> folded_pattern(pattern.size());
  const std::size_t count = FoldChars(pattern, folded_pattern.Data());
  SmallBuffer<Element, 64> elements(count);
  Compile(folded_pattern.Data(), count, elements.Data());
  SmallBuffer<char32_t, 256> folded_name(name.size());
  const std::size_t length = FoldChars(name, folded_name.Data());
  return Match(elements.Data(), count, folded_name.Data(), length);
}

bool SameName(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (UpperCase(NextChar(a, i)) != UpperCase(NextChar(b, j))) return false;
  return i == a.size() && j == b.size();
}

}  // namespace dv
