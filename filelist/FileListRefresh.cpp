// TFileListView: listing the folder again while keeping what the person had
// (on F5 and on every change the folder watcher reports), and the list's own
// answers to keys.

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "dirtree/DirTree.h"
#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/model/Exceptions.h"
#include "platform/system/RunTime.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// The parent of a full folder path ("C:\A\B" gives "C:\A", "C:\A" gives
// "C:\"); empty at a root.
std::string ParentFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  const auto slash = path.find_last_of('\\');
  if (path.size() <= 3 || slash == std::string::npos) return {};
  if (path.rfind("\\\\", 0) == 0 && std::count(path.begin(), path.end(), '\\') <= 3) return {};
  return slash <= 2 ? path.substr(0, 3) : path.substr(0, slash);
}

}  // namespace

void TFileListView::SetWatchChanges(bool value) {
  if (value == watch_changes_) return;
  watch_changes_ = value;
  UpdateWatch();
}

void TFileListView::UpdateWatch() {
  if (!watch_changes_ || HasState(csDesigning)) {
    watch_.reset();
    watched_dir_.clear();
    return;
  }
  if (watch_ != nullptr && watched_dir_ == current_dir_) return;
  watch_.reset();
  watched_dir_ = current_dir_;
  // Quiet: the folder may be gone by the time the change is delivered, and
  // the tree then moves the list elsewhere; a watch that cannot be set
  // leaves F5.
  watch_ = FolderWatchService().Watch(current_dir_, WatchScope::Entries, [this] {
    try {
      Refresh();
    } catch (const EInOutError&) {
    }
  });
}

void TFileListView::Refresh() {
  std::string focused;
  if (const TListItem* row = ItemFocused()) focused = row->Caption();
  std::unordered_set<std::string> selected;
  if (SelCount() > 0)
    for (int i = 0; i < Items().Count(); ++i)
      if (const TListItem* row = Items().Item(i); row->Selected()) selected.insert(row->Caption());
  const int column = last_sort_column_;
  const bool ascending = last_sort_ascending_;
  const int top = TopIndex();
  std::string top_caption;
  if (top >= 0 && top < Items().Count()) top_caption = Items().Item(top)->Caption();

  UpdateFileList();

  if (column != 0 || !ascending) SortColumn(column, ascending);
  TListItem* focus = nullptr;
  for (int i = 0; i < Items().Count(); ++i) {
    TListItem* row = Items().Item(i);
    if (!selected.empty() && selected.contains(row->Caption())) {
      row->SetSelected(true);
      if (!MultiSelect()) selected.clear();
    }
    if (focus == nullptr && !focused.empty() && row->Caption() == focused) focus = row;
  }
  if (focus != nullptr) focus->SetFocused(true);
  // The view stays where it was: the same row at the top, or the row now at
  // that place when it went.
  if (Items().Count() == 0) return;
  TListItem* at_top = nullptr;
  for (int i = 0; i < Items().Count() && at_top == nullptr && !top_caption.empty(); ++i)
    if (Items().Item(i)->Caption() == top_caption) at_top = Items().Item(i);
  if (at_top == nullptr) at_top = Items().Item(std::clamp(top, 0, Items().Count() - 1));
  ScrollToTop(at_top);
}

void TFileListView::ControlKeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Shift == 0 && NavigationKey(Key)) {
    Key = 0;
    return;
  }
  TCustomListView::ControlKeyDown(Key, Shift);
}

bool TFileListView::NavigationKey(std::uint16_t key) {
  switch (key) {
    case VK_F5:
      Refresh();
      return true;
    case VK_RETURN:
      return OpenFocusedFolder();
    case VK_BACK:
      return GoToParent();
    default:
      return false;
  }
}

bool TFileListView::KeyChooses(std::uint16_t Key, TShiftState Shift) const {
  if (Shift != 0) return false;
  switch (Key) {
    case VK_BACK:
      return !ParentFolder(current_dir_).empty();
    case VK_RETURN: {
      const TListItem* const item = ItemFocused();
      return directory_tree_ != nullptr && item != nullptr && item->SubItems().Count() >= 1 &&
             item->SubItems()[0] == "Directory";
    }
    default:
      return false;
  }
}

bool TFileListView::GoToParent() {
  const std::string parent = ParentFolder(current_dir_);
  if (parent.empty()) return false;
  if (directory_tree_ != nullptr) {
    directory_tree_->SetDirectory(parent);
    // A parent the tree cannot enter (closed to this user) is still reached
    // by its node.
    if (CompareText(current_dir_, parent) != 0 && directory_tree_->Items().Count() > 0)
      directory_tree_->LocatePath(parent, true);
  } else {
    ChangeDirectory(parent);
  }
  return true;
}

TListItem* TFileListView::FindTyped(std::string_view text) const {
  if (text.empty()) return nullptr;
  for (int i = 0; i < Items().Count(); ++i) {
    TListItem* row = Items().Item(i);
    const std::string_view name = BareName(row->Caption());
    if (name.size() >= text.size() && CompareText(name.substr(0, text.size()), text) == 0)
      return row;
  }
  return nullptr;
}

}  // namespace dv
