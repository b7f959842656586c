// SizeText, LabelText and the "n" number conversion for any value, width and
// thousands separator: the digits of the value exactly, grouped by three,
// right-aligned to the width and never cut; the stated widths for every size
// from 0 to 2,147,483,647.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "filelist/EntryText.h"
#include "filelist/NumberFormat.h"
#include "platform/services/Services.h"
#include "platform/text/Locale.h"

namespace {

class FixedSeparator final : public dv::LocaleSource {
 public:
  explicit FixedSeparator(char c) : c_(c) {}
  char ThousandSeparator() const override { return c_; }

 private:
  char c_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value's digits as the conversion must show them: "%.0f" of the whole
// magnitude, which is exact for every double.
std::string Digits(double whole) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(whole));
  return buf;
}

// Checks text as the "n" conversion of value in width with separator sep.
void CheckNumberText(const std::string& text, double value, int width, char sep) {
  if (width > 0) FUZZ_CHECK(text.size() >= static_cast<std::size_t>(width));
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Padding only up to the width, never a text longer than it needs.
  if (i > 0) FUZZ_CHECK(width > 0 && text.size() == static_cast<std::size_t>(width));
  if (!std::isfinite(value)) return;
  const double whole = std::round(value);
  const bool negative = whole < 0;
  if (negative) {
    FUZZ_CHECK(i < text.size() && text[i] == '-');
    ++i;
  }
  // Groups: one to three digits, then separator and exactly three digits each.
  std::string digits;
  std::size_t group = 0;
  bool first = true;
  for (; i < text.size(); ++i) {
    if (text[i] == sep && !IsDigit(sep)) {
      FUZZ_CHECK(group > 0 && (first ? group <= 3 : group == 3));
      first = false;
      group = 0;
    } else {
      FUZZ_CHECK(IsDigit(text[i]));
      digits += text[i];
      ++group;
    }
  }
  FUZZ_CHECK(group > 0 && (first ? group <= 3 : group == 3));
  FUZZ_CHECK(digits == Digits(whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // A separator of the locale's choosing: any byte that is neither a digit, a
  // blank nor a minus; NUL stands for "none", which gives ",".
  char sep = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
  if (IsDigit(sep) || sep == '-' || sep == ' ') sep = ',';
  FixedSeparator locale(sep);
  dv::ScopedServices services(nullptr, nullptr, &locale);
  dv::LocaleSettingsChanged();
  if (sep == 0) sep = ',';
  FUZZ_CHECK(dv::ThousandSeparator() == sep);

  const auto bytes = in.ConsumeIntegral<std::int64_t>();
  const bool small = in.ConsumeBool();
  const std::int64_t size_value = small ? bytes & 0x7FFFFFFF : bytes;

  // Bytes: the size through single precision, in 13 characters.
  const auto g = static_cast<float>(size_value);
  const std::string in_bytes = dv::SizeText(size_value, false);
  CheckNumberText(in_bytes, g, 13, sep);
  if (size_value >= 0 && size_value <= 2'147'483'647) FUZZ_CHECK(in_bytes.size() == 13);

  // Kilobytes of 1000, rounded up, then "KB": 11 characters for a 32-bit size.
  const std::string in_kb = dv::SizeText(size_value, true);
  FUZZ_CHECK(in_kb.size() >= 11 && in_kb.substr(in_kb.size() - 2) == "KB");
  if (size_value >= 0) {
    const auto whole = static_cast<std::uint64_t>(g);
    const auto k = static_cast<float>(whole / 1000 + (whole % 1000 != 0 ? 1 : 0));
    CheckNumberText(in_kb.substr(0, in_kb.size() - 2), k, 9, sep);
    if (size_value <= 2'147'483'647) FUZZ_CHECK(in_kb.size() == 11);
  }

  // The conversion itself, for any double and width, NaN and infinities too.
  const auto value = in.ConsumeFloatingPoint<double>();
  const int width = in.ConsumeIntegralInRange<int>(-4, 40);
  CheckNumberText(dv::FormatFloatN(value, width), value, width, sep);

  // A label shows the grouped digits alone: the width never shows.
  const auto label_value = in.ConsumeFloatingPoint<float>();
  const std::string label = dv::LabelText(label_value, width);
  FUZZ_CHECK(label == dv::LabelText(label_value, 0));
  FUZZ_CHECK(label == dv::FormatFloatN(label_value, 0));
  if (!label.empty()) {
    FUZZ_CHECK(static_cast<unsigned char>(label.front()) > 32);
    FUZZ_CHECK(static_cast<unsigned char>(label.back()) > 32);
  }
  return 0;
}
