#pragma once
// The texts the file list derives from one directory entry and from the totals
// of a listing. Column sorting compares these texts as they are, so their
// widths, alignment and field order are fixed.

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// The full path of name inside folder: a "\" between them unless the folder
// already ends in one. Nothing is normalised ("." and ".." join like any name).
// An empty folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name);

// A folder row's caption without the one blank the listing puts before the
// name (a name may itself begin with a blank or another control character).
std::string_view BareName(std::string_view caption);

// Six characters, one per attribute bit 1, 2, 4, 8, 16, 32: the letter of
// "RHSVDA" when set, "-" when clear. Other bits are ignored.
std::string AttrText(std::uint32_t attr);

// "YYYY/MM/DD  HH:MM:SS" (20 characters) of a packed DOS date/time. Raises
// EConvertError "Invalid argument to date encode" for an impossible date, then
// "Invalid argument to time encode" for an impossible time.
std::string DateTimeText(std::uint32_t packed);

// The Size column of an entry of size bytes, through single precision: 13
// characters of bytes, or kilobytes of 1000 (rounded up) in 9 characters and
// "KB". The widths grow when a number needs more characters.
std::string SizeText(std::int64_t size, bool as_kb);

// The number text of a count label: value with the "n" conversion of width,
// the padding removed.
std::string LabelText(float value, int width);

}  // namespace dv
