#pragma once
// The compare routines of the column sort, in the shape CustomSort takes:
// column 0 compares the rows' captions, column k (1..3) their sub-item k-1,
// by CompareStr; a row that lacks that sub-item counts as an empty text.
// The descending routines return the negation. lParam is not used.

#include <cstdint>
#include <string_view>

#include "filelist/FileListColumns.h"
#include "platform/controls/ListView.h"

namespace dv {

int CompareColumn0Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn0Descending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn1Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn1Descending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn2Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn2Descending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn3Ascending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);
int CompareColumn3Descending(TListItem* Item1, TListItem* Item2, std::intptr_t lParam);

using ColumnCompareRoutine = int (*)(TListItem*, TListItem*, std::intptr_t);
// The routine of column 0..kSortedColumns-1 for the direction asked.
ColumnCompareRoutine ColumnCompare(int column, bool ascending);

}  // namespace dv
