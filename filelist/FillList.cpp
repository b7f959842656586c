// The listing: every entry of CurrentDir that a pattern of Mask finds and
// FileType admits becomes a folder row or a file row, counted into the labels.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/EntryText.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListView.h"
#include "filelist/ListingProgress.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ScopeExit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/RunTime.h"
#include "platform/system/Shell.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

// What a folder row shows where a file row shows its size.
constexpr const char* kFolderRowText = "Directory";

// The patterns of a mask: the texts between the ";", untrimmed; an empty mask
// is one empty pattern.
std::vector<std::string> MaskPatterns(const std::string& mask) {
  std::vector<std::string> patterns;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = mask.find(';', start);
    patterns.push_back(mask.substr(start, end - start));
    if (end == std::string::npos) return patterns;
    start = end + 1;
  }
}

// The single-precision value nearest to total plus the exact size. The total
// is always a whole number, so the sum is exact in 64 bits.
float AddToTotal(float total, std::int64_t size) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  if (size >= 0 && total >= 0 && total < 1.8e19f) {
    const auto t = static_cast<std::uint64_t>(total);
    const auto s = static_cast<std::uint64_t>(size);
    if (t <= kMax - s) return static_cast<float>(t + s);
  }
  return static_cast<float>(static_cast<long double>(total) + static_cast<long double>(size));
}

// A search that fails for one of these found nothing to show (no match, no
// such folder in the pattern, a pattern the platform does not take); any
// other failure is worth telling the person.
bool ExplainsEmptyList(std::uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return false;
    default:
      return true;
  }
}

}  // namespace

void TFileListView::FillList() {
  TListItem* last = nullptr;
  dir_count_ = 0;
  file_count_ = 0;
  total_size_ = 0;
  // The search attribute: the bits of the kinds FileType asks for.
  std::uint16_t attr_mask = 0;
  for (int m = ftReadOnly; m <= ftArchive; ++m)
    if (file_type_.Contains(static_cast<TFileAttr>(m))) attr_mask |= kFileAttrValues[m];
  // The patterns are relative to the listed folder. A folder closed to this
  // user lists as empty, with the reason in the list's empty area; any other
  // failure leaves everything as it was.
  const std::uint32_t denied = EnterListedFolder();

  // Holding the repaints needs the window, and making the window lists the
  // folder by itself (CreateWnd writes Header). That complete listing of the
  // same folder is this one's result; counting on top of it would double it.
  if (!HandleAllocated() && !creating_wnd_) {
    const std::uint64_t before = listings_;
    HandleNeeded();
    if (listings_ != before) return;
  }
  ++listings_;

  {
    // Undone in reverse order of declaration on every way out: the cursor,
    // then the repaints, then the labels show the counts.
    ScopeExit labels([this] { ShowCounts(); });
    // The sort owed when the repaints are released is part of the long work.
    BusyScope busy;
    auto hold = Items().HoldUpdates();
    Items().Clear();
    CursorGuard hourglass(crHourGlass);
    search_error_ = denied;
    ListingProgress progress(*this);
    if (denied == ERROR_SUCCESS) last = AddRows(attr_mask, progress);
    // A listing stands in caption order.
    last_sort_column_ = 0;
    last_sort_ascending_ = true;
    SetSortIndicator(0, false);
    SetEmptyText(search_error_ != ERROR_SUCCESS ? SysErrorMessage(search_error_) : std::string());
  }
  UpdateWatch();
  // The change notification points at the row added last.
  if (last != nullptr) Change(last, 0);
}

TListItem* TFileListView::AddRows(std::uint16_t attr_mask, ListingProgress& progress) {
  const std::vector<const FileListColumn*> columns = ShownColumns(header_);
  TListItem* last = nullptr;
  SHFILEINFO info;
  for (const std::string& pattern : MaskPatterns(mask_)) {
    TSearchRec entry;
    int result = FindFirst(pattern, attr_mask, entry);
    if (result != 0) {
      if (!progress.Goes(result)) break;
      if (ExplainsEmptyList(static_cast<std::uint32_t>(result)))
        search_error_ = static_cast<std::uint32_t>(result);
      continue;
    }
    SearchGuard search(entry);
    do {
      const bool listed = file_type_.Contains(ftNormal) || (attr_mask & entry.Attr) != 0;
      if (!listed) continue;
      last = (entry.Attr & faDirectory) != 0 ? AddFolderRow(entry, info)
                                             : AddFileRow(entry, info, columns);
      if (!progress.Read()) return last;
    } while ((result = FindNext(entry)) == 0);
    if (!progress.Ends(result)) break;
  }
  return last;
}

bool IsFolderRow(const TListItem& row) {
  const TSubItems& texts = row.SubItems();
  return texts.Count() > 0 && texts.StringView(0) == "Directory";
}

std::string RowName(const TListItem& row) {
  const std::string caption = row.Caption();
  return IsFolderRow(row) ? std::string(BareName(caption)) : caption;
}

TListItem* TFileListView::AddFolderRow(const TSearchRec& entry, SHFILEINFO& info) {
  TListItem* row = Items().Add();
  row->SetCaption(" " + entry.Name);
  ShellService().GetFileInfo(JoinPath(current_dir_, entry.Name), 0, info,
                             SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  row->SetImageIndex(info.iIcon);
  TSubItems& texts = row->SubItems();
  texts.Add(kFolderRowText);
  texts.Add(" ");
  texts.Add(" ");
  ++dir_count_;
  return row;
}

std::string TFileListView::SpokenText(const TListItem& item, int column) const {
  const TSubItems& texts = item.SubItems();
  if (column == 1 && texts.Count() > 0 && texts[0] == kFolderRowText) return "folder";
  return TCustomListView::SpokenText(item, column);
}

TListItem* TFileListView::AddFileRow(const TSearchRec& entry, SHFILEINFO& info,
                                     const std::vector<const FileListColumn*>& columns) {
  const FileRowFacts facts{entry, info, display_size_as_kb_};
  TListItem* row = Items().Add();
  // The name first: the type the other texts may show is asked for after it.
  row->SetCaption(columns.front()->file_text(facts));
  info.szTypeName.clear();
  ShellService().GetFileInfo(JoinPath(current_dir_, entry.Name), 0, info,
                             SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_SMALLICON);
  row->SetImageIndex(info.iIcon);
  TSubItems& texts = row->SubItems();
  for (std::size_t c = 1; c < columns.size(); ++c) texts.Add(columns[c]->file_text(facts));
  ++file_count_;
  total_size_ = AddToTotal(total_size_, entry.Size);
  return row;
}

void TFileListView::ShowCounts() const {
  const auto show = [](TLabel* label, float value, int width) {
    if (label == nullptr) return;
    label->SetCaption(LabelText(value, width));
    label->Repaint();
  };
  show(capt_dir_num_, static_cast<float>(dir_count_), 5);
  show(capt_file_num_, static_cast<float>(file_count_), 7);
  show(capt_file_size_, total_size_, 13);
}

}  // namespace dv
