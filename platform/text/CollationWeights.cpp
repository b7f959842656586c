/*
 * Works out the comparison weights of a code point: a base weight, taken from its place in one
 * ordered list or from its code, with an accent and a case beside it. Code points below 0x180 are
 * read from a table built at compile time, and ASCII also from a shortened copy of it. Higher ones
 * go through ClassifyHigh at run time, which tries single cases first, then whole blocks, then a
 * binary search of the listed characters, and last falls back to the code itself. The tables are
 * immutable, so no order of calls matters.
 */
#include "platform/text/CollationWeights.h"

#include <algorithm>
#include <cstddef>

namespace dv::collation {
namespace {

// Every character with a base weight of its own below the letters, in order.
// The base weight of a character is its index here plus one.
constexpr char32_t kOrdered[] = {
    // White space.
    0x0020, 0x00A0, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
    // Punctuation.
    '!', '"', '#', '$', '%', '&', '(', ')', '*', ',', '.', '/', ':', ';', '?', '@', '[', '\\', ']',
    '^', '_', '`', '{', '|', '}', '~', 0x00A1, 0x00A6, 0x00A8, 0x00AF, 0x00B4, 0x00B8, 0x00BF,
    0x02DC,
    // Quotation marks.
    0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2039, 0x203A,
    // Currency.
    0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x20AC,
    // + < = > and their kin.
    '+', '<', '=', '>', 0x00B1, 0x00AB, 0x00BB, 0x00D7, 0x00F7,
    // Other symbols.
    0x00A7, 0x00A9, 0x00AC, 0x00AE, 0x00B0, 0x00B5, 0x00B6, 0x00B7, 0x2026, 0x2020, 0x2021, 0x2022,
    0x2030,
    // The C1 controls sort as symbols.
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    // Digits, one character at a time; the vulgar fractions between 0 and 1.
    '0', 0x00BC, 0x00BD, 0x00BE, '1', '2', '3', '4', '5', '6', '7', '8', '9',
    // Letters, without regard to case or accents.
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's',
    't', 'u', 'v', 'w', 'x', 'y', 'z'};

// The highest listed weight equals the list's length, 164 here, so it has to stay below kOtherBase
// or the last characters would mix with the code points that follow.
static_assert(std::size(kOrdered) < kOtherBase, "the known classes must fit one key byte");

// A linear search for the place in kOrdered, plus one, which keeps 0 free: ' ' gives 1, '0' gives
// 126 and 'a' gives 139. Inserting a character in the list shifts the weights of those after it.
constexpr std::uint32_t P(char32_t c) {
  for (std::size_t i = 0; i < std::size(kOrdered); ++i)
    if (kOrdered[i] == c) return static_cast<std::uint32_t>(i + 1);
  throw "not a listed character";  // a compile-time error when used in a constant
}

// Adding the code keeps these characters in code point order above the listed ones: U+03B1 gives
// 222 + 945 = 1167.
constexpr std::uint32_t Other(char32_t c) { return kOtherBase + static_cast<std::uint32_t>(c); }

// primary is a finished weight, from P or Other, not a character.
constexpr CharWeights Single(std::uint32_t primary, std::uint16_t accent = kNoAccent,
                             std::uint8_t upper = 0) {
  CharWeights w;
  w.type = Kind::kElements;
  w.count = 1;
  w.elements[0] = {primary, accent, upper};
  return w;
}

// base must be a small letter, since kOrdered lists no capitals and P throws on them; the case
// goes in upper.
constexpr CharWeights Letter(char base, std::uint16_t accent, std::uint8_t upper) {
  return Single(P(static_cast<char32_t>(base)), accent, upper);
}

// Both elements equal those of the two letters written apart: æ holds 139 and 143, as a and e do.
// One case applies to both.
constexpr CharWeights Ligature(char first, char second, std::uint8_t upper) {
  CharWeights w;
  w.type = Kind::kElements;
  w.count = 2;
  w.elements[0] = {P(static_cast<char32_t>(first)), kNoAccent, upper};
  w.elements[1] = {P(static_cast<char32_t>(second)), kNoAccent, upper};
  return w;
}

constexpr CharWeights MarkOf(std::uint8_t weight) {
  CharWeights w;
  w.type = Kind::kMark;
  w.mark = weight;
  return w;
}

// Last-level weights of the marks: control characters by code, then these.
constexpr std::uint8_t kMarkDel = 0x20;
// These go on upward from DEL, above the highest control code 0x1F, so no two marks share a
// weight.
constexpr std::uint8_t kMarkApostrophe = 0x21;
constexpr std::uint8_t kMarkHyphen = 0x22;
constexpr std::uint8_t kMarkUnicodeHyphen = 0x23;  // U+2010
constexpr std::uint8_t kMarkNoBreakHyphen = 0x24;  // U+2011
constexpr std::uint8_t kMarkFigureDash = 0x25;     // U+2012
constexpr std::uint8_t kMarkEnDash = 0x26;         // U+2013
constexpr std::uint8_t kMarkEmDash = 0x27;         // U+2014
constexpr std::uint8_t kMarkBar = 0x28;            // U+2015

// Holds the capital only; BuildLowWeights derives the small letter, at a distance that differs
// between the two tables.
struct Decomposition {
  char32_t code;
  char base;
  std::uint16_t accent;
};

// Capital letters of Latin-1 with their base letter and accent; the small
// letter is 0x20 higher.
constexpr Decomposition kLatin1[] = {
    {0xC0, 'a', kGrave},      {0xC1, 'a', kAcute},      {0xC2, 'a', kCircumflex},
    {0xC3, 'a', kTilde},      {0xC4, 'a', kDiaeresis},  {0xC5, 'a', kRing},
    {0xC7, 'c', kCedilla},    {0xC8, 'e', kGrave},      {0xC9, 'e', kAcute},
    {0xCA, 'e', kCircumflex}, {0xCB, 'e', kDiaeresis},  {0xCC, 'i', kGrave},
    {0xCD, 'i', kAcute},      {0xCE, 'i', kCircumflex}, {0xCF, 'i', kDiaeresis},
    {0xD0, 'd', kEth},        {0xD1, 'n', kTilde},      {0xD2, 'o', kGrave},
    {0xD3, 'o', kAcute},      {0xD4, 'o', kCircumflex}, {0xD5, 'o', kTilde},
    {0xD6, 'o', kDiaeresis},  {0xD8, 'o', kStroke},     {0xD9, 'u', kGrave},
    {0xDA, 'u', kAcute},      {0xDB, 'u', kCircumflex}, {0xDC, 'u', kDiaeresis},
    {0xDD, 'y', kAcute},
};

// Capital letters of Latin Extended-A whose small letter follows them directly.
constexpr Decomposition kLatinExtendedA[] = {
    {0x100, 'a', kMacron},     {0x102, 'a', kBreve},       {0x104, 'a', kOgonek},
    {0x106, 'c', kAcute},      {0x108, 'c', kCircumflex},  {0x10A, 'c', kDotAbove},
    {0x10C, 'c', kCaron},      {0x10E, 'd', kCaron},       {0x110, 'd', kStroke},
    {0x112, 'e', kMacron},     {0x114, 'e', kBreve},       {0x116, 'e', kDotAbove},
    {0x118, 'e', kOgonek},     {0x11A, 'e', kCaron},       {0x11C, 'g', kCircumflex},
    {0x11E, 'g', kBreve},      {0x120, 'g', kDotAbove},    {0x122, 'g', kCedilla},
    {0x124, 'h', kCircumflex}, {0x126, 'h', kStroke},      {0x128, 'i', kTilde},
    {0x12A, 'i', kMacron},     {0x12C, 'i', kBreve},       {0x12E, 'i', kOgonek},
    {0x134, 'j', kCircumflex}, {0x136, 'k', kCedilla},     {0x139, 'l', kAcute},
    {0x13B, 'l', kCedilla},    {0x13D, 'l', kCaron},       {0x13F, 'l', kMiddleDot},
    {0x141, 'l', kStroke},     {0x143, 'n', kAcute},       {0x145, 'n', kCedilla},
    {0x147, 'n', kCaron},      {0x14A, 'n', kEng},         {0x14C, 'o', kMacron},
    {0x14E, 'o', kBreve},      {0x150, 'o', kDoubleAcute}, {0x154, 'r', kAcute},
    {0x156, 'r', kCedilla},    {0x158, 'r', kCaron},       {0x15A, 's', kAcute},
    {0x15C, 's', kCircumflex}, {0x15E, 's', kCedilla},     {0x160, 's', kCaron},
    {0x162, 't', kCedilla},    {0x164, 't', kCaron},       {0x166, 't', kStroke},
    {0x168, 'u', kTilde},      {0x16A, 'u', kMacron},      {0x16C, 'u', kBreve},
    {0x16E, 'u', kRing},       {0x170, 'u', kDoubleAcute}, {0x172, 'u', kOgonek},
    {0x174, 'w', kCircumflex}, {0x176, 'y', kCircumflex},  {0x179, 'z', kAcute},
    {0x17B, 'z', kDotAbove},   {0x17D, 'z', kCaron},
};

// Fills the table in layers, where a later step overwrites an earlier one, so the order of the
// steps matters.
constexpr std::array<CharWeights, 0x180> BuildLowWeights() {
  std::array<CharWeights, 0x180> t{};
  // A starting value for every slot: a character the later steps missed would still sort by its
  // code instead of staying kIgnored.
  for (char32_t c = 0; c < t.size(); ++c) t[c] = Single(Other(c));
  // Tab to carriage return (0x09 to 0x0D) are left out because they are white space with a base
  // weight, set from kOrdered below. NUL becomes a mark of weight 0.
  for (char32_t c = 0; c < 0x20; ++c)
    if (c < 0x09 || c > 0x0D) t[c] = MarkOf(static_cast<std::uint8_t>(c));
  t[0x7F] = MarkOf(kMarkDel);
  t['\''] = MarkOf(kMarkApostrophe);
  t['-'] = MarkOf(kMarkHyphen);
  t[0xAD] = CharWeights{};  // the soft hyphen is ignored entirely
  // kOrdered also holds characters beyond this table, such as 0x1680; the bound skips them, and
  // BuildHighListed collects them.
  for (const char32_t c : kOrdered)
    if (c < t.size()) t[c] = Single(P(c));
  for (char c = 'a'; c <= 'z'; ++c) {
    t[static_cast<unsigned char>(c)] = Letter(c, kNoAccent, 0);
    // Without this the capitals would keep their Other weights; 'A' gets the 139 of 'a' with upper
    // set.
    t[static_cast<unsigned char>(c - 'a' + 'A')] = Letter(c, kNoAccent, 1);
  }
  t[0xAA] = Letter('a', kSuperscript, 0);
  t[0xBA] = Letter('o', kSuperscript, 0);
  // The base weight is that of the plain digit, so only the accent sets them apart: ¹ is 130 with
  // kSuperscript.
  t[0xB9] = Single(P('1'), kSuperscript);
  t[0xB2] = Single(P('2'), kSuperscript);
  t[0xB3] = Single(P('3'), kSuperscript);
  for (const Decomposition& d : kLatin1) {
    t[d.code] = Letter(d.base, d.accent, 1);
    // 0xC4 fills 0xE4 too. 0xD7 is missing from kLatin1 because × and ÷ are listed symbols, and
    // 0xDF because ß and ÿ are no pair; both are set below.
    t[d.code + 0x20] = Letter(d.base, d.accent, 0);
  }
  t[0xC6] = Ligature('a', 'e', 1);
  t[0xE6] = Ligature('a', 'e', 0);
  t[0xDE] = Ligature('t', 'h', 1);
  t[0xFE] = Ligature('t', 'h', 0);
  t[0xDF] = Ligature('s', 's', 0);
  t[0xFF] = Letter('y', kDiaeresis, 0);
  for (const Decomposition& d : kLatinExtendedA) {
    t[d.code] = Letter(d.base, d.accent, 1);
    // Capitals are even up to 0x136, odd from 0x139 to 0x147, even again from 0x14A and odd from
    // 0x179, since single letters such as 0x138 and 0x149 stand between the pairs.
    t[d.code + 1] = Letter(d.base, d.accent, 0);
  }
  // İ and ı are neighbours but not a pair: each is an i with an accent of its own.
  t[0x130] = Letter('i', kDotAbove, 1);
  t[0x131] = Letter('i', kDotless, 0);
  t[0x132] = Ligature('i', 'j', 1);
  t[0x133] = Ligature('i', 'j', 0);
  t[0x138] = Letter('k', kKra, 0);
  t[0x149] = Letter('n', kApostrophe, 0);
  t[0x152] = Ligature('o', 'e', 1);
  t[0x153] = Ligature('o', 'e', 0);
  t[0x178] = Letter('y', kDiaeresis, 1);
  t[0x17F] = Letter('s', kLongS, 0);
  return t;
}

// Any throw here stops the build, because kAsciiWeights is constinit and must be computed at
// compile time.
constexpr std::array<AsciiWeights, 0x80> BuildAsciiWeights() {
  // Built a second time because kLowWeights is not constexpr, so its elements cannot be read in a
  // constant expression.
  const std::array<CharWeights, 0x180> low = BuildLowWeights();
  std::array<AsciiWeights, 0x80> t{};
  for (std::size_t c = 0; c < t.size(); ++c) {
    const CharWeights& w = low[c];
    // primary stays 0, which is what tells a mark from other characters; mark itself cannot, as
    // NUL has mark 0.
    if (w.type == Kind::kMark) {
      t[c].mark = w.mark;
    } else {
      // The shortened form holds only what ASCII needs.
      if (w.type != Kind::kElements || w.count != 1 || w.elements[0].accent != kNoAccent ||
          w.elements[0].primary == 0 || w.elements[0].primary >= kOtherBase)
        throw "ASCII needs more than the short weights";
      // The check above keeps the weight below 222, so the cast to one byte loses nothing.
      t[c].primary = static_cast<std::uint8_t>(w.elements[0].primary);
      t[c].upper = w.elements[0].upper;
    }
  }
  return t;
}

struct Listed {
  char32_t code;
  std::uint32_t primary;
};

// The listed characters above the low table, sorted by code for a binary search.
constexpr auto BuildHighListed() {
  // The array size must be a constant, so the characters are counted first; the condition has to
  // match the one in the filling loop, or out would overflow or keep empty entries.
  constexpr std::size_t n = [] {
    std::size_t count = 0;
    for (const char32_t c : kOrdered)
      if (c >= 0x180) ++count;
    return count;
  }();
  std::array<Listed, n> out{};
  std::size_t k = 0;
  for (const char32_t c : kOrdered)
    if (c >= 0x180) out[k++] = {c, P(c)};
  // kOrdered is in weight order, where 0x3000 comes before 0x02DC, so it needs sorting by code
  // before lower_bound can search it.
  std::sort(out.begin(), out.end(),
            [](const Listed& a, const Listed& b) { return a.code < b.code; });
  return out;
}

constexpr auto kHighListed = BuildHighListed();

// Takes one accent, at most 31; a packed value from CombineAccent would be cut by the cast to a
// byte.
CharWeights Combining(std::uint16_t accent) {
  CharWeights w;
  w.type = Kind::kCombining;
  w.mark = static_cast<std::uint8_t>(accent);
  return w;
}

// Gives the same accents as the precomposed letters have, so U+0301 and á both use kAcute. Marks
// that fall to the default share one weight and are not told apart.
std::uint16_t CombiningAccent(char32_t c) {
  switch (c) {
    case 0x300:
      return kGrave;
    case 0x301:
      return kAcute;
    case 0x302:
      return kCircumflex;
    case 0x303:
      return kTilde;
    case 0x304:
      return kMacron;
    case 0x306:
      return kBreve;
    case 0x307:
      return kDotAbove;
    case 0x308:
      return kDiaeresis;
    case 0x30A:
      return kRing;
    case 0x30B:
      return kDoubleAcute;
    case 0x30C:
      return kCaron;
    case 0x326:
      return kCommaBelow;
    case 0x327:
      return kCedilla;
    case 0x328:
      return kOgonek;
    case 0x335:
    case 0x336:
    case 0x337:
    case 0x338:
      return kStroke;
    default:
      return kOtherAccent;
  }
}

// Greek: small letters by their code, capitals as their small letter; the
// letters with tonos or dialytika as the plain letter with an accent.
CharWeights Greek(char32_t c) {
  // These letters do not stand 0x20 from their partner, or need an accent, so they are settled
  // before the range rule below.
  switch (c) {
    case 0x386:
      return Single(Other(0x3B1), kAcute, 1);
    case 0x388:
      return Single(Other(0x3B5), kAcute, 1);
    case 0x389:
      return Single(Other(0x3B7), kAcute, 1);
    case 0x38A:
      return Single(Other(0x3B9), kAcute, 1);
    case 0x38C:
      return Single(Other(0x3BF), kAcute, 1);
    case 0x38E:
      return Single(Other(0x3C5), kAcute, 1);
    case 0x38F:
      return Single(Other(0x3C9), kAcute, 1);
    case 0x390:
      // Two accents packed in order: 5 * 32 + 2 = 162.
      return Single(Other(0x3B9), CombineAccent(kDiaeresis, kAcute));
    case 0x3AA:
      return Single(Other(0x3B9), kDiaeresis, 1);
    case 0x3AB:
      return Single(Other(0x3C5), kDiaeresis, 1);
    case 0x3AC:
      return Single(Other(0x3B1), kAcute);
    case 0x3AD:
      return Single(Other(0x3B5), kAcute);
    case 0x3AE:
      return Single(Other(0x3B7), kAcute);
    case 0x3AF:
      return Single(Other(0x3B9), kAcute);
    case 0x3B0:
      return Single(Other(0x3C5), CombineAccent(kDiaeresis, kAcute));
    case 0x3C2:
      return Single(Other(0x3C3), kFinalForm);
    case 0x3CA:
      return Single(Other(0x3B9), kDiaeresis);
    case 0x3CB:
      return Single(Other(0x3C5), kDiaeresis);
    case 0x3CC:
      return Single(Other(0x3BF), kAcute);
    case 0x3CD:
      return Single(Other(0x3C5), kAcute);
    case 0x3CE:
      return Single(Other(0x3C9), kAcute);
    default:
      break;
  }
  // 0x391 becomes 0x3B1. The unassigned 0x3A2 is kept out because adding 0x20 would land on the
  // final sigma, 0x3C2.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return Single(Other(c + 0x20), kNoAccent, 1);
  return Single(Other(c));
}

// Cyrillic: capitals as their small letter; ё as е with a diaeresis.
CharWeights Cyrillic(char32_t c) {
  // Must come before the range test, which would give Ё the base 0x451 while ё has 0x435.
  if (c == 0x401) return Single(Other(0x435), kDiaeresis, 1);
  if (c == 0x451) return Single(Other(0x435), kDiaeresis);
  // The small letters of this row are 0x50 higher, 0x402 to 0x452; those of the next row are 0x20
  // higher.
  if (c >= 0x400 && c <= 0x40F) return Single(Other(c + 0x50), kNoAccent, 1);
  if (c >= 0x410 && c <= 0x42F) return Single(Other(c + 0x20), kNoAccent, 1);
  return Single(Other(c));
}

}  // namespace

// Packs accents as base-32 digits; added must be a single accent from 1 to 31. Three take at most
// 32767, which fits 16 bits.
std::uint16_t CombineAccent(std::uint16_t accent, std::uint16_t added) {
  if (accent == kNoAccent) return added;
  // Up to three accents fit; a fourth is not told apart.
  if (accent >= 32 * 32) return accent;
  return static_cast<std::uint16_t>(accent * 32 + added);
}

namespace detail {

// constinit rules out initialisation at run time, so the tables are ready even for the
// constructors of other static objects.
constinit const std::array<CharWeights, 0x180> kLowWeights = BuildLowWeights();
constinit const std::array<AsciiWeights, 0x80> kAsciiWeights = BuildAsciiWeights();

// Expects c from 0x180 up, as Classify ensures; lower characters would miss their accents and
// marks here.
CharWeights ClassifyHigh(char32_t c) {
  switch (c) {
    case 0x191:
      return Letter('f', kHook, 1);
    case 0x192:
      return Letter('f', kHook, 0);
    case 0x218:
      return Letter('s', kCommaBelow, 1);
    case 0x219:
      return Letter('s', kCommaBelow, 0);
    case 0x21A:
      return Letter('t', kCommaBelow, 1);
    case 0x21B:
      return Letter('t', kCommaBelow, 0);
    case 0x2C6:
      return Single(P('^'));  // the modifier circumflex is the caret
    case 0x1E9E:
      return Ligature('s', 's', 1);
    case 0x2122:
      return Ligature('t', 'm', 1);
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
      return CharWeights{};  // zero-width characters are ignored like the soft hyphen
    case 0x2010:
      return MarkOf(kMarkUnicodeHyphen);
    case 0x2011:
      return MarkOf(kMarkNoBreakHyphen);
    case 0x2012:
      return MarkOf(kMarkFigureDash);
    case 0x2013:
      return MarkOf(kMarkEnDash);
    case 0x2014:
      return MarkOf(kMarkEmDash);
    case 0x2015:
      return MarkOf(kMarkBar);
    case 0x2070:
      return Single(P('0'), kSuperscript);
    case 0x2071:
      return Letter('i', kSuperscript, 0);
    case 0x207F:
      return Letter('n', kSuperscript, 0);
    default:
      break;
  }
  if (c >= 0x300 && c <= 0x36F) return Combining(CombiningAccent(c));
  if (c >= 0x370 && c <= 0x3FF) return Greek(c);
  if (c >= 0x400 && c <= 0x45F) return Cyrillic(c);
  // Works because 4 to 9 are neighbours in kOrdered: ⁹ gives 133 + 5 = 138, the weight of '9'.
  if (c >= 0x2074 && c <= 0x2079) return Single(P('4') + (c - 0x2074), kSuperscript);
  if (c >= 0x2080 && c <= 0x2089) {
    const std::uint32_t digit = c - 0x2080;
    // Zero is apart because the fractions lie between '0' and '1' in kOrdered: P('0') + 1 would be
    // ¼. Subscript 3 gives 130 + 3 - 1 = 132.
    return Single(digit == 0 ? P('0') : P('1') + digit - 1, kSubscript);
  }
  const auto* it = std::lower_bound(kHighListed.begin(), kHighListed.end(), c,
                                    [](const Listed& l, char32_t code) { return l.code < code; });
  // lower_bound stops at the first code not below c, which may be another character or the end, so
  // both are checked.
  if (it != kHighListed.end() && it->code == c) return Single(it->primary);
  return Single(Other(c));
}

}  // namespace detail
}  // namespace dv::collation
