// DateTimeText of every packed value: the fixed 20-character text of a valid
// stamp, or EConvertError with the message of the first impossible part, and
// never anything else.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "filelist/EntryText.h"
#include "platform/base/Exceptions.h"
#include "platform/system/DosTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t packed = 0;
  std::memcpy(&packed, data, size < sizeof packed ? size : sizeof packed);

  // The calendar's own judgement, apart from the code under test.
  const dv::DosDateTime t = dv::UnpackDosTime(packed);
  const std::chrono::year_month_day date{std::chrono::year{t.Year},
                                         std::chrono::month{static_cast<unsigned>(t.Month)},
                                         std::chrono::day{static_cast<unsigned>(t.Day)}};
  const bool date_valid = date.ok();
  const bool time_valid = t.Hour < 24 && t.Minute < 60 && t.Second < 60;

  try {
    const std::string text = dv::DateTimeText(packed);
    FUZZ_CHECK(date_valid && time_valid);
    FUZZ_CHECK(text.size() == 20);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04d/%02d/%02d  %02d:%02d:%02d", t.Year, t.Month,
                  t.Day, t.Hour, t.Minute, t.Second);
    FUZZ_CHECK(text == expected);
    FUZZ_CHECK(t.Second % 2 == 0);
  } catch (const dv::EConvertError& e) {
    FUZZ_CHECK(!(date_valid && time_valid));
    FUZZ_CHECK(e.Message() == (date_valid ? "Invalid argument to time encode"
                                          : "Invalid argument to date encode"));
  }
  return 0;
}
