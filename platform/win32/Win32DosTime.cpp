#include "platform/win32/Win32DosTime.h"

#include "platform/DosTime.h"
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

// 1980-01-01 00:00:00 as local ticks: the first moment the layout holds.
std::uint64_t FirstDosTicks() {
  SYSTEMTIME st{};
  st.wYear = 1980;
  st.wMonth = 1;
  st.wDay = 1;
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return Ticks(ft);
}

}  // namespace

std::uint32_t DosTimeFromFileTime(std::uint64_t utcTicks) {
  const FILETIME utc = ToFileTime(utcTicks);
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  WORD date = 0;
  WORD time = 0;
  if (FileTimeToDosDateTime(&local, &date, &time))
    return static_cast<std::uint32_t>(date) << 16 | time;
  // Outside 1980..2107: the nearest end of the range.
  if (Ticks(local) < FirstDosTicks()) return PackDosTimeRaw(1980, 1, 1, 0, 0, 0);
  return PackDosTimeRaw(2107, 12, 31, 23, 59, 58);
}

}  // namespace dv
