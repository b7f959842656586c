// Moving the directory tree to a folder: the Directory setter and the walk
// from the first drive to a folder's node.
#include <memory>

#include "dirtree/DirTree.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"
#include "platform/text/Locale.h"

namespace dv {

namespace {

// Keeps selection changes from reporting while a walk runs, and lets them
// report again on every way out, also when the walk raises.
class QuietSelection {
 public:
  explicit QuietSelection(bool& notify) : notify_(notify) { notify_ = false; }
  ~QuietSelection() { notify_ = true; }
  QuietSelection(const QuietSelection&) = delete;
  QuietSelection& operator=(const QuietSelection&) = delete;

 private:
  bool& notify_;
};

bool IsExistingFolder(const std::string& path) {
  const std::uint32_t attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The sibling from first on whose path begins target ignoring ASCII letter
// case (wanted is target upper-cased) and whose own name is spelled there
// exactly; failing that, the first whose path begins it ignoring case. Null
// when none does.
TTreeNode* WayAmong(TTreeNode* first, const std::string& target, const std::string& wanted) {
  TTreeNode* ignoring_case = nullptr;
  for (TTreeNode* node = first; node != nullptr; node = node->GetNextSibling()) {
    const std::string at = DirPathOf(node);
    if (at.empty() || !wanted.starts_with(UpperCaseAscii(at))) continue;
    // The node's own name: after its parent's path, up to its final "\".
    const std::size_t cut = at.size() >= 2 ? at.rfind('\\', at.size() - 2) : std::string::npos;
    const std::size_t name = cut == std::string::npos ? 0 : cut + 1;
    if (target.compare(name, at.size() - name, at, name) == 0) return node;
    if (ignoring_case == nullptr) ignoring_case = node;
  }
  return ignoring_case;
}

}  // namespace

void TDirTree::SetDirectory(const std::string& value) {
  if (!IsExistingFolder(value)) {
    directory_.clear();
    open_directory_ = false;
    open_drive_ = false;
    if (HasState(csDesigning)) return;
    throw ENoValidDir();
  }
  if (value == directory_) return;
  directory_ = value;
  const bool entered = SetCurrentDir(directory_) == 0;
  directory_ = GetCurrentDir();
  if (!entered) return;
  open_directory_ = false;
  open_drive_ = false;
  directory_ = GetCurrentDir();
  if (Items().Count() > 0) LocatePath(directory_, true);
}

// The walk goes down one level at a time. At each level the siblings before
// the one on the way are selected in passing; the one on the way is the
// sibling whose name the target spells exactly, or else the first that
// matches ignoring ASCII letter case, so that on a volume that tells case
// apart "d" is not taken for its neighbour "D".
//
// A folder expanded before the walk came may have gained sub-folders since it
// was read: when the next part of the path is not among its children, they
// are read again (keeping the expansion of the others) before the walk goes on.
//
// The walk stops when it runs out of nodes: the target may be excluded by
// Attributes, removed meanwhile, or written in a form the tree does not use
// (a network path, a short name). The deepest folder reached on the way is
// then selected and reported, so that receivers get a folder that exists;
// when not even the target's drive is in the tree, the selection from before
// the walk is put back and nothing is reported. Either way null is returned.
TTreeNode* TDirTree::LocatePath(const std::string& path, bool expand) {
  TTreeNode* found = nullptr;
  bool report = true;
  {
    const QuietSelection quiet(notify_changes_);
    TTreeNode* level = Items().Item(0);
    std::string target = path;
    if (target.empty() || target.back() != '\\') target += '\\';
    const std::string wanted = UpperCaseAscii(target);

    TTreeNode* const before = Selected();
    const std::weak_ptr<void> before_alive =
        before != nullptr ? before->LifetimeToken() : std::weak_ptr<void>();
    TTreeNode* on_the_way = nullptr;
    std::weak_ptr<void> on_the_way_alive;
    // The children of on_the_way were read by this walk (so they are current).
    bool freshly_read = true;

    const TTreeUpdateGuard hold(*this);
    bool lost = false;  // a handler on the way removed a node the walk stood on
    while (!lost) {
      TTreeNode* way = WayAmong(level, target, wanted);
      if (way == nullptr && on_the_way != nullptr && !freshly_read) {
        if (on_the_way->Expanded()) {
          RefreshSubDirs(on_the_way);
        } else {
          // Read without a sub-folder (no expand mark): expanding reads it now.
          on_the_way->SetHasChildren(true);
          on_the_way->Expand(false);
          if (on_the_way_alive.expired()) break;
          on_the_way->SetHasChildren(on_the_way->Count() > 0);
        }
        if (on_the_way_alive.expired()) break;
        freshly_read = true;
        level = on_the_way->GetFirstChild();
        way = WayAmong(level, target, wanted);
      }
      for (TTreeNode* node = level; node != nullptr; node = node->GetNextSibling()) {
        // Handlers of the base's events run on the way and may remove nodes.
        const std::weak_ptr<void> alive = node->LifetimeToken();
        SetSelected(node);
        if (!alive.expired()) node->MakeVisible();
        if (alive.expired()) {
          lost = true;
          break;
        }
        if (node == way) break;
      }
      if (lost || way == nullptr) break;
      if (UpperCaseAscii(DirPathOf(way)) == wanted) {
        found = way;
        break;
      }
      on_the_way = way;
      on_the_way_alive = way->LifetimeToken();
      const bool was_expanded = way->Expanded();
      way->Expand(false);
      if (on_the_way_alive.expired()) break;
      freshly_read = !was_expanded && way->Expanded();
      level = way->GetFirstChild();
    }

    if (found != nullptr) {
      // A folder whose probe got no answer is not waited for again here.
      if (expand && !unanswered_.contains(found)) found->Expand(false);
    } else if (on_the_way != nullptr && !on_the_way_alive.expired()) {
      SetSelected(on_the_way);
      if (!on_the_way_alive.expired()) on_the_way->MakeVisible();
    } else {
      SetSelected(before != nullptr && !before_alive.expired() ? before : nullptr);
      report = false;
    }
  }
  if (report) DirChanged();
  return found;
}

}  // namespace dv
