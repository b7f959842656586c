// The list view's costs: a listing of many rows in the text sort mode (time and
// heap per row), and a sort of many rows by a column's texts, keyed and by a
// compare routine, against std::sort by strcmp of the same texts.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/text/Locale.h"

namespace {

struct Entry {
  std::string name, size, type, date, attr;
  bool folder;
};

// Entries shaped like a folder's: names of varied length, one folder in
// twenty, right-aligned sizes, year-first dates, in search (not name) order.
std::vector<Entry> MakeEntries(std::size_t n) {
  std::mt19937 gen(42);
  std::uniform_int_distribution<int> len(4, 24), letter(0, 25), size(0, 50'000'000);
  std::uniform_int_distribution<int> year(1990, 2024), day(1, 28), sec(0, 86399);
  std::vector<Entry> entries(n);
  char buf[64];
  for (auto& e : entries) {
    e.folder = gen() % 20 == 0;
    for (int i = len(gen); i > 0; --i) e.name.push_back(static_cast<char>('a' + letter(gen)));
    if (e.folder) {
      e.name.insert(0, " ");
      continue;
    }
    e.name += ".txt";
    std::snprintf(buf, sizeof buf, "%13d", size(gen));
    e.size = buf;
    e.type = "Text Document";
    const int s = sec(gen);
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d  %02d:%02d:%02d", year(gen), day(gen) % 12 + 1,
                  day(gen), s / 3600, s / 60 % 60, s % 60);
    e.date = buf;
    e.attr = "-a----";
  }
  return entries;
}

void Fill(dv::TCustomListView& list, const std::vector<Entry>& entries) {
  dv::TListItems::UpdateLock hold(list.Items());
  list.Items().Clear();
  for (const auto& e : entries) {
    dv::TListItem* row = list.Items().Add();
    row->SetCaption(e.name);
    row->SetImageIndex(e.folder ? 3 : 0);
    if (e.folder) {
      for (const char* s : {"Directory", " ", " "}) row->SubItems().Add(s);
    } else {
      for (const std::string* s : {&e.size, &e.type, &e.date, &e.attr}) row->SubItems().Add(*s);
    }
  }
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_ListingInTextSortMode(benchmark::State& state) {
  const auto entries = MakeEntries(static_cast<std::size_t>(state.range(0)));
  dv::TCustomListView list(nullptr);
  list.SetSortType(dv::stText);
  const std::size_t before = HeapInUse();
  for (auto _ : state) Fill(list, entries);
  state.counters["heap_per_row"] =
      static_cast<double>(HeapInUse() - before) / static_cast<double>(entries.size());
  state.counters["rows_per_s"] = benchmark::Counter(
      static_cast<double>(entries.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListingInTextSortMode)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The rows as a listing leaves them, and their size texts in display order.
struct SortFixture {
  explicit SortFixture(std::size_t n) : entries(MakeEntries(n)), list(nullptr) {
    list.SetSortType(dv::stText);
    Fill(list, entries);
  }
  // Back to the order of the listing, untimed.
  void Reset() { list.AlphaSort(); }

  std::vector<Entry> entries;
  dv::TCustomListView list;
};

std::string_view SizeText(const dv::TListItem& row) {
  return row.SubItems().Count() > 0 ? row.SubItems().StringView(0) : std::string_view();
}

void BM_SortByColumnKeyed(benchmark::State& state) {
  SortFixture f(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    f.list.SortBy(SizeText, false);
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortByColumnKeyed)->Arg(100'000)->Unit(benchmark::kMillisecond);

int CompareSizes(dv::TListItem* a, dv::TListItem* b, std::intptr_t) {
  return dv::CompareStr(SizeText(*a), SizeText(*b));
}

void BM_SortByColumnRoutine(benchmark::State& state) {
  SortFixture f(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    f.list.CustomSort(CompareSizes, 0);
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortByColumnRoutine)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The yardstick: the same texts, in the same starting order, by strcmp.
void BM_StdSortStrcmp(benchmark::State& state) {
  SortFixture f(static_cast<std::size_t>(state.range(0)));
  std::vector<std::string> texts;
  for (int i = 0; i < f.list.Items().Count(); ++i)
    texts.emplace_back(SizeText(*f.list.Items().Item(i)));
  std::vector<const char*> start;
  for (const auto& t : texts) start.push_back(t.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<const char*> v = start;
    state.ResumeTiming();
    std::sort(v.begin(), v.end(),
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSortStrcmp)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
