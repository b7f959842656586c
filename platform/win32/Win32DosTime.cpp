#include "platform/win32/Win32DosTime.h"

#include "platform/system/DosTime.h"
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

FILETIME ToFileTime(std::uint64_t ticks) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

std::uint64_t Ticks(const FILETIME& ft) {
  return static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// The first of January of a year as ticks.
std::uint64_t NewYearTicks(WORD year) {
  SYSTEMTIME st{};
  st.wYear = year;
  st.wMonth = 1;
  st.wDay = 1;
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return Ticks(ft);
}

}  // namespace

std::uint32_t DosTimeFromFileTime(std::uint64_t utc_ticks) {
  const FILETIME utc = ToFileTime(utc_ticks);
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  // Outside 1980..2107: the nearest end of the range. Checked here, since not
  // every FileTimeToDosDateTime refuses the years after 2107 (some wrap them).
  static const std::uint64_t first = NewYearTicks(1980);
  static const std::uint64_t beyond = NewYearTicks(2108);
  const std::uint32_t earliest = PackDosTimeRaw(1980, 1, 1, 0, 0, 0);
  const std::uint32_t latest = PackDosTimeRaw(2107, 12, 31, 23, 59, 58);
  const std::uint64_t ticks = Ticks(local);
  if (ticks < first) return earliest;
  if (ticks >= beyond) return latest;
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToDosDateTime(&local, &date, &time)) return earliest;
  return static_cast<std::uint32_t>(date) << 16 | time;
}

}  // namespace dv
