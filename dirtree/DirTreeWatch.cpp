// Keeping the directory tree true to the disk: watches of the expanded
// nodes' folders, the re-reading in place they cause, and F5.

#include <algorithm>
#include <functional>
#include <vector>

#include "dirtree/DirTree.h"
#include "dirtree/FolderScan.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/system/FolderWatch.h"
#include "platform/system/RunTime.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

void ExpandedNodes(TTreeNode* node, std::vector<TTreeNode*>& out) {
  if (node == nullptr || !node->Expanded()) return;
  out.push_back(node);
  for (int i = 0; i < node->Count(); ++i) ExpandedNodes(node->Item(i), out);
}

// The expanded nodes, parents before their children.
std::vector<TTreeNode*> ExpandedNodes(const TTreeNodes& items) {
  std::vector<TTreeNode*> out;
  for (int i = 0; i < items.TopLevelCount(); ++i) ExpandedNodes(items.TopLevelItem(i), out);
  return out;
}

}  // namespace

void TDirTree::SetWatchChanges(bool value) {
  if (value == watch_changes_) return;
  watch_changes_ = value;
  watches_.clear();
  drives_watch_.reset();
  if (watch_changes_) {
    for (TTreeNode* node : ExpandedNodes(Items())) WatchNode(node);
    if (!HasState(csDesigning))
      drives_watch_ =
          FolderWatchService().Watch("", WatchScope::Drives, [this] { RefreshDrives(); });
  }
  WatchSelected();
}

void TDirTree::WatchSelected() {
  TTreeNode* const node = Selected();
  const bool wanted = watch_changes_ && !HasState(csDesigning) && node != nullptr &&
                      !node->Expanded() && !watches_.contains(node);
  if (!wanted) {
    selected_watch_.reset();
    selected_watched_ = nullptr;
    return;
  }
  if (node == selected_watched_) return;
  selected_watch_.reset();
  selected_watched_ = node;
  selected_watch_ = FolderWatchService().Watch(DirPathOf(node), WatchScope::Folders,
                                               [this, node, alive = node->LifetimeToken()] {
                                                 if (!alive.expired()) FolderChanged(node);
                                               });
}

void TDirTree::WatchNode(TTreeNode* node) {
  if (!watch_changes_ || HasState(csDesigning) || watches_.contains(node)) return;
  // Only sub-folders matter here; a watch that cannot be set leaves F5.
  watches_[node] = FolderWatchService().Watch(DirPathOf(node), WatchScope::Folders,
                                              [this, node, alive = node->LifetimeToken()] {
                                                if (!alive.expired()) FolderChanged(node);
                                              });
}

void TDirTree::DoExpanded(TTreeNode* node) {
  TCustomTreeView::DoExpanded(node);
  WatchNode(node);
  if (node == selected_watched_) WatchSelected();
}

void TDirTree::DoCollapsed(TTreeNode* node) {
  watches_.erase(node);
  TCustomTreeView::DoCollapsed(node);
  if (node == Selected()) WatchSelected();
}

void TDirTree::DoDeletion(TTreeNode* node) {
  watches_.erase(node);
  unanswered_.erase(node);
  if (node == selected_watched_) {
    selected_watch_.reset();
    selected_watched_ = nullptr;
  }
  TCustomTreeView::DoDeletion(node);
}

void TDirTree::FolderChanged(TTreeNode* node) {
  // A folder that went itself is taken away by its parent's re-reading.
  if (!DirectoryExists(DirPathOf(node))) return;
  // A collapsed node has no children to keep up: only its mark follows.
  if (!node->Expanded()) {
    node->SetHasChildren(false);
    CheckSubDirs(node);
    return;
  }
  TTreeNode* const selected = Selected();
  const bool inside = selected != nullptr && selected->HasAsParent(node);
  RefreshSubDirs(node);
  // The selected folder went: its nearest remaining ancestor takes the
  // selection and is reported.
  if (inside && Selected() == nullptr) SetSelected(node);
}

void TDirTree::RefreshDrives() {
  if (HasState(csDesigning)) return;
  const std::vector<std::string> roots = ListDrives();
  std::vector<std::string> shown;
  for (int i = 0; i < Items().TopLevelCount(); ++i)
    shown.push_back(DirPathOf(Items().TopLevelItem(i)));
  if (shown == roots) return;
  const auto listed = [](const std::vector<std::string>& in, const std::string& root) {
    return std::find(in.begin(), in.end(), root) != in.end();
  };
  const TTreeUpdateGuard hold(*this);
  for (int i = Items().TopLevelCount(); i-- > 0;)
    if (TTreeNode* node = Items().TopLevelItem(i); !listed(roots, DirPathOf(node))) node->Delete();
  // A drive after every one shown is added at the end; one between them
  // makes the level anew, the selection walking back to its folder.
  bool anew = false;
  for (const std::string& root : roots) {
    if (listed(shown, root)) continue;
    const int count = Items().TopLevelCount();
    if (count > 0 && DirPathOf(Items().TopLevelItem(count - 1)) > root) {
      anew = true;
      break;
    }
    AddDirNode(nullptr, false, true, root);
  }
  if (anew) {
    const std::string kept = Selected() != nullptr ? DirPathOf(Selected()) : std::string();
    Items().Clear();
    for (const std::string& root : roots) AddDirNode(nullptr, false, true, root);
    if (!kept.empty()) LocatePath(kept, false);
  }
  if (Selected() != nullptr || Items().TopLevelCount() == 0) return;
  TTreeNode* fallback = Items().TopLevelItem(0);
  const std::string current = GetCurrentDir().substr(0, 3);
  for (int i = 0; i < Items().TopLevelCount(); ++i)
    if (CompareText(DirPathOf(Items().TopLevelItem(i)), current) == 0)
      fallback = Items().TopLevelItem(i);
  SetSelected(fallback);
}

void TDirTree::Refresh() {
  RefreshDrives();
  // Parents first: a node removed with its parent's re-reading is not read.
  std::vector<std::weak_ptr<void>> alive;
  const std::vector<TTreeNode*> expanded = ExpandedNodes(Items());
  for (TTreeNode* node : expanded) alive.push_back(node->LifetimeToken());
  const TTreeUpdateGuard hold(*this);
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (alive[i].expired()) continue;
    TTreeNode* const node = expanded[i];
    FolderChanged(node);
    if (alive[i].expired()) continue;
    // The marks of the collapsed sub-folders follow as well, probed at once.
    std::vector<TTreeNode*> collapsed;
    for (int c = 0; c < node->Count(); ++c) {
      TTreeNode* child = node->Item(c);
      if (child->Expanded()) continue;
      child->SetHasChildren(false);
      collapsed.push_back(child);
    }
    MarkSubDirs(collapsed);
  }
}

void TDirTree::ControlKeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Shift == 0 && NavigationKey(Key)) {
    Key = 0;
    return;
  }
  TCustomTreeView::ControlKeyDown(Key, Shift);
}

bool TDirTree::NavigationKey(std::uint16_t key) {
  if (key != VK_F5) return false;
  Refresh();
  return true;
}

}  // namespace dv
