// The columns of the file list, built from Header, and the texts of a file row.

#include "filelist/FileListColumns.h"

#include <cstdint>

#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "platform/system/Shell.h"

namespace dv {
namespace {

std::string NameText(const FileRowFacts& row) { return row.entry.Name; }
std::string SizeColumnText(const FileRowFacts& row) {
  return SizeText(row.entry.Size, row.size_as_kb);
}
// The type name the shell gave: up to its first NUL, at most 80 characters.
std::string TypeText(const FileRowFacts& row) {
  std::string_view name(row.info.szTypeName);
  name = name.substr(0, name.find('\0'));
  return std::string(name.substr(0, 80));
}
std::string DateTimeColumnText(const FileRowFacts& row) {
  return DateTimeText(static_cast<std::uint32_t>(row.entry.Time));
}
std::string AttrColumnText(const FileRowFacts& row) {
  return AttrText(static_cast<std::uint32_t>(row.entry.Attr));
}

}  // namespace

// The order here is the order on screen, and the sort goes by shown position, not by table row.
// With hdrSize, hdrDateTime and hdrAttr shown, position 2 is Date/Time; adding hdrType makes
// position 2 Type and moves Attr to position 4, past the sorted ones.
const std::array<FileListColumn, 5> kFileListColumns = {{
    {"File Name", taLeftJustify, 85, std::nullopt, NameText},
    {"Size        ", taRightJustify, 85, hdrSize, SizeColumnText},
    {"Type", taLeftJustify, 120, hdrType, TypeText},
    {"Date/Time", taLeftJustify, 120, hdrDateTime, DateTimeColumnText},
    {"Attr", taCenter, 40, hdrAttr, AttrColumnText},
}};

// The pointers lead into the constant table, so they stay valid after the vector is gone.
std::vector<const FileListColumn*> ShownColumns(THeaderType header) {
  std::vector<const FileListColumn*> shown;
  for (const FileListColumn& column : kFileListColumns)
    if (!column.shown_by || header.Contains(*column.shown_by)) shown.push_back(&column);
  return shown;
}

// Position 0 is the caption and position k is sub-item k-1. For a row with one sub-item, column 3
// asks whether 2 < 1 and gives an empty view.
std::string_view ColumnText(const TListItem& row, int column) {
  if (column == 0) return row.CaptionView();
  const TSubItems& texts = row.SubItems();
  return column - 1 < texts.Count() ? texts.StringView(column - 1) : std::string_view();
}

void TFileListView::AddColumn(TAlignment alignment, const std::string& caption, int width) {
  TListColumn* column = Columns().Add();
  column->SetCaption(caption);
  column->SetWidth(width);
  column->SetAlignment(alignment);
}

// Runs in full even for an unchanged value, because CreateWnd passes header_ itself to get the
// columns built.
void TFileListView::SetHeader(THeaderType value) {
  header_ = value;
  Columns().Clear();
  {
    // The hold ends with this block, so the columns are complete and released before the rows are
    // listed.
    auto hold = Columns().HoldUpdates();
    for (const FileListColumn* column : ShownColumns(value))
      AddColumn(column->alignment, std::string(column->caption), column->width);
  }
  UpdateFileList();
}

}  // namespace dv
