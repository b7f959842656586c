// The listing: every entry of CurrentDir that a pattern of Mask finds and
// FileType admits becomes a folder row or a file row, counted into the labels.

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "filelist/ListingProgress.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "platform/system/Shell.h"

namespace dv {
namespace {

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

// The type name the shell gave: up to its first NUL, at most 80 characters.
std::string_view TypeName(const SHFILEINFO& info) {
  std::string_view name(info.szTypeName);
  name = name.substr(0, name.find('\0'));
  return name.substr(0, 80);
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

// Runs f when the scope ends, also while an error unwinds it (then an error of
// f itself gives way to the one already under way).
template <class F>
class OnScopeExit {
 public:
  explicit OnScopeExit(F f) : f_(std::move(f)), exceptions_(std::uncaught_exceptions()) {}
  ~OnScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        f_();
      } catch (...) {
      }
      return;
    }
    f_();
  }
  OnScopeExit(const OnScopeExit&) = delete;
  OnScopeExit& operator=(const OnScopeExit&) = delete;

 private:
  F f_;
  int exceptions_;
};

}  // namespace

void TFileListView::FillList() {
  // 1.
  TListItem* last = nullptr;
  dir_count_ = 0;
  file_count_ = 0;
  total_size_ = 0;
  // 2.
  std::uint16_t attrMask = 0;
  for (int m = ftReadOnly; m <= ftArchive; ++m)
    if (file_type_.Contains(static_cast<TFileAttr>(m))) attrMask |= kFileAttrValues[m];
  // 3.
  ChDir(current_dir_);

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
    // 7, in reverse order of declaration: the cursor, the repaints, the labels,
    // on every way out.
    OnScopeExit labels([this] { ShowCounts(); });
    auto hold = Items().HoldUpdates();  // 4
    Items().Clear();
    CursorGuard hourglass(crHourGlass);  // 5
    ListingProgress progress(*this);
    last = AddRows(attrMask, progress);  // 6
  }
  // 8.
  if (last != nullptr) Change(last, 0);
}

TListItem* TFileListView::AddRows(std::uint16_t attrMask, ListingProgress& progress) {
  TListItem* last = nullptr;
  SHFILEINFO info;
  for (const std::string& pattern : MaskPatterns(mask_)) {
    TSearchRec entry;
    int result = FindFirst(pattern, attrMask, entry);
    if (result != 0) {
      if (!progress.Goes(result)) break;
      continue;
    }
    SearchGuard search(entry);
    do {
      const bool listed = file_type_.Contains(ftNormal) || (attrMask & entry.Attr) != 0;
      if (!listed) continue;
      last = (entry.Attr & faDirectory) != 0 ? AddFolderRow(entry, info) : AddFileRow(entry, info);
      if (!progress.Read()) return last;
    } while ((result = FindNext(entry)) == 0);
    if (!progress.Goes(result)) break;
  }
  return last;
}

TListItem* TFileListView::AddFolderRow(const TSearchRec& entry, SHFILEINFO& info) {
  TListItem* row = Items().Add();
  row->SetCaption(" " + entry.Name);
  ShellService().GetFileInfo(JoinPath(current_dir_, entry.Name), 0, info,
                             SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  row->SetImageIndex(info.iIcon);
  TSubItems& texts = row->SubItems();
  texts.Add("Directory");
  texts.Add(" ");
  texts.Add(" ");
  ++dir_count_;
  return row;
}

TListItem* TFileListView::AddFileRow(const TSearchRec& entry, SHFILEINFO& info) {
  TListItem* row = Items().Add();
  row->SetCaption(entry.Name);
  info.szTypeName.clear();
  ShellService().GetFileInfo(JoinPath(current_dir_, entry.Name), 0, info,
                             SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_SMALLICON);
  row->SetImageIndex(info.iIcon);
  TSubItems& texts = row->SubItems();
  if (header_.Contains(hdrSize)) texts.Add(SizeText(entry.Size, display_size_as_kb_));
  if (header_.Contains(hdrType)) texts.Add(TypeName(info));
  if (header_.Contains(hdrDateTime))
    texts.Add(DateTimeText(static_cast<std::uint32_t>(entry.Time)));
  if (header_.Contains(hdrAttr)) texts.Add(AttrText(static_cast<std::uint32_t>(entry.Attr)));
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
