#pragma once
// The packed DOS date/time layout of directory entries: year-1980 in bits
// 25..31, month 21..24, day 16..20, hour 11..15, minute 5..10, second/2 0..4.

#include <cstdint>

namespace dv {

struct DosDateTime {
  int Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// Packs the fields as they are (no check): tests use it to make invalid stamps too.
constexpr std::uint32_t PackDosTimeRaw(int year, int month, int day, int hour, int minute,
                                       int second) {
  return (static_cast<std::uint32_t>(year - 1980) & 0x7F) << 25 |
         (static_cast<std::uint32_t>(month) & 0x0F) << 21 |
         (static_cast<std::uint32_t>(day) & 0x1F) << 16 |
         (static_cast<std::uint32_t>(hour) & 0x1F) << 11 |
         (static_cast<std::uint32_t>(minute) & 0x3F) << 5 |
         (static_cast<std::uint32_t>(second / 2) & 0x1F);
}

// Packs a valid calendar time; a time the layout cannot hold becomes the nearest
// valid stamp (1980-01-01 00:00:00 before, 2107-12-31 23:59:58 after).
constexpr std::uint32_t PackDosTime(const DosDateTime& t) {
  if (t.Year < 1980) return PackDosTimeRaw(1980, 1, 1, 0, 0, 0);
  if (t.Year > 2107) return PackDosTimeRaw(2107, 12, 31, 23, 59, 58);
  return PackDosTimeRaw(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

constexpr DosDateTime UnpackDosTime(std::uint32_t packed) {
  DosDateTime t;
  t.Year = 1980 + static_cast<int>(packed >> 25);
  t.Month = static_cast<int>((packed >> 21) & 0x0F);
  t.Day = static_cast<int>((packed >> 16) & 0x1F);
  t.Hour = static_cast<int>((packed >> 11) & 0x1F);
  t.Minute = static_cast<int>((packed >> 5) & 0x3F);
  t.Second = static_cast<int>(packed & 0x1F) * 2;
  return t;
}

}  // namespace dv
