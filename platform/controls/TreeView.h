#pragma once
// The tree view control: nodes with a text, two image indexes, a has-children
// mark and owned data, a selection, expansion with before-events that may
// refuse (and may fill a node lazily), a child sort by text and a collapse
// that discards the subtree. The control keeps all state itself and tells its
// window (the front end's mirror) what changed, so it runs headless.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/controls/Controls.h"

namespace dv {

class TImageList;
class TTreeNode;
class TTreeNodes;
class TCustomTreeView;

// Event shapes. Sender is the control; Node the node concerned (null where a
// selection goes to none). The before-events may clear their flag to refuse.
using TTVChangedEvent = Event<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = Event<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = Event<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

// One node. Made only by TTreeNodes (AddChild / Add), owned by its parent (or
// by the tree for the top level), destroyed with its data when removed.
// Pointers to a node stay valid until it is removed.
class TTreeNode : public TObject {
 public:
  ~TTreeNode() override;

  // --- What is shown ---
  const std::string& Text() const { return text_; }
  void SetText(std::string value);
  // Index into the control's image list; -1 for none.
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int value);
  // Image shown while the node is selected; -1 for none.
  int SelectedIndex() const { return selected_index_; }
  void SetSelectedIndex(int value);
  // The has-children mark: the control shows an expand button (and a person
  // may expand the node, firing the before-expand handler) before any child
  // exists. Adding a child sets it; removing children leaves it as it is, so
  // that a lazily filled node can be filled again.
  bool HasChildren() const { return has_children_; }
  void SetHasChildren(bool value);

  // --- Data, owned by the node and released when the node is removed ---
  TObject* Data() const { return data_.get(); }
  template <class T>
  T* DataAs() const {
    return dynamic_cast<T*>(data_.get());
  }
  // Replaces (and releases) any previous data.
  void SetData(std::unique_ptr<TObject> value) { data_ = std::move(value); }

  // --- Position ---
  // The parent node; null at the top level.
  TTreeNode* Parent() const;
  TTreeNodes* Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;
  // Direct children, in order.
  int Count() const { return static_cast<int>(children_.size()); }
  // The i-th direct child; ETreeViewError "Invalid index" when out of range.
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  // The next node in document order: the first child if any, else the next
  // sibling, else the next sibling of the nearest ancestor that has one; null
  // at the end. Collapsed nodes are walked into too (all nodes count).
  TTreeNode* GetNext() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // 0 at the top level.
  int Level() const;
  // Position among its siblings; constant time once the siblings are numbered
  // (numbering is fixed up lazily after a removal and at once by a sort).
  int Index() const;
  // True when ancestor is a strict ancestor of this node.
  bool HasAsParent(const TTreeNode* ancestor) const;

  // --- State ---
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool value);
  // Whether the node has been expanded since it was made or last reset by
  // CollapseReset.
  bool ExpandedOnce() const { return expanded_once_; }
  bool Selected() const;
  // true selects the node, false clears the selection when it is this node;
  // both ask OnChanging first.
  void SetSelected(bool value);

  // Expands a collapsed node that has children or the has-children mark: the
  // before-expand handler (OnExpanding) runs first and may add the children
  // or refuse; then the node is expanded and OnExpanded fires. With recursive,
  // then expands every descendant the same way (children added by the
  // handlers included). An expanded node is left alone (no events).
  void Expand(bool recursive = false);
  // Collapses an expanded node: OnCollapsing runs first and may refuse; then
  // the node is collapsed and OnCollapsed fires. Children are kept (use
  // TCustomTreeView::CollapseReset to discard them). A selection inside the
  // collapsed subtree moves to this node (OnChange fires, OnChanging is not
  // asked). With recursive, collapses the descendants too.
  void Collapse(bool recursive = false);
  // Expands every collapsed ancestor (through the before-events) and scrolls
  // the window to the node.
  void MakeVisible();

  // Removes this node with its subtree and data (the node is destroyed).
  void Delete();
  // Removes all children with their subtrees and data; keeps the mark.
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  TTreeNode(TTreeNodes* owner, TTreeNode* parent, std::string text);
  void Changed();

  TTreeNodes* owner_;
  TTreeNode* parent_;  // the tree's hidden root for the top level; null for the root
  std::string text_;
  int image_index_ = -1;
  int selected_index_ = -1;
  bool has_children_ = false;
  bool expanded_ = false;
  bool expanded_once_ = false;
  bool removed_ = false;   // detached from the tree, about to be destroyed
  mutable int index_ = 0;  // position among the siblings, valid below numbered_
  std::unique_ptr<TObject> data_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  mutable int numbered_ = 0;  // children [0, numbered_) know their index_
};

// The control's nodes (TCustomTreeView::Items()).
class TTreeNodes {
 public:
  explicit TTreeNodes(TCustomTreeView& owner);
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TCustomTreeView& Owner() const { return owner_; }

  // The number of nodes at all levels. Zero while the control has no window:
  // the count is the window's, and adding a node creates the window.
  int Count() const;
  // The node at index in document order (see TTreeNode::GetNext);
  // ETreeViewError "Invalid index" unless 0 <= index < Count(). Walking the
  // indexes in order costs constant time per step.
  TTreeNode* Item(int index) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  // The first top-level node; null when there is none.
  TTreeNode* GetFirstNode() const;
  // The top level as a list (for front ends); these do not depend on the window.
  int TopLevelCount() const;
  TTreeNode* TopLevelItem(int index) const;

  // Appends a node as the last child of parent (at the top level when parent
  // is null) and returns it; the parent gets the has-children mark. Creates
  // the control's window first when it has none.
  TTreeNode* AddChild(TTreeNode* parent, std::string text);
  TTreeNode* AddChildObject(TTreeNode* parent, std::string text, std::unique_ptr<TObject> data);
  // Appends a node as the last node of sibling's own level (the top level
  // when sibling is null) and returns it.
  TTreeNode* Add(TTreeNode* sibling, std::string text);
  TTreeNode* AddObject(TTreeNode* sibling, std::string text, std::unique_ptr<TObject> data);

  // Removes node with its subtree and data. The nodes leave the tree first;
  // the window hears ItemsRemoved (and SelectionChanged when the selection
  // was inside); OnDeletion fires for each node removed, in document order,
  // while it still exists; then the nodes are destroyed. A selection inside
  // the subtree goes to none and Change runs last, so OnChange fires with a
  // null node (OnChanging is not asked: the change cannot be refused).
  // Handlers may change the tree; nodes being removed ignore requests, and
  // adding a child to one raises EInvalidOperation.
  void Delete(TTreeNode* node);
  // Removes all nodes with their data, as Delete does (the window hears
  // ItemsReset instead of ItemsRemoved).
  void Clear();

  // Holds repaints while the count is above zero; counted, so they nest.
  // The window hears UpdatesHeld at the first BeginUpdate and
  // UpdatesReleased at the last EndUpdate. An EndUpdate without a
  // BeginUpdate does nothing.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* Append(TTreeNode* parent, std::string text, std::unique_ptr<TObject> data);
  TTreeNode* RootOf(TTreeNode* node) const;  // node, or the hidden root for null
  void CheckOwn(const TTreeNode* node) const;
  // Takes the children [first, first + count) of parent out of the tree and
  // destroys them after the notices and events; the selection, when inside,
  // goes to new_selection.
  void RemoveChildren(TTreeNode* parent, int first, int count, TTreeNode* new_selection,
                      bool reset);
  void StructureChanged() const;

  TCustomTreeView& owner_;
  std::unique_ptr<TTreeNode> root_;  // hidden; its children are the top level
  int count_ = 0;
  int update_count_ = 0;
  // Document-order cursor that makes walking Item(0), Item(1), ... cheap.
  mutable int cursor_index_ = -1;
  mutable TTreeNode* cursor_node_ = nullptr;
};

// Holds a TTreeNodes update for its lifetime (BeginUpdate ... EndUpdate).
class TTreeUpdateGuard {
 public:
  explicit TTreeUpdateGuard(TTreeNodes& nodes) : nodes_(nodes) { nodes_.BeginUpdate(); }
  explicit TTreeUpdateGuard(TCustomTreeView& tree);
  ~TTreeUpdateGuard() { nodes_.EndUpdate(); }
  TTreeUpdateGuard(const TTreeUpdateGuard&) = delete;
  TTreeUpdateGuard& operator=(const TTreeUpdateGuard&) = delete;

 private:
  TTreeNodes& nodes_;
};

// The control. Every expansion, collapse and selection change, whether the
// program or a person asks for it, runs the same before-event and hook, so a
// handler of OnExpanding can fill a node the moment it opens. Expanding a
// collapsed node asks OnExpanding every time (not only the first time).
class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  // Removes the nodes with their data, without events.
  ~TCustomTreeView() override;

  TTreeNodes& Items() { return items_; }
  const TTreeNodes& Items() const { return items_; }

  // --- Selection ---
  TTreeNode* Selected() const { return selected_; }
  // The node shown at a point of the client area, or null (also without a window).
  TTreeNode* GetNodeAt(int X, int Y) const;
  // Asks OnChanging (a refusal keeps the old selection), then selects node
  // (null for none) and runs Change. Selecting the selected node does
  // nothing. Does not expand the ancestors (MakeVisible does).
  void SetSelected(TTreeNode* node);

  // --- Expansion ---
  // Collapse and reset: collapses node and removes all its descendants with
  // their data, keeps its has-children mark and forgets that it was expanded,
  // so that its next expansion fires the before-expand handler to fill it
  // again. Fires no expand or collapse events of its own, so it may run
  // inside the OnCollapsing handler of the same node: the collapse in
  // progress then completes (OnCollapsed fires). OnDeletion fires for each
  // node removed. A selection inside the subtree moves to node, as the
  // collapse hides it: Change runs after the deletions (OnChange fires;
  // OnChanging is not asked, the move cannot be refused).
  void CollapseReset(TTreeNode* node);
  // Sorts node's direct children (the top level for null) by text with the
  // case-insensitive locale comparison (CompareText), keeping the existing
  // order of equal texts. Not recursive; fires no events.
  void SortChildren(TTreeNode* node);

  // --- Settings ---
  // While read-only, node texts cannot be edited in place.
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // While on, the selection is not shown while the control has no focus;
  // off, it shows as the platform shows an inactive selection.
  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool value);
  // Lines join the nodes; the top level has lines and buttons of its own
  // (ShowRoot).
  bool ShowLines() const { return show_lines_; }
  void SetShowLines(bool value);
  bool ShowRoot() const { return show_root_; }
  void SetShowRoot(bool value);
  // The image list the node image indexes refer to; not owned: whoever sets
  // it keeps it alive while the control uses it.
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* value);

  void BeginUpdate() { items_.BeginUpdate(); }
  void EndUpdate() { items_.EndUpdate(); }

  // --- What a person does: the front end calls these. Each goes through the
  // same before-events as the program's calls and tells whether the node
  // ends in the state asked (false when a handler refused).
  bool UserSelect(TTreeNode* node);
  bool UserExpand(TTreeNode* node);
  bool UserCollapse(TTreeNode* node);
  // Asks to start editing node's text in place: refused while read-only,
  // otherwise OnEditing decides.
  bool UserBeginEdit(TTreeNode* node);
  // Ends an in-place edit with text: refused while read-only; otherwise
  // OnEdited may change text, which then becomes the node's text.
  bool UserEndEdit(TTreeNode* node, std::string text);

  // --- Events ---
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVExpandedEvent OnDeletion;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;

 protected:
  // The hooks behind the events; derived controls extend them.
  // Asks OnChanging whether the selection may move to node.
  virtual bool CanChange(TTreeNode* node);
  // The selection changed to node (null for none): fires OnChange.
  virtual void Change(TTreeNode* node);
  // Fires OnExpanding; the result allows the expansion.
  virtual bool CanExpand(TTreeNode* node);
  // Fires OnExpanded.
  virtual void DoExpanded(TTreeNode* node);
  // Fires OnCollapsing; the result allows the collapse.
  virtual bool CanCollapse(TTreeNode* node);
  // Fires OnCollapsed.
  virtual void DoCollapsed(TTreeNode* node);
  // A node is being removed: fires OnDeletion.
  virtual void DoDeletion(TTreeNode* node);
  // Fires OnEditing; the result allows the edit.
  virtual bool CanEdit(TTreeNode* node);

  // Holds the repaints of a window made during an update.
  void CreateWnd() override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void Notify(WindowChange change, const TTreeNode* item, int index = -1, int count = 0);
  // The public face of the hidden root: null for it.
  const TTreeNode* Face(const TTreeNode* node) const;
  bool ExpandNode(TTreeNode* node);
  bool CollapseNode(TTreeNode* node);
  void ExpandAll(TTreeNode* node);
  void CollapseAll(TTreeNode* node);
  void MakeNodeVisible(TTreeNode* node);
  // Moves a selection hidden by node's collapse to node.
  void SelectionToCollapsed(TTreeNode* node);
  void SelectionMoved(TTreeNode* node);

  TTreeNodes items_;
  TTreeNode* selected_ = nullptr;
  TImageList* images_ = nullptr;
  bool read_only_ = false;
  bool hide_selection_ = true;
  bool show_lines_ = true;
  bool show_root_ = true;
};

}  // namespace dv
