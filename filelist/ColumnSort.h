#pragma once
// The compare routines of the column sort, in the shape CustomSort takes:
// column 0 compares the rows' captions, column k (1..3) their sub-item k-1,
// by CompareStr; a row that lacks that sub-item counts as an empty text.
// The descending routines return the negation. lParam is not used.
//
// There is one compare (CompareColumnTexts); each named routine is it for one
// column of the sorted columns and one direction.

#include <cstdint>
#include <string_view>

#include "filelist/FileListColumns.h"
#include "platform/controls/ListView.h"
#include "platform/text/Locale.h"

namespace dv {

using ColumnCompareRoutine = int (*)(TListItem*, TListItem*, std::intptr_t);

// < 0 when a goes first by the texts of column 0..kSortedColumns-1, ascending.
inline int CompareColumnTexts(const TListItem& a, const TListItem& b, int column) {
  return CompareStr(ColumnText(a, column), ColumnText(b, column));
}

template <int Column, bool Ascending>
int CompareColumnRoutine(TListItem* Item1, TListItem* Item2, std::intptr_t) {
  static_assert(Column >= 0 && Column < kSortedColumns);
  const int order = CompareColumnTexts(*Item1, *Item2, Column);
  return Ascending ? order : -order;
}

inline constexpr ColumnCompareRoutine CompareColumn0Ascending = CompareColumnRoutine<0, true>;
inline constexpr ColumnCompareRoutine CompareColumn0Descending = CompareColumnRoutine<0, false>;
inline constexpr ColumnCompareRoutine CompareColumn1Ascending = CompareColumnRoutine<1, true>;
inline constexpr ColumnCompareRoutine CompareColumn1Descending = CompareColumnRoutine<1, false>;
inline constexpr ColumnCompareRoutine CompareColumn2Ascending = CompareColumnRoutine<2, true>;
inline constexpr ColumnCompareRoutine CompareColumn2Descending = CompareColumnRoutine<2, false>;
inline constexpr ColumnCompareRoutine CompareColumn3Ascending = CompareColumnRoutine<3, true>;
inline constexpr ColumnCompareRoutine CompareColumn3Descending = CompareColumnRoutine<3, false>;

// The routine of column 0..kSortedColumns-1 for the direction asked.
ColumnCompareRoutine ColumnCompare(int column, bool ascending);

}  // namespace dv
