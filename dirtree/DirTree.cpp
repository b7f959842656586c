// The directory tree control: construction, the drive level, lazy expansion
// and collapse, the change notifications and the simple setters.
#include "dirtree/DirTree.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "dirtree/DirInfo.h"
#include "dirtree/FolderScan.h"
#include "platform/controls/ImgList.h"
#include "platform/published/ClassRegistry.h"
#include "platform/system/Busy.h"
#include "platform/system/FolderWatch.h"
#include "platform/system/RunTime.h"
#include "platform/system/Shell.h"

namespace dv {

namespace {

// The text of a node whose path the shell names no better: the folder's own
// name, or the whole text of a drive root.
std::string FallbackText(const std::string& path) {
  std::string bare = path;
  if (bare.size() > 3 && bare.back() == '\\') bare.pop_back();
  const auto slash = bare.find_last_of('\\');
  if (bare.size() <= 3 || slash == std::string::npos) return bare;
  return bare.substr(slash + 1);
}

// The published properties in streaming order, then the base's that the tree
// shows, then the events. OnExpanding, OnCollapsing, ReadOnly and the image
// list are the tree's own business and stay unpublished.
const ClassRegistration<TDirTree, TWinControl> kDirTreeClass("TDirTree", [](PropertyTable<TDirTree>&
                                                                                t) {
  t.String("Directory", &TDirTree::Directory, &TDirTree::SetDirectory).NoDefault();
  t.Boolean("OpenDrive", &TDirTree::OpenDrive, &TDirTree::SetOpenDrive).Default(false);
  t.Boolean("OpenDirectory", &TDirTree::OpenDirectory, &TDirTree::SetOpenDirectory).Default(false);
  t.SetOf(
       "Attributes", [](const TDirTree& tree) { return tree.Attributes().Bits(); },
       [](TDirTree& tree, std::uint8_t bits) { tree.SetAttributes(TAttributeSet::FromByte(bits)); },
       Members({"daHidden", "daSystem"}))
      .Default(0);
  t.Boolean("Sort", &TDirTree::Sort, &TDirTree::SetSort).Default(true);
  t.Publish("BorderStyle");
  t.Publish("DragCursor");
  t.Boolean("ShowLines", &TDirTree::ShowLines, &TDirTree::SetShowLines).Default(true);
  t.Boolean("ShowRoot", &TDirTree::ShowRoot, &TDirTree::SetShowRoot).Default(true);
  t.Publish("DragMode");
  t.Publish("Align");
  t.Publish("Enabled");
  t.Publish("Font");
  t.Publish("Color").Default(clWindow);
  t.Publish("ParentColor");
  t.Publish("ParentCtl3D");
  t.Publish("PopUpMenu");
  t.Publish("ParentFont");
  t.Publish("ParentShowHint");
  t.Publish("ShowHint");
  t.Publish("Ctl3D");
  t.Publish("Visible");
  t.Event("OnDirChange", &TDirTree::OnDirChange);
  t.Event("OnExpanded", &TDirTree::OnExpanded);
  t.Event("OnCollapsed", &TDirTree::OnCollapsed);
  t.Event("OnChanging", &TDirTree::OnChanging);
  t.Event("OnChange", &TDirTree::OnChange);
  t.Event("OnDeletion", &TDirTree::OnDeletion);
  t.Publish("OnClick");
  t.Publish("OnEnter");
  t.Publish("OnExit");
  t.Publish("OnDragDrop");
  t.Publish("OnDragOver");
  t.Publish("OnStartDrag");
  t.Publish("OnEndDrag");
  t.Publish("OnMouseDown");
  t.Publish("OnMouseUp");
  t.Publish("OnMouseMove");
  t.Publish("OnDblClick");
  t.Publish("OnKeyDown");
  t.Publish("OnKeyUp");
  t.Publish("OnKeyPress");
  // Added after the properties and events of old, which keep their order.
  t.Boolean("WatchChanges", &TDirTree::WatchChanges, &TDirTree::SetWatchChanges).Default(false);
});

}  // namespace

std::string DirPathOf(const TTreeNode* node) {
  const auto* info = node != nullptr ? node->DataAs<TDirInfo>() : nullptr;
  return info != nullptr ? info->DirPath : std::string();
}

TDirTree::TDirTree(TComponent* AOwner) : TCustomTreeView(AOwner) {
  // Bound to this tree and dispatched virtually, so a descendant may replace them.
  OnExpanding = TTVExpandingEvent::Bind(this, &TDirTree::NodeExpanding);
  OnCollapsing = TTVCollapsingEvent::Bind(this, &TDirTree::NodeCollapsing);
  SetReadOnly(true);
  SetAccessibleName("Folders");
  images_ = &MakeComponent<TImageList>(*this);
  SetImages(images_);
  SHFILEINFO info;
  const ImageListHandle system =
      ShellService().GetFileInfo("", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  if (system != 0) {
    images_->SetHandle(system);
    images_->SetShareImages(true);
  }
}

TDirTree::~TDirTree() {
  watches_.clear();
  selected_watch_.reset();
  selected_watched_ = nullptr;
  // Our image-list object goes first; the shared system list it shows stays.
  SetImages(nullptr);
  FreeComponent(images_);
  images_ = nullptr;
}

void TDirTree::Loaded() {
  TCustomTreeView::Loaded();
  if (!HasState(csDesigning)) BuildDrives();
}

void TDirTree::BuildDrives() {
  Items().Clear();
  // Drives get their expand mark unprobed, so building never waits for a medium.
  for (const std::string& root : ListDrives()) AddDirNode(nullptr, false, true, root);
  // The start position.
  if (open_directory_) LocatePath(GetCurrentDir(), true);
  if (open_drive_) SetDirectory(GetCurrentDir().substr(0, 3));
  if (!directory_.empty() && !open_drive_ && !open_directory_) LocatePath(GetCurrentDir(), true);
  DirChanged();
}

TTreeNode* TDirTree::AddDirNode(TTreeNode* parent, bool as_child, bool has_children,
                                const std::string& path) {
  // The whole path, however long: a path cut short would name another folder.
  auto info = std::make_unique<TDirInfo>(path);
  SHFILEINFO names;
  ShellService().GetFileInfo(path, 0, names,
                             SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  std::string text = !names.szDisplayName.empty() ? names.szDisplayName : FallbackText(path);
  TTreeNode* const node = as_child
                              ? Items().AddChildObject(parent, std::move(text), std::move(info))
                              : Items().AddObject(parent, std::move(text), std::move(info));
  node->SetImageIndex(names.iIcon);
  SHFILEINFO open;
  ShellService().GetFileInfo(path, 0, open, SHGFI_OPENICON | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  node->SetSelectedIndex(open.iIcon);
  if (has_children) node->SetHasChildren(true);
  return node;
}

void TDirTree::NodeExpanding(TObject* /*Sender*/, TTreeNode* Node, bool& AllowExpansion) {
  // A drive that went since the level was read (a share disconnected, a
  // subst removed) leaves it now rather than opening empty with its mark.
  if (Node->Parent() == nullptr && !HasState(csDesigning)) {
    const std::vector<std::string> roots = ListDrives();
    if (std::find(roots.begin(), roots.end(), DirPathOf(Node)) == roots.end()) {
      const auto alive = Node->LifetimeToken();
      RefreshDrives();
      if (alive.expired()) {
        AllowExpansion = false;
        return;
      }
    }
  }
  ReadSubDirs(Node);
}

void TDirTree::ReadSubDirs(TTreeNode* node) {
  unanswered_.erase(node);
  // Slow folders keep the window alive meanwhile.
  const BusyScope busy;
  const TTreeUpdateGuard hold(*this);
  // Only this folder is read in full; each sub-folder only up to its first
  // sub-folder, for its expand mark: all of them at once, where the file
  // system can, once the folder is read.
  std::vector<TTreeNode*> children;
  ScanSubDirs(DirPathOf(node), search_attr_, [&](const std::string& path) {
    children.push_back(AddDirNode(node, true, false, path));
    return true;
  });
  MarkSubDirs(children);
  if (sort_) SortChildren(node);
}

void TDirTree::CheckSubDirs(TTreeNode* node) { MarkSubDirs({node}); }

void TDirTree::MarkSubDirs(const std::vector<TTreeNode*>& nodes) {
  if (nodes.empty()) return;
  // The probes wait on other threads, within the time limit, with the
  // window kept alive; a folder that gives no answer keeps its mark.
  const BusyScope busy;
  std::vector<std::string> paths;
  paths.reserve(nodes.size());
  for (const TTreeNode* node : nodes) paths.push_back(DirPathOf(node));
  std::vector<bool> unanswered;
  const std::vector<bool> marks = ProbeSubDirs(paths, search_attr_, &unanswered);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (marks[i]) nodes[i]->SetHasChildren(true);
    if (unanswered[i])
      unanswered_.insert(nodes[i]);
    else
      unanswered_.erase(nodes[i]);
  }
}

void TDirTree::RefreshSubDirs(TTreeNode* node) {
  const BusyScope busy;
  const TTreeUpdateGuard hold(*this);
  std::vector<std::string> found;
  ScanSubDirs(DirPathOf(node), search_attr_, [&found](const std::string& path) {
    found.push_back(path);
    return true;
  });
  // Exact paths: on a volume that tells case apart, "d" and "D" are two folders.
  const std::unordered_set<std::string> now(found.begin(), found.end());
  std::unordered_set<std::string> kept;
  for (int i = node->Count(); i-- > 0;) {
    TTreeNode* const child = node->Item(i);
    std::string path = DirPathOf(child);
    if (now.contains(path))
      kept.insert(std::move(path));
    else
      child->Delete();
  }
  std::vector<TTreeNode*> added;
  for (const std::string& path : found)
    if (!kept.contains(path)) added.push_back(AddDirNode(node, true, false, path));
  MarkSubDirs(added);
  if (!added.empty() && sort_) SortChildren(node);
  node->SetHasChildren(node->Count() > 0);
}

void TDirTree::NodeCollapsing(TObject* /*Sender*/, TTreeNode* Node, bool& /*AllowCollapse*/) {
  {
    const TTreeUpdateGuard hold(*this);
    CollapseReset(Node);
  }
  DirChanged();
}

void TDirTree::Change(TTreeNode* node) {
  TCustomTreeView::Change(node);
  // Not for every node a walk passes: its closing report watches the one reached.
  if (notify_changes_) WatchSelected();
  if (notify_changes_) DirChanged();
}

void TDirTree::DirChanged() {
  TTreeNode* const node = Selected();
  if (node == nullptr || !HandleAllocated()) return;
  notify_changes_ = true;
  WatchSelected();
  // Copies: a handler may remove the node that a path came from.
  const std::string path = DirPathOf(node);
  directory_ = path;
  if (OnDirChange) OnDirChange(this, path);
  if (OnDirChangeLink) {
    // Taken anew: the first handler may have moved the selection (or cleared it).
    TTreeNode* const now = Selected();
    if (now == nullptr) return;
    const std::string now_path = DirPathOf(now);
    OnDirChangeLink(this, now_path);
  }
}

void TDirTree::SetOpenDrive(bool value) {
  if (value == open_drive_) return;
  open_drive_ = value;
  if (open_drive_ && open_directory_) SetOpenDirectory(false);
}

void TDirTree::SetOpenDirectory(bool value) {
  if (value == open_directory_) return;
  open_directory_ = value;
  if (open_directory_ && open_drive_) SetOpenDrive(false);
}

void TDirTree::SetSort(bool value) {
  if (value != sort_) sort_ = value;
}

void TDirTree::SetAttributes(TAttributeSet value) {
  attributes_ = value;
  search_attr_ = SearchAttrFor(attributes_);
}

}  // namespace dv
