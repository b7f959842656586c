// The locale comparison: a multi-level comparison of whole strings.
//  1. base characters left to right, a proper prefix first;
//  2. accents, at the first position where they differ;
//  3. case (lower first), at the first position where it differs (not for CompareText);
//  4. the marks (hyphen, apostrophe, dashes, DEL, control characters), which the
//     first three levels pass over: listed left to right as (position, weight),
//     where the position counts the base characters before the mark; the lists
//     compare entry by entry, the farther right position first, then the lower
//     weight; a shorter list first (no marks at all sorts first).
// CompareStr walks the levels on the fly without allocating; SortKey writes the
// same levels into a byte string.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/text/CollationWeights.h"
#include "platform/text/Locale.h"
#include "platform/text/TextDecoding.h"

namespace dv {
namespace {

using collation::CharWeights;
using collation::Element;
using collation::Kind;

struct MarkEntry {
  std::size_t position = 0;
  std::uint8_t weight = 0;
};

// Walks a text as its elements and marks, in order.
class Cursor {
 public:
  Cursor(std::string_view s, std::size_t start) : s_(s), i_(start) {}

  // The next element, passing over marks; false at the end.
  bool NextElement(Element& e) {
    MarkEntry ignored;
    for (;;) {
      switch (Next(e, ignored)) {
        case Step::kEnd:
          return false;
        case Step::kElement:
          return true;
        case Step::kMark:
          break;
      }
    }
  }

  // The next mark with its position, passing over elements; false at the end.
  bool NextMark(MarkEntry& m) {
    Element e;
    for (;;) {
      switch (Next(e, m)) {
        case Step::kEnd:
          return false;
        case Step::kElement:
          break;
        case Step::kMark:
          return true;
      }
    }
  }

 private:
  enum class Step { kEnd, kElement, kMark };

  Step Next(Element& e, MarkEntry& m) {
    if (has_second_) {
      has_second_ = false;
      e = second_;
      AbsorbCombining(e);
      ++elements_;
      return Step::kElement;
    }
    while (i_ < s_.size()) {
      const auto b = static_cast<unsigned char>(s_[i_]);
      if (b < 0x80) {
        ++i_;
        const collation::AsciiWeights w = collation::ClassifyAscii(b);
        if (w.primary == 0) {
          m.position = elements_;
          m.weight = w.mark;
          return Step::kMark;
        }
        e = Element{w.primary, collation::kNoAccent, w.upper};
        AbsorbCombining(e);
        ++elements_;
        return Step::kElement;
      }
      const char32_t c = detail::NextCodePointSlow(s_, i_);
      const CharWeights w = collation::Classify(c);
      switch (w.type) {
        case Kind::kIgnored:
          continue;
        case Kind::kMark:
          m.position = elements_;
          m.weight = w.mark;
          return Step::kMark;
        case Kind::kCombining:
          // Nothing before it to carry the accent: it stands for itself.
          e = Element{collation::kOtherBase + static_cast<std::uint32_t>(c)};
          break;
        case Kind::kElements:
          e = w.elements[0];
          if (w.count == 2) {
            second_ = w.elements[1];
            has_second_ = true;
            ++elements_;
            return Step::kElement;
          }
          break;
      }
      AbsorbCombining(e);
      ++elements_;
      return Step::kElement;
    }
    return Step::kEnd;
  }

  // Combining accents directly after a letter belong to it (decomposed names
  // compare like their precomposed form). In UTF-8 they begin with CC or CD.
  void AbsorbCombining(Element& e) {
    while (i_ < s_.size()) {
      const auto b = static_cast<unsigned char>(s_[i_]);
      if (b != 0xCC && b != 0xCD) return;
      std::size_t j = i_;
      const CharWeights w = collation::Classify(NextCodePoint(s_, j));
      if (w.type != Kind::kCombining) return;
      e.accent = collation::CombineAccent(e.accent, w.mark);
      i_ = j;
    }
  }

  std::string_view s_;
  std::size_t i_;
  std::size_t elements_ = 0;
  Element second_;
  bool has_second_ = false;
};

int Sign(bool less) { return less ? -1 : 1; }

// Identical ASCII bytes give identical elements and marks, so a common ASCII
// prefix decides nothing: both walks start at its last character (kept, since
// a combining accent after it would change it).
std::size_t CommonAsciiPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t k = 0;
  // Eight bytes at a time while they are equal and all ASCII.
  for (; k + 8 <= n; k += 8) {
    std::uint64_t wa;
    std::uint64_t wb;
    std::memcpy(&wa, a.data() + k, 8);
    std::memcpy(&wb, b.data() + k, 8);
    if (wa != wb || (wa & 0x8080808080808080ull) != 0) break;
  }
  while (k < n && a[k] == b[k] && static_cast<unsigned char>(a[k]) < 0x80) ++k;
  return k;
}

bool IsAsciiMark(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x80 && collation::ClassifyAscii(b).primary == 0;
}

// At the end of s, or an ASCII byte.
bool AsciiAt(std::string_view s, std::size_t i) {
  return i >= s.size() || static_cast<unsigned char>(s[i]) < 0x80;
}

int Compare(std::string_view a, std::string_view b, bool with_case) {
  const std::size_t common = CommonAsciiPrefix(a, b);
  if (common == a.size() && common == b.size()) return 0;
  const std::size_t start = common > 0 ? common - 1 : 0;
  int accent = 0;
  int letter_case = 0;
  // The first three levels over ASCII: a byte is a whole character with no
  // accent. Hand over to the cursors before any longer character and before an
  // ASCII letter that a combining accent may follow.
  std::size_t ia = start;
  std::size_t ib = start;
  for (;;) {
    while (ia < a.size() && IsAsciiMark(a[ia])) ++ia;
    while (ib < b.size() && IsAsciiMark(b[ib])) ++ib;
    if (ia == a.size() || ib == b.size() || !AsciiAt(a, ia) || !AsciiAt(b, ib) ||
        !AsciiAt(a, ia + 1) || !AsciiAt(b, ib + 1))
      break;
    const auto wa = collation::ClassifyAscii(static_cast<unsigned char>(a[ia]));
    const auto wb = collation::ClassifyAscii(static_cast<unsigned char>(b[ib]));
    if (wa.primary != wb.primary) return Sign(wa.primary < wb.primary);
    if (letter_case == 0 && wa.upper != wb.upper) letter_case = Sign(wa.upper < wb.upper);
    ++ia;
    ++ib;
  }
  {
    Cursor ca(a, ia);
    Cursor cb(b, ib);
    Element ea;
    Element eb;
    for (;;) {
      const bool ha = ca.NextElement(ea);
      const bool hb = cb.NextElement(eb);
      if (!ha || !hb) {
        if (ha != hb) return ha ? 1 : -1;
        break;
      }
      if (ea.primary != eb.primary) return Sign(ea.primary < eb.primary);
      if (accent == 0 && ea.accent != eb.accent) accent = Sign(ea.accent < eb.accent);
      if (letter_case == 0 && ea.upper != eb.upper) letter_case = Sign(ea.upper < eb.upper);
    }
  }
  if (accent != 0) return accent;
  if (with_case && letter_case != 0) return letter_case;
  Cursor ca(a, start);
  Cursor cb(b, start);
  MarkEntry ma;
  MarkEntry mb;
  for (;;) {
    const bool ha = ca.NextMark(ma);
    const bool hb = cb.NextMark(mb);
    if (!ha || !hb) return ha == hb ? 0 : (ha ? 1 : -1);
    if (ma.position != mb.position) return Sign(ma.position > mb.position);
    if (ma.weight != mb.weight) return Sign(ma.weight < mb.weight);
  }
}

// Key layout: base weights 01 accents 01 [case 01] marks. Every weight byte is
// at least 02, so a level that ends early sorts first and the key holds no NUL.
constexpr char kLevelEnd = '\x01';

void AppendPrimary(std::string& key, std::uint32_t w) {
  // One byte for the known classes, three (lead E0..FF, base-254 digits) for the rest.
  if (w < collation::kOtherBase) {
    key.push_back(static_cast<char>(0x02 + w));
    return;
  }
  const std::uint32_t v = w - collation::kOtherBase;
  key.push_back(static_cast<char>(0xE0 + v / (254 * 254)));
  key.push_back(static_cast<char>(0x02 + v / 254 % 254));
  key.push_back(static_cast<char>(0x02 + v % 254));
}

void AppendAccent(std::string& key, std::uint16_t a) {
  // Single accents in one byte (02..21), combined ones in two (lead 40..C1).
  if (a < 32) {
    key.push_back(static_cast<char>(0x02 + a));
    return;
  }
  key.push_back(static_cast<char>(0x40 + a / 254));
  key.push_back(static_cast<char>(0x02 + a % 254));
}

// A mark: its position reversed (farther right first) in four base-254
// digits, then its weight.
constexpr std::size_t kMarkBytes = 5;

void WriteMark(char* out, const MarkEntry& m) {
  constexpr std::uint64_t kPositions = 254ull * 254 * 254 * 254;
  std::uint64_t v = kPositions - 1 - std::min<std::uint64_t>(m.position, kPositions - 1);
  for (int i = 3; i >= 0; --i) {
    out[i] = static_cast<char>(0x02 + v % 254);
    v /= 254;
  }
  out[4] = static_cast<char>(0x02 + m.weight);
}

void AppendMark(std::string& key, const MarkEntry& m) {
  char bytes[kMarkBytes];
  WriteMark(bytes, m);
  key.append(bytes, kMarkBytes);
}

bool IsAscii(std::string_view s) {
  unsigned char any = 0;
  for (const char c : s) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The same key for a pure ASCII text, written in place: no accents, no
// ligatures, no combining marks.
std::string MakeAsciiKey(std::string_view s, bool with_case) {
  std::size_t elements = 0;
  for (const char c : s)
    elements += collation::ClassifyAscii(static_cast<unsigned char>(c)).primary != 0;
  const std::size_t marks = s.size() - elements;
  std::string key(elements + 2 + (with_case ? elements + 1 : 0) + marks * kMarkBytes, '\0');
  char* out = key.data();
  for (const char c : s) {
    const auto w = collation::ClassifyAscii(static_cast<unsigned char>(c));
    if (w.primary != 0) *out++ = static_cast<char>(0x02 + w.primary);
  }
  *out++ = kLevelEnd;
  *out++ = kLevelEnd;  // no accents
  if (with_case) {
    char* keep = out;
    for (const char c : s) {
      const auto w = collation::ClassifyAscii(static_cast<unsigned char>(c));
      if (w.primary == 0) continue;
      *out++ = static_cast<char>(0x02 + w.upper);
      if (w.upper != 0) keep = out;
    }
    out = keep;
    *out++ = kLevelEnd;
  }
  if (marks != 0) {
    std::size_t position = 0;
    for (const char c : s) {
      const auto w = collation::ClassifyAscii(static_cast<unsigned char>(c));
      if (w.primary != 0) {
        ++position;
      } else {
        WriteMark(out, MarkEntry{position, w.mark});
        out += kMarkBytes;
      }
    }
  }
  key.resize(static_cast<std::size_t>(out - key.data()));
  return key;
}

std::string MakeKey(std::string_view s, bool with_case) {
  if (IsAscii(s)) return MakeAsciiKey(s, with_case);
  std::string key;
  key.reserve(s.size() * 3 + 4);
  Element e;
  for (Cursor c(s, 0); c.NextElement(e);) AppendPrimary(key, e.primary);
  key.push_back(kLevelEnd);
  // Trailing "no accent" and "lower case" weights are the lowest and are left
  // out: at these levels both texts have as many weights.
  std::size_t keep = key.size();
  for (Cursor c(s, 0); c.NextElement(e);) {
    AppendAccent(key, e.accent);
    if (e.accent != collation::kNoAccent) keep = key.size();
  }
  key.resize(keep);
  key.push_back(kLevelEnd);
  if (with_case) {
    keep = key.size();
    for (Cursor c(s, 0); c.NextElement(e);) {
      key.push_back(static_cast<char>(0x02 + e.upper));
      if (e.upper != 0) keep = key.size();
    }
    key.resize(keep);
    key.push_back(kLevelEnd);
  }
  MarkEntry m;
  for (Cursor c(s, 0); c.NextMark(m);) AppendMark(key, m);
  return key;
}

}  // namespace

int LocaleSource::Collate(std::string_view a, std::string_view b, bool ignore_case) const {
  return Compare(a, b, !ignore_case);
}
std::string LocaleSource::CollationKey(std::string_view s, bool ignore_case) const {
  return MakeKey(s, !ignore_case);
}

int CompareStr(std::string_view a, std::string_view b) {
  const LocaleSource& locale = LocaleSettings();
  return locale.HasCollation() ? locale.Collate(a, b, false) : Compare(a, b, true);
}
int CompareText(std::string_view a, std::string_view b) {
  const LocaleSource& locale = LocaleSettings();
  return locale.HasCollation() ? locale.Collate(a, b, true) : Compare(a, b, false);
}
std::string SortKey(std::string_view s) {
  const LocaleSource& locale = LocaleSettings();
  return locale.HasCollation() ? locale.CollationKey(s, false) : MakeKey(s, true);
}
SortKeyMaker SortKeyElsewhere() {
  if (LocaleSettings().HasCollation()) return nullptr;
  return [](std::string_view s) { return MakeKey(s, true); };
}
std::string SortKeyNoCase(std::string_view s) {
  const LocaleSource& locale = LocaleSettings();
  return locale.HasCollation() ? locale.CollationKey(s, true) : MakeKey(s, false);
}

}  // namespace dv
