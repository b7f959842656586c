#pragma once
// The list's columns in one table. The header builds its columns from it, a
// file row takes its texts from it, and the column sort compares the texts the
// columns show; so every text of a file row stands under its own caption.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/FileTypes.h"
#include "platform/controls/ListView.h"

namespace dv {

struct SHFILEINFO;
struct TSearchRec;

// What the texts of a file row are made of.
struct FileRowFacts {
  const TSearchRec& entry;
  const SHFILEINFO& info;  // the shell's answer, with the type name
  bool size_as_kb;
};

struct FileListColumn {
  std::string_view caption;
  TAlignment alignment;
  int width;
  // The Header member that shows it; none for the name, which is always shown.
  std::optional<THeader> shown_by;
  // The text of a file row under it.
  std::string (*file_text)(const FileRowFacts&);
};

// "File Name", then the optional columns in the order of THeader.
extern const std::array<FileListColumn, 5> kFileListColumns;

// The columns that header shows, left to right.
std::vector<const FileListColumn*> ShownColumns(THeaderType header);

// How the columns sort: a click on one of the first kSortedColumns positions
// sorts the rows by the texts that position shows (ColumnText), by CompareStr,
// ascending and descending in turn; each position keeps its own turn, which
// starts as kFirstSortAscending gives.
inline constexpr int kSortedColumns = 4;
inline constexpr std::array<bool, kSortedColumns> kFirstSortAscending = {false, true, true, true};

// The text that column `column` shows for a row (empty when the row has none).
std::string_view ColumnText(const TListItem& row, int column);

}  // namespace dv
