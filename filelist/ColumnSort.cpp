// Sorting by a column when its header is clicked.

#include "filelist/ColumnSort.h"

#include <array>

#include "filelist/FileListView.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// Orders the rows by the text a column shows. A header click reaches ColClick, which takes the
// direction whose turn it is, has SortColumn reorder the rows, then flips the turn of that
// position. SortColumn leaves the order in last_sort_column_ and last_sort_ascending_, from which
// Refresh sorts again after a new listing. The compare routines express the same order as plain
// function pointers, and ColumnCompare picks one by column and direction.
int CompareColumn(const TListItem* a, const TListItem* b, int column) {
  return CompareStr(ColumnText(*a, column), ColumnText(*b, column));
}

}  // namespace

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
  static constexpr std::array<std::array<ColumnCompareRoutine, 2>, kSortedColumns> kRoutines = {{
      {CompareColumn0Descending, CompareColumn0Ascending},
      {CompareColumn1Descending, CompareColumn1Ascending},
      {CompareColumn2Descending, CompareColumn2Ascending},
      {CompareColumn3Descending, CompareColumn3Ascending},
  }};
  // at raises std::out_of_range for a column outside 0..3; a negative one turns into a huge index
  // and is caught too.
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
