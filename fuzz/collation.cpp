// CompareStr and CompareText on any three texts: each a total order
// (reflexive, antisymmetric, transitive, ties among equals alike), each
// consistent with its sort key, and the case-blind one never tells apart what
// the case-sensitive one holds equal.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/Locale.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

int KeyOrder(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

using Compare = int (*)(std::string_view, std::string_view);
using Key = std::string (*)(std::string_view);

void CheckOrder(Compare compare, Key key, const std::string (&s)[3]) {
  int c[3][3];
  std::string keys[3];
  for (int i = 0; i < 3; ++i) {
    keys[i] = key(s[i]);
    for (int j = 0; j < 3; ++j) c[i][j] = Sign(compare(s[i], s[j]));
  }
  for (int i = 0; i < 3; ++i) {
    FUZZ_CHECK(c[i][i] == 0);
    for (int j = 0; j < 3; ++j) {
      FUZZ_CHECK(c[i][j] == -c[j][i]);
      FUZZ_CHECK(c[i][j] == KeyOrder(keys[i], keys[j]));
      for (int k = 0; k < 3; ++k) {
        // x <= y and y <= z give x <= z; x == y and y == z give x == z.
        if (c[i][j] <= 0 && c[j][k] <= 0) FUZZ_CHECK(c[i][k] <= 0);
        if (c[i][j] == 0 && c[j][k] == 0) FUZZ_CHECK(c[i][k] == 0);
        // Equals stand in the same place against a third.
        if (c[i][j] == 0) FUZZ_CHECK(c[i][k] == c[j][k]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::string s[3];
  s[0] = in.ConsumeRandomLengthString(200);
  s[1] = in.ConsumeRandomLengthString(200);
  s[2] = in.ConsumeRemainingBytesAsString();
  CheckOrder(&dv::CompareStr, &dv::SortKey, s);
  CheckOrder(&dv::CompareText, &dv::SortKeyNoCase, s);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (dv::CompareStr(s[i], s[j]) == 0) FUZZ_CHECK(dv::CompareText(s[i], s[j]) == 0);
  return 0;
}
