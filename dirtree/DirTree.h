#pragma once
// The directory tree: the computer's drives at the top level, folders below,
// each folder read when its node is expanded and discarded when it is
// collapsed. It keeps a current folder (Directory) and reports every change
// of the selected folder, first to OnDirChange, then to OnDirChangeLink.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dirtree/Attributes.h"
#include "platform/base/Event.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/TreeView.h"

namespace dv {

class FolderWatch;
class TImageList;

// The folder path of a node of a TDirTree (ending in "\"); empty for none.
std::string DirPathOf(const TTreeNode* node);

// Raised when Directory is given a text that names no existing folder.
class ENoValidDir : public Exception {
 public:
  ENoValidDir() : Exception("Directory not valid !!!") {}
  using Exception::Exception;
};

class TDirTree : public TCustomTreeView {
 public:
  explicit TDirTree(TComponent* AOwner);
  ~TDirTree() override;

  // Builds the drive level once the form has set the properties (not while designing).
  void Loaded() override;

  // --- Published properties ---
  const std::string& Directory() const { return directory_; }
  // Makes an existing folder the process's current folder and, once the tree
  // holds nodes, walks to it; ENoValidDir for anything else.
  void SetDirectory(const std::string& value);
  bool OpenDrive() const { return open_drive_; }
  void SetOpenDrive(bool value);
  bool OpenDirectory() const { return open_directory_; }
  void SetOpenDirectory(bool value);
  TAttributeSet Attributes() const { return attributes_; }
  void SetAttributes(TAttributeSet value);
  bool Sort() const { return sort_; }
  void SetSort(bool value);
  // On: each expanded node's folder is watched through the platform's folder
  // watcher, and sub-folders made or removed there appear or go in place
  // (see Refresh). Off by default.
  bool WatchChanges() const { return watch_changes_; }
  void SetWatchChanges(bool value);

  // Reads every expanded node's folder again in place, top down: nothing is
  // collapsed, expand marks follow what is found, and a selection whose
  // folder went moves to the nearest ancestor that remains (which is
  // reported, so a linked list follows).
  void Refresh();
  // Brings the drive level up to the drives there are now: a drive that went
  // loses its node (a selection on it moves to the current folder's drive,
  // or the first, and is reported), one that came gets a node in its place.
  // Refresh starts with it; while WatchChanges is on, the platform's watch of
  // the drives runs it as they change.
  void RefreshDrives();
  // The tree's own answer to a key (F5 re-reads); true when used. Runs only
  // for a key that no handler swallowed.
  bool NavigationKey(std::uint16_t key);

  // Walks the tree from the first drive to the folder path (drive-letter
  // based, with or without the final "\"), expanding the folders on the way,
  // and selects, shows and reports it; with expand, also expands it one
  // level. Returns the node reached, or null when the target is not in the
  // tree (see the .cpp for what is selected then). An empty tree raises the
  // control's ETreeViewError "Invalid index".
  TTreeNode* LocatePath(const std::string& path, bool expand);

  // The attribute mask of the folder scans (derived from Attributes).
  std::int32_t SearchAttr() const { return search_attr_; }
  // False only while LocatePath walks.
  bool NotifyChanges() const { return notify_changes_; }

 protected:
  // The before-expand handler: reads the node's sub-folders.
  virtual void NodeExpanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
  // The before-collapse handler: discards the subtree, then reports.
  virtual void NodeCollapsing(TObject* Sender, TTreeNode* Node, bool& AllowCollapse);
  // (Re)builds the drive level and applies the start position.
  virtual void BuildDrives();

  // Appends a node for path: as the last child of parent when as_child,
  // otherwise as the last node of parent's own level (the top level for null).
  TTreeNode* AddDirNode(TTreeNode* parent, bool as_child, bool has_children,
                        const std::string& path);
  // Fills node with its sub-folders, each probed for an expand mark.
  void ReadSubDirs(TTreeNode* node);
  // Sets node's expand mark when its folder has a qualifying sub-folder, or
  // gives no answer in time (its expansion tells then).
  void CheckSubDirs(TTreeNode* node);
  // Reads node's sub-folders again in place, for a folder that changed after
  // it was read: a sub-folder that is gone loses its node, a new one gets a
  // node in its sorted place, and the nodes that stay keep their own children
  // and expansion. The expand mark follows what was found.
  void RefreshSubDirs(TTreeNode* node);
  // CheckSubDirs for many nodes at once.
  void MarkSubDirs(const std::vector<TTreeNode*>& nodes);
  // Takes the selected node's path as Directory and fires the notifications;
  // a descendant may tell others after them.
  virtual void DirChanged();

  void Change(TTreeNode* node) override;
  void DoExpanded(TTreeNode* node) override;
  void DoCollapsed(TTreeNode* node) override;
  void DoDeletion(TTreeNode* node) override;
  // The tree's own keys (NavigationKey), after any OnKeyDown handler.
  void ControlKeyDown(std::uint16_t& Key, TShiftState Shift) override;

 private:
  // Re-reads one node's folder in place and keeps a selection inside it.
  void FolderChanged(TTreeNode* node);
  void WatchNode(TTreeNode* node);
  // The selected node, when collapsed, is watched too, so that its expand
  // mark follows a sub-folder made or removed in the folder being looked at.
  void WatchSelected();
  bool watch_changes_ = false;
  const TTreeNode* selected_watched_ = nullptr;
  std::unique_ptr<FolderWatch> selected_watch_;
  // Nodes whose mark stands for a folder that gave no answer to its probe:
  // a walk that ends there does not wait for it again; a person's
  // expansion tells.
  std::unordered_set<const TTreeNode*> unanswered_;
  std::unique_ptr<FolderWatch> drives_watch_;
  // The watches of the expanded nodes' folders (none where one could not be set).
  std::unordered_map<const TTreeNode*, std::unique_ptr<FolderWatch>> watches_;

  // The initial values; the constructor does not set them again.
  bool notify_changes_ = true;
  std::int32_t search_attr_ = SearchAttrFor(TAttributeSet{});
  std::string directory_;
  bool open_drive_ = false;
  bool open_directory_ = false;
  bool sort_ = true;
  TAttributeSet attributes_{};

 public:
  TDirChangeEvent OnDirChange;
  // The slot a linked file list writes; not published.
  TDirChangeEvent OnDirChangeLink;

 private:
  TImageList* images_ = nullptr;  // owned as a component of this tree
};

}  // namespace dv
