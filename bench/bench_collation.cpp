// The locale comparison on typical file names: single comparisons, building
// sort keys, and sorting 100,000 names by keys, by CompareStr and by strcmp.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/text/Locale.h"

namespace {

// The fixed seed gives the same names for the same arguments, so the sorts below work on equal
// input. Names are not made unique.
std::vector<std::string> MakeNames(std::size_t n, bool with_accents) {
  static const char* const kStems[] = {"readme", "IMG_2023", "Program Files", "report-final",
                                       "setup",  "notes",    "DSC0",          "backup",
                                       "index",  "Document", "photo",         "invoice"};
  static const char* const kExts[] = {".txt", ".jpg", ".DOC", ".tar.gz", "", ".cpp", ".h"};
  // UTF-8 bytes. A hex escape swallows every hex digit after it, so a new stem with a letter from
  // a to f right after an escape needs its literal split there.
  static const char* const kAccented[] = {"caf\xc3\xa9", "\xc3\x84pfel", "na\xc3\xafve",
                                          "r\xc3\xa9sum\xc3\xa9"};
  std::mt19937 rng(2024);
  std::vector<std::string> names;
  names.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // About one name in eight gets an accented stem. Without accents the first draw is skipped, so
    // the two settings give different sequences throughout, not the same names with and without
    // accents.
    std::string name = with_accents && rng() % 8 == 0 ? kAccented[rng() % std::size(kAccented)]
                                                      : kStems[rng() % std::size(kStems)];
    name += std::to_string(rng() % 100000);
    if (rng() % 4 == 0) name += " (" + std::to_string(rng() % 10) + ")";
    name += kExts[rng() % std::size(kExts)];
    names.push_back(std::move(name));
  }
  return names;
}

void BM_CompareStr(benchmark::State& state) {
  const auto names = MakeNames(1024, state.range(0) != 0);
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask works as a remainder because 1024 is a power of two; at i = 1023 the last name is
    // compared with the first. Changing the number of names means changing the mask.
    benchmark::DoNotOptimize(dv::CompareStr(names[i & 1023], names[(i + 1) & 1023]));
    ++i;
  }
}
BENCHMARK(BM_CompareStr)->Arg(0)->Arg(1)->ArgName("accents");

// The two names agree in their first 18 characters and differ in the 19th, 6 against 7, so a
// comparison can't be settled early by the text.
void BM_CompareStrSharedPrefix(benchmark::State& state) {
  const std::string a = "IMG_20230512_123456.jpg";
  const std::string b = "IMG_20230512_123457.jpg";
  for (auto _ : state) benchmark::DoNotOptimize(dv::CompareStr(a, b));
}
BENCHMARK(BM_CompareStrSharedPrefix);

void BM_SortKey(benchmark::State& state) {
  const auto names = MakeNames(1024, state.range(0) != 0);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dv::SortKey(names[i & 1023]));
    ++i;
  }
}
BENCHMARK(BM_SortKey)->Arg(0)->Arg(1)->ArgName("accents");

constexpr std::size_t kRows = 100000;

// Building the keys is timed along with the sort, as a caller would pay for both. The index leads
// back from a key to its name and also orders equal keys, so duplicates stay in input order.
void BM_SortByKeys(benchmark::State& state) {
  const auto names = MakeNames(kRows, true);
  for (auto _ : state) {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) keyed.emplace_back(dv::SortKey(names[i]), i);
    std::sort(keyed.begin(), keyed.end());
    benchmark::DoNotOptimize(keyed.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_SortByKeys)->Unit(benchmark::kMillisecond);

// Sorting pointers leaves the names in place, so each iteration starts from the same unsorted
// order. The locale comparison runs anew for every pair the sort looks at.
void BM_SortByCompareStr(benchmark::State& state) {
  const auto names = MakeNames(kRows, true);
  for (auto _ : state) {
    std::vector<const std::string*> rows;
    for (const auto& n : names) rows.push_back(&n);
    std::sort(rows.begin(), rows.end(), [](const std::string* a, const std::string* b) {
      return dv::CompareStr(*a, *b) < 0;
    });
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_SortByCompareStr)->Unit(benchmark::kMillisecond);

// The baseline in plain byte order, with the same pointer set-up as BM_SortByCompareStr, so the
// gap between them is down to the comparison. The bytes count as unsigned, which puts a name
// starting with an accented letter after the ASCII ones.
void BM_SortByStrcmp(benchmark::State& state) {
  const auto names = MakeNames(kRows, true);
  for (auto _ : state) {
    std::vector<const std::string*> rows;
    for (const auto& n : names) rows.push_back(&n);
    std::sort(rows.begin(), rows.end(), [](const std::string* a, const std::string* b) {
      return std::strcmp(a->c_str(), b->c_str()) < 0;
    });
    benchmark::DoNotOptimize(rows.data());
  }
  // Counts names, so the reported rate is names sorted per second, not comparisons.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_SortByStrcmp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
