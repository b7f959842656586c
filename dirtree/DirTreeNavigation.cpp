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
    TTreeNode* node = Items().Item(0);
    std::string target = path;
    if (target.empty() || target.back() != '\\') target += '\\';
    const std::string wanted = UpperCaseAscii(target);

    TTreeNode* const before = Selected();
    const std::weak_ptr<void> before_alive =
        before != nullptr ? before->LifetimeToken() : std::weak_ptr<void>();
    TTreeNode* on_the_way = nullptr;
    std::weak_ptr<void> on_the_way_alive;

    const TTreeUpdateGuard hold(*this);
    while (node != nullptr) {
      // Handlers of the base's events run on the way and may remove nodes.
      const std::weak_ptr<void> alive = node->LifetimeToken();
      const std::string at = UpperCaseAscii(DirPathOf(node));
      const bool is_target = at == wanted;
      SetSelected(node);
      if (!alive.expired()) node->MakeVisible();
      if (alive.expired()) break;
      if (is_target) {
        found = node;
        break;
      }
      if (wanted.find(at) != std::string::npos) {
        on_the_way = node;
        on_the_way_alive = alive;
        node->Expand(false);
        if (alive.expired()) break;
        node = node->GetNext();
      } else {
        node = node->GetNextSibling();
      }
    }

    if (found != nullptr) {
      if (expand) found->Expand(false);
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
