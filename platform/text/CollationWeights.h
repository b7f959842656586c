#pragma once
// The weights of single characters for the locale comparison. A character is
// one of:
//  - ignored entirely (the soft hyphen, zero-width characters);
//  - a mark (hyphen, apostrophe, dashes, DEL, control characters): passed over
//    by the first three levels, it only breaks a remaining tie;
//  - a combining accent (U+0300..U+036F): adds its accent to the letter before it;
//  - one or two elements (two for the ligatures æ, œ, ß, þ, ĳ and the ™ sign),
//    each with a base weight, an accent and a case.

#include <array>
#include <cstdint>

namespace dv::collation {

// Second-level weights. No accent sorts first; the order of the others is the
// order the letters with them sort in (á < à < â < ä < ã < å, ó < ò < ô < ö < õ < ø).
enum Accent : std::uint16_t {
  kNoAccent = 0,
  kSuperscript,  // ª º ¹ ² ³ and the other superscript digits
  kAcute,
  kGrave,
  kCircumflex,
  kDiaeresis,
  kTilde,
  kRing,
  kStroke,
  kCedilla,
  kCaron,
  kMacron,
  kBreve,
  kOgonek,
  kDotAbove,
  kDoubleAcute,
  kHook,
  kEth,
  kDotless,
  kMiddleDot,
  kCommaBelow,
  kLongS,
  kKra,
  kEng,
  kApostrophe,
  kSubscript,
  kFinalForm,
  kOtherAccent = 31,  // any other combining mark
};

// A letter with more than one accent (a precomposed letter followed by a
// combining mark): the accents in order, packed so that the plain forms sort first.
std::uint16_t CombineAccent(std::uint16_t accent, std::uint16_t added);

struct Element {
  std::uint32_t primary = 0;  // base character: its class and its letter
  std::uint16_t accent = kNoAccent;
  std::uint8_t upper = 0;  // 1 for capitals
};

enum class Kind : std::uint8_t { kIgnored, kMark, kCombining, kElements };

struct CharWeights {
  Kind type = Kind::kIgnored;
  std::uint8_t count = 0;  // kElements: 1 or 2
  std::uint8_t mark = 0;   // kMark: its last-level weight; kCombining: its accent
  std::array<Element, 2> elements{};
};

// Base weights below this value are the characters of the known classes (white
// space, punctuation, symbols, digits, letters) and take one key byte; every
// other code point c sorts after them as kOtherBase + c.
inline constexpr std::uint32_t kOtherBase = 222;

// The weights of an ASCII character in short: no ASCII character has an
// accent or stands for two elements, and none is ignored.
struct AsciiWeights {
  std::uint8_t primary = 0;  // 0 for a mark
  std::uint8_t upper = 0;
  std::uint8_t mark = 0;
};

namespace detail {
extern const std::array<AsciiWeights, 0x80> kAsciiWeights;
extern const std::array<CharWeights, 0x180> kLowWeights;
CharWeights ClassifyHigh(char32_t c);
}  // namespace detail

inline AsciiWeights ClassifyAscii(unsigned char c) { return detail::kAsciiWeights[c]; }

// The weights of code point c.
inline CharWeights Classify(char32_t c) {
  if (c < detail::kLowWeights.size()) return detail::kLowWeights[c];
  return detail::ClassifyHigh(c);
}

}  // namespace dv::collation
