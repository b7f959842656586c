// Sorting by a column when its header is clicked.

#include "filelist/ColumnSort.h"

#include <array>
#include <cstddef>
#include <utility>

#include "filelist/FileListView.h"

namespace dv {
namespace {

// The routines of every sorted column, by column and then descending, ascending.
template <std::size_t... Column>
constexpr auto RoutineTable(std::index_sequence<Column...>) {
  return std::array<std::array<ColumnCompareRoutine, 2>, sizeof...(Column)>{
      {{CompareColumnRoutine<Column, false>, CompareColumnRoutine<Column, true>}...}};
}

}  // namespace

ColumnCompareRoutine ColumnCompare(int column, bool ascending) {
  static constexpr auto kRoutines = RoutineTable(std::make_index_sequence<kSortedColumns>());
  return kRoutines.at(static_cast<std::size_t>(column))[ascending ? 1 : 0];
}

void TFileListView::ColClick(TListColumn* Column) {
  // The handler may rebuild the columns: keep the position that was clicked.
  const int clicked = Column->Index();
  TCustomListView::ColClick(Column);
  // Positions from 4 on do not sort, nor does one that the handler's rebuilding took away.
  for (int i = 0; i < kSortedColumns; ++i) {
    if (i >= Columns().Count() || clicked != i) continue;
    SortColumn(i, sort_ascending_[static_cast<std::size_t>(i)]);
    // Flipped after the sort has used it: position 0 starts at false, so its first click sorts
    // descending, its second ascending.
    sort_ascending_[static_cast<std::size_t>(i)] = !sort_ascending_[static_cast<std::size_t>(i)];
  }
}

// The order of ColumnCompare(index, ascending) through CustomSort, by the
// list's sort by texts. Stable: rows with equal texts keep their order either way.
void TFileListView::SortColumn(int index, bool ascending) {
  // SortBy and SetSortIndicator are both told whether the order is descending, hence the negation.
  SortBy([index](const TListItem& row) { return ColumnText(row, index); }, !ascending);
  last_sort_column_ = index;
  last_sort_ascending_ = ascending;
  SetSortIndicator(index, !ascending);
}

}  // namespace dv
