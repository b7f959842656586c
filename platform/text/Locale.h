#pragma once
// The locale services: the thousands separator and the locale-aware string
// comparison with its case-insensitive twin.

#include <string>
#include <string_view>

namespace dv {

// Where the user's locale settings come from (host locale, tests, Win32).
class LocaleSource {
 public:
  virtual ~LocaleSource() = default;
  // The thousands separator of the number format; 0 when it cannot be read
  // or the locale has none.
  virtual char ThousandSeparator() const = 0;
  // A locale with a comparison of its own (the system's) answers CompareStr,
  // CompareText and their sort keys; the others leave them to the built-in
  // collation.
  virtual bool HasCollation() const { return false; }
  // <0, 0 or >0 (ignore_case: as CompareText).
  virtual int Collate(std::string_view a, std::string_view b, bool ignore_case) const;
  // A key whose byte order is the order of Collate; no NUL byte inside.
  virtual std::string CollationKey(std::string_view s, bool ignore_case) const;
};

// The separator in use: read from the installed LocaleSource at start and on
// every LocaleSettingsChanged(); "," when it cannot be read.
char ThousandSeparator();
// The system announced a change of its settings: read the separator again.
void LocaleSettingsChanged();

// The case-sensitive locale comparison (the role of lstrcmpA): <0, 0 or >0.
// The installed locale's own when it has one; otherwise the built-in one, where
// texts are 8-bit, valid UTF-8 is read as Unicode and any other byte as code
// page 1252.
int CompareStr(std::string_view a, std::string_view b);
// Its case-insensitive twin (CompareStringA with NORM_IGNORECASE): <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);
// A byte string whose plain byte order (memcmp, shorter first) is the order of
// CompareStr; equal keys for texts that compare equal. For sorting many rows.
// std::string's own operator< and compare() give that order (char_traits<char>
// compares as unsigned char). Keys hold no NUL byte.
std::string SortKey(std::string_view s);
// The same for CompareText.
std::string SortKeyNoCase(std::string_view s);
// SortKey as a function of immutable tables that any thread may call, read
// from the installed locale by the thread that owns it; nullptr when the
// locale has a comparison of its own (its keys are made on that thread).
using SortKeyMaker = std::string (*)(std::string_view);
SortKeyMaker SortKeyElsewhere();

// Upper-cases the ASCII letters a to z only.
std::string UpperCaseAscii(std::string_view s);
// Equal after upper-casing the ASCII letters.
bool SameTextAscii(std::string_view a, std::string_view b);

// The locale settings in use (with none installed: the C locale), and their
// installation, which returns the one it replaces and reads the settings again.
LocaleSource& LocaleSettings();
LocaleSource* InstallLocale(LocaleSource* locale);

}  // namespace dv
