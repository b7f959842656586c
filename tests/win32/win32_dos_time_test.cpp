// File times in the packed DOS layout: local time, two-second steps, and the
// ends of the range the layout can hold.
#include <gtest/gtest.h>

#include "platform/system/DosTime.h"
#include "platform/win32/Win32DosTime.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// The UTC ticks of a local calendar time.
std::uint64_t TicksOfLocal(int year, int month, int day, int hour, int minute, int second) {
  // Zeroed first, so the milliseconds are 0; the weekday stays 0 too, which the conversion
  // ignores.
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  FILETIME local{}, utc{};
  EXPECT_TRUE(::SystemTimeToFileTime(&st, &local));
  // The bias applied is the one in force now, not the one of the given date: a March and a July
  // date are shifted alike.
  EXPECT_TRUE(::LocalFileTimeToFileTime(&local, &utc));
  // The high half is widened before the shift; in 32 bits it would have no room to move up.
  return static_cast<std::uint64_t>(utc.dwHighDateTime) << 32 | utc.dwLowDateTime;
}

TEST(Win32DosTime, PacksTheLocalTimeInTwoSecondSteps) {
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(1997, 3, 5, 14, 7, 8)),
            PackDosTime({1997, 3, 5, 14, 7, 8}));
  // An odd second goes down, not up: 9 packs as 8.
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(1997, 3, 5, 14, 7, 9)),
            PackDosTime({1997, 3, 5, 14, 7, 8}));
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(1980, 1, 1, 0, 0, 0)),
            PackDosTime({1980, 1, 1, 0, 0, 0}));
  // The last second of the range, 59, is odd and packs as 58, the value used as the upper end in
  // the next test.
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(2107, 12, 31, 23, 59, 59)),
            PackDosTime({2107, 12, 31, 23, 59, 58}));
}

TEST(Win32DosTime, TimesOutsideTheLayoutBecomeTheNearestEnd) {
  const std::uint32_t first = PackDosTimeRaw(1980, 1, 1, 0, 0, 0);
  const std::uint32_t last = PackDosTimeRaw(2107, 12, 31, 23, 59, 58);
  EXPECT_EQ(DosTimeFromFileTime(0), first);  // 1601
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(1970, 1, 1, 0, 0, 0)), first);
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(1979, 12, 31, 23, 59, 59)), first);
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(2108, 1, 1, 0, 0, 0)), last);
  EXPECT_EQ(DosTimeFromFileTime(TicksOfLocal(2500, 6, 1, 12, 0, 0)), last);
  // All bits but the top one: the largest count that is still positive as a signed number.
  EXPECT_EQ(DosTimeFromFileTime(~std::uint64_t{0} >> 1), last);
}

}  // namespace
}  // namespace dv
