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
#include "filelist/RenameTracker.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/system/FolderWatch.h"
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
  std::unordered_set<std::string> kept = selected;
  if (!focused.empty()) kept.insert(focused);
  const RenameTracker renames(*this, header_, kept);
  const int column = last_sort_column_;
  const bool ascending = last_sort_ascending_;
  const int top = TopIndex();
  std::string top_caption;
  if (top >= 0 && top < Items().Count()) top_caption = Items().Item(top)->Caption();

  UpdateFileList();

  if ((column != 0 || !ascending) &&
      (column != last_sort_column_ || ascending != last_sort_ascending_))
    SortColumn(column, ascending);
  TListItem* focus = nullptr;
  std::unordered_set<std::string>& missing = kept;
  bool one_selected = false;
  for (int i = 0; i < Items().Count(); ++i) {
    TListItem* row = Items().Item(i);
    if (!one_selected && selected.contains(row->Caption())) {
      row->SetSelected(true);
      one_selected = !MultiSelect();
    }
    if (focus == nullptr && !focused.empty() && row->CaptionView() == focused) focus = row;
    if (!missing.empty()) missing.erase(row->Caption());
  }
  // A kept row that went may have been renamed: its new row takes its place.
  if (!missing.empty()) {
    for (const auto& [was, now] : renames.Follow(*this, missing)) {
      if (!one_selected && selected.contains(was)) {
        now->SetSelected(true);
        one_selected = !MultiSelect();
      }
      if (focus == nullptr && was == focused) focus = now;
    }
  }
  if (focus != nullptr) focus->SetFocused(true);
  // The view stays where it was: the same row at the top, or the row now at
  // that place when it went.
  if (Items().Count() == 0) return;
  TListItem* at_top = nullptr;
  for (int i = 0; i < Items().Count() && at_top == nullptr && !top_caption.empty(); ++i)
    if (Items().Item(i)->CaptionView() == top_caption) at_top = Items().Item(i);
  if (at_top == nullptr) at_top = Items().Item(std::clamp(top, 0, Items().Count() - 1));
  ScrollToTop(at_top);
}

void TFileListView::ControlKeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Shift == 0 && NavigationKey(Key)) {
    Key = 0;
    return;
  }
  // Alt+Up goes to the parent folder too, as Backspace does.
  if (Shift == ssAlt && Key == VK_UP) {
    GoToParent();
    Key = 0;
    return;
  }
  TCustomListView::ControlKeyDown(Key, Shift);
}

bool TFileListView::NavigationKey(std::uint16_t key) {
  bool used = false;
  switch (key) {
    case VK_F5:
      Refresh();
      return true;
    case VK_RETURN:
      used = OpenFocusedFolder();
      break;
    case VK_BACK:
      used = GoToParent();
      break;
    default:
      return false;
  }
  if (used) KeepPlaceAfterMove();
  return used;
}

void TFileListView::KeepPlaceAfterMove() {
  // A move up has already chosen the folder come from; a move that listed
  // the same folder again (Enter on ".") has lost the row, as any other has.
  if (ItemFocused() != nullptr || Items().Count() == 0) return;
  TListItem* first = Items().Item(0);
  PlaceFocus(first);
  first->MakeVisible(false);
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
  const std::string came_from = current_dir_;
  if (directory_tree_ != nullptr) {
    directory_tree_->SetDirectory(parent);
    // A parent the tree cannot enter (closed to this user) is still reached
    // by its node.
    if (CompareText(current_dir_, parent) != 0 && directory_tree_->Items().Count() > 0)
      directory_tree_->LocatePath(parent, true);
  } else {
    ChangeDirectory(parent);
  }
  if (CompareText(current_dir_, parent) == 0) RevealFolderRow(came_from);
  return true;
}

void TFileListView::RevealFolderRow(const std::string& folder) {
  const std::string::size_type slash = folder.find_last_of('\\');
  if (slash == std::string::npos || slash + 1 >= folder.size()) return;
  const std::string_view name = std::string_view(folder).substr(slash + 1);
  TListItem* found = nullptr;
  for (int i = 0; i < Items().Count() && found == nullptr; ++i) {
    TListItem* row = Items().Item(i);
    if (IsFolderRow(*row) && BareName(row->CaptionView()) == name) found = row;
  }
  if (found == nullptr) return;
  ClearSelection();
  found->SetSelected(true);
  found->SetFocused(true);
  found->MakeVisible(false);
}

TListItem* TFileListView::FindTyped(std::string_view text) const {
  if (text.empty()) return nullptr;
  const auto begins = [&text](std::string_view name) {
    return name.size() >= text.size() && CompareText(name.substr(0, text.size()), text) == 0;
  };
  for (int i = 0; i < Items().Count(); ++i) {
    TListItem* row = Items().Item(i);
    // A file's name is its caption, blanks it begins with included.
    const std::string_view caption = row->CaptionView();
    if (begins(IsFolderRow(*row) ? BareName(caption) : caption)) return row;
  }
  return nullptr;
}

}  // namespace dv
