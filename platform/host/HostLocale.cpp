/*
 * Finds a named locale's thousands separator in the C library's locale data and reduces it to one
 * 8-bit character, or 0 when there is none to use.
 */
#include "platform/host/HostLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace dv {

char SeparatorFromLangInfo(std::string_view text) {
  if (text.size() == 1) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    return c == 0xA0 ? ' ' : 0;  // the no-break space of an 8-bit locale
  }
  constexpr std::string_view kSpaces[] = {"\u00A0", "\u202F", "\u2009", "\u2007"};
  constexpr std::string_view kApostrophes[] = {"\u2019", "\u02BC"};
  // Whole strings are compared, so a separator of several characters matches nothing and gives 0.
  for (const auto s : kSpaces)
    if (text == s) return ' ';
  for (const auto s : kApostrophes)
    if (text == s) return '\'';
  return 0;
}

HostLocale::HostLocale(std::string name) : name_(std::move(name)) {}

char HostLocale::ThousandSeparator() const {
  const locale_t loc = newlocale(LC_NUMERIC_MASK, name_.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return 0;
  const char* text = nl_langinfo_l(THOUSEP, loc);
  const char c = text != nullptr ? SeparatorFromLangInfo(text) : 0;
  // The text belongs to loc, so it is reduced to a character before loc is freed.
  freelocale(loc);
  return c;
}

}  // namespace dv
