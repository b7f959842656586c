// The columns of the file list, built from Header.

#include <array>

#include "filelist/FileListView.h"

namespace dv {
namespace {

struct ColumnSpec {
  const char* Caption;
  int Width;
  TAlignment Alignment;
};

constexpr ColumnSpec kNameColumn = {"File Name", 85, taLeftJustify};
// The optional columns, in the order of THeader.
constexpr std::array<ColumnSpec, 4> kHeaderColumns = {{
    {"Size        ", 85, taRightJustify},
    {"Type", 120, taLeftJustify},
    {"Date/Time", 120, taLeftJustify},
    {"Attr", 40, taCenter},
}};

}  // namespace

void TFileListView::AddColumn(TAlignment Alignment, const std::string& Caption, int Width) {
  TListColumn* column = Columns().Add();
  column->SetCaption(Caption);
  column->SetWidth(Width);
  column->SetAlignment(Alignment);
}

void TFileListView::SetHeader(THeaderType value) {
  header_ = value;
  Columns().Clear();
  {
    auto hold = Columns().HoldUpdates();
    AddColumn(kNameColumn.Alignment, kNameColumn.Caption, kNameColumn.Width);
    for (THeader h : kAllHeaders) {
      if (!value.Contains(h)) continue;
      const ColumnSpec& column = kHeaderColumns[h];
      AddColumn(column.Alignment, column.Caption, column.Width);
    }
  }
  UpdateFileList();
}

}  // namespace dv
