#include "filelist/EntryText.h"

#include "filelist/NumberFormat.h"
#include "platform/base/Exceptions.h"
#include "platform/system/DosTime.h"

namespace dv {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Whole kilobytes of 1000 bytes, rounded up, of a whole number of bytes.
std::int64_t KilobytesRoundedUp(float bytes) {
  // Whole already: every float of 2^24 or more is, and smaller ones came from
  // a whole byte count. At most 2^63, which an unsigned 64-bit value holds.
  if (bytes >= 0) {
    const auto whole = static_cast<std::uint64_t>(bytes);
    return static_cast<std::int64_t>(whole / 1000 + (whole % 1000 != 0 ? 1 : 0));
  }
  // Not met in practice; rounding up is towards zero here.
  return -static_cast<std::int64_t>(static_cast<std::uint64_t>(-bytes) / 1000);
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const bool separated = folder.back() == '\\';
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  if (!separated) path.push_back('\\');
  path.append(name);
  return path;
}

std::string AttrText(std::uint32_t attr) {
  static constexpr char kLetters[] = "RHSVDA";
  std::string text(6, '-');
  for (int i = 0; i < 6; ++i)
    if ((attr & (1u << i)) != 0) text[static_cast<std::size_t>(i)] = kLetters[i];
  return text;
}

std::string DateTimeText(std::uint32_t packed) {
  const DosDateTime t = UnpackDosTime(packed);
  if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month))
    throw EConvertError("Invalid argument to date encode");
  if (t.Hour > 23 || t.Minute > 59 || t.Second > 59)
    throw EConvertError("Invalid argument to time encode");
  // Every field has its full width (the years of the layout have four
  // digits), so the text is "YYYY/MM/DD  HH:MM:SS", written digit by digit:
  // this runs once per row of a listing.
  char text[20];
  const auto put = [&text](std::size_t at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
      text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(0, t.Year, 4);
  text[4] = '/';
  put(5, t.Month, 2);
  text[7] = '/';
  put(8, t.Day, 2);
  text[10] = text[11] = ' ';
  put(12, t.Hour, 2);
  text[14] = ':';
  put(15, t.Minute, 2);
  text[17] = ':';
  put(18, t.Second, 2);
  return std::string(text, sizeof text);
}

std::string SizeText(std::int64_t size, bool as_kb) {
  const auto g = static_cast<float>(size);
  if (!as_kb) return FormatFloatN(g, 13);
  const auto k = static_cast<float>(KilobytesRoundedUp(g));
  return FormatFloatN(k, 9) + "KB";
}

std::string LabelText(float value, int width) {
  const std::string text = FormatFloatN(value, width);
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string_view BareName(std::string_view caption) {
  if (caption.starts_with(' ')) caption.remove_prefix(1);
  return caption;
}

}  // namespace dv
