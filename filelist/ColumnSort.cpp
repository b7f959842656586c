// Sorting by a column when its header is clicked.

#include "filelist/ColumnSort.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "filelist/FileListView.h"
#include "platform/Locale.h"

namespace dv {
namespace {

int CompareColumn(const TListItem* a, const TListItem* b, int column) {
  return CompareStr(ColumnText(*a, column), ColumnText(*b, column));
}

// The order of a column's texts as ranks: equal ranks for texts that compare
// equal, a higher rank for a later text.
struct ColumnRanks {
  std::vector<std::uint32_t> Rank;  // per row; empty when the texts are too varied
  std::uint32_t Top = 0;            // the highest rank
  bool Ascending = false;           // the rows stand in ascending order already
  bool Descending = false;          // ... in descending order
};

// Rows already in the column's order (as right after a listing, or after a
// click on the column): the rank of each row's run of equal texts.
ColumnRanks PresortedRanks(const std::vector<std::string_view>& texts) {
  ColumnRanks r;
  r.Ascending = r.Descending = true;
  r.Rank.assign(texts.size(), 0);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const int c = CompareStr(texts[i - 1], texts[i]);
    if (c < 0) r.Descending = false;
    if (c > 0) r.Ascending = false;
    if (!r.Ascending && !r.Descending) return {};
    r.Rank[i] = r.Rank[i - 1] + (c != 0 ? 1 : 0);
  }
  r.Top = r.Rank.empty() ? 0 : r.Rank.back();
  if (r.Descending && !r.Ascending)
    for (std::uint32_t& rank : r.Rank) rank = r.Top - rank;
  return r;
}

// Columns with few different texts (sizes, types, dates, attributes): one sort
// key per different text ranks all the rows that show it.
ColumnRanks DistinctTextRanks(const std::vector<std::string_view>& texts) {
  const std::size_t limit = texts.size() / 4 + 16;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ColumnRanks r;
  r.Rank.resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto [it, added] = ids.try_emplace(texts[i], static_cast<std::uint32_t>(ids.size()));
    if (added && ids.size() > limit) return {};
    r.Rank[i] = it->second;
  }
  std::vector<std::string> keys(ids.size());
  for (const auto& [text, id] : ids) keys[id] = SortKey(text);
  std::vector<std::uint32_t> by_key(keys.size());
  std::iota(by_key.begin(), by_key.end(), 0u);
  std::sort(by_key.begin(), by_key.end(),
            [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  // Texts that compare equal have equal sort keys, and so one rank.
  std::vector<std::uint32_t> rank_of(keys.size());
  for (std::size_t k = 0; k < by_key.size(); ++k) {
    if (k > 0 && keys[by_key[k]] != keys[by_key[k - 1]]) ++r.Top;
    rank_of[by_key[k]] = r.Top;
  }
  for (std::uint32_t& rank : r.Rank) rank = rank_of[rank];
  return r;
}

ColumnRanks RanksOf(const std::vector<std::string_view>& texts) {
  if (ColumnRanks r = PresortedRanks(texts); !r.Rank.empty() || texts.empty()) return r;
  return DistinctTextRanks(texts);
}

// Eight bytes whose byte order is that of (rank, position): no two rows tie.
std::string OrderKey(std::uint32_t rank, std::uint32_t position) {
  std::string key(8, '\0');
  for (int i = 3; i >= 0; --i, rank >>= 8)
    key[static_cast<std::size_t>(i)] = static_cast<char>(rank);
  for (int i = 7; i >= 4; --i, position >>= 8)
    key[static_cast<std::size_t>(i)] = static_cast<char>(position);
  return key;
}

}  // namespace

std::string_view ColumnText(const TListItem& row, int column) {
  if (column == 0) return row.Caption();
  const TSubItems& texts = row.SubItems();
  return column - 1 < texts.Count() ? texts[column - 1] : std::string_view();
}

int CompareColumn0Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return CompareColumn(Item1, Item2, 0);
}
int CompareColumn0Descending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return -CompareColumn(Item1, Item2, 0);
}
int CompareColumn1Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return CompareColumn(Item1, Item2, 1);
}
int CompareColumn1Descending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return -CompareColumn(Item1, Item2, 1);
}
int CompareColumn2Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return CompareColumn(Item1, Item2, 2);
}
int CompareColumn2Descending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return -CompareColumn(Item1, Item2, 2);
}
int CompareColumn3Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return CompareColumn(Item1, Item2, 3);
}
int CompareColumn3Descending(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  return -CompareColumn(Item1, Item2, 3);
}

ColumnCompareRoutine ColumnCompare(int column, bool ascending) {
  static constexpr std::array<std::array<ColumnCompareRoutine, 2>, 4> kRoutines = {{
      {CompareColumn0Descending, CompareColumn0Ascending},
      {CompareColumn1Descending, CompareColumn1Ascending},
      {CompareColumn2Descending, CompareColumn2Ascending},
      {CompareColumn3Descending, CompareColumn3Ascending},
  }};
  return kRoutines.at(static_cast<std::size_t>(column))[ascending ? 1 : 0];
}

void TFileListView::ColClick(TListColumn* Column) {
  // The handler may rebuild the columns: keep the position that was clicked.
  const int clicked = Column->Index();
  TCustomListView::ColClick(Column);
  for (int i = 0; i < 4; ++i) {
    if (i >= Columns().Count() || clicked != i) continue;
    SortColumn(i, SortAscending_[static_cast<std::size_t>(i)]);
    SortAscending_[static_cast<std::size_t>(i)] = !SortAscending_[static_cast<std::size_t>(i)];
  }
}

// The order of ColumnCompare(index, ascending) through CustomSort, by keys made
// once per row. Stable: rows with equal texts keep their order either way.
void TFileListView::SortColumn(int index, bool ascending) {
  const int n = Items().Count();
  // Views into the rows, which nothing changes until the keys are made.
  std::vector<std::string_view> texts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) texts[static_cast<std::size_t>(i)] = ColumnText(*Items()[i], index);

  const ColumnRanks ranks = RanksOf(texts);
  if (ranks.Rank.empty() && n > 0) {
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string_view text : texts) keys.push_back(SortKey(text));
    SortByKeys(std::move(keys), !ascending);
    return;
  }
  if (ascending ? ranks.Ascending : ranks.Descending) return;  // in that order already
  // The position breaks ties, descending as well as ascending.
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (std::uint32_t i = 0; i < ranks.Rank.size(); ++i)
    keys.push_back(OrderKey(ascending ? ranks.Rank[i] : ranks.Top - ranks.Rank[i], i));
  SortByKeys(std::move(keys), false);
}

}  // namespace dv
