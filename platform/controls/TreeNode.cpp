// One node of the tree view: its own fields, its place among its siblings and
// the walks through the tree. State changes go through the control.
#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/controls/TreeView.h"

namespace dv {

// Holds one node's own fields and works out its place among siblings and ancestors. The field
// setters store a new value and report it to the window through Changed, while expansion and
// selection are handed to the control and removal to the node collection. Steps between siblings
// rest on Index, which renumbers the parent's children lazily, and GetNext chains such steps into
// a document-order walk. A hidden root sits above the top level, and Parent conceals it.
TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent, std::string text)
    : owner_(owner), parent_(parent), text_(std::move(text)) {}

TTreeNode::~TTreeNode() = default;

// A removed node stays silent: the window no longer mirrors it, though a deletion handler may
// still set its fields.
void TTreeNode::Changed() {
  if (!removed_) owner_->Owner().Notify(WindowChange::ItemChanged, this, -1, 0);
}

void TTreeNode::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed();
}

void TTreeNode::SetImageIndex(int value) {
  if (value == image_index_) return;
  image_index_ = value;
  Changed();
}

void TTreeNode::SetSelectedIndex(int value) {
  if (value == selected_index_) return;
  selected_index_ = value;
  Changed();
}

void TTreeNode::SetHasChildren(bool value) {
  if (value == has_children_) return;
  has_children_ = value;
  Changed();
}

// The hidden root alone has no parent_, so a parent without a parent of its own is that root and
// is reported as null.
TTreeNode* TTreeNode::Parent() const {
  return parent_ == nullptr || parent_->parent_ == nullptr ? nullptr : parent_;
}

TCustomTreeView* TTreeNode::TreeView() const { return &owner_->Owner(); }

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw ETreeViewError("Invalid index");
  return children_[static_cast<std::size_t>(index)].get();
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

// If A holds A1 and is followed by B, A leads to A1; A1 has no next sibling, so the climb reaches
// A and returns B.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  // The hidden root has no parent, which ends the climb.
  for (const TTreeNode* n = this; n->parent_ != nullptr; n = n->parent_)
    if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
  return nullptr;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  if (parent_ == nullptr) return nullptr;
  // Index() rather than index_, which may be stale after a removal.
  const auto next = static_cast<std::size_t>(Index()) + 1;
  return next < parent_->children_.size() ? parent_->children_[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  if (parent_ == nullptr) return nullptr;
  const int index = Index();
  return index > 0 ? parent_->children_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

int TTreeNode::Level() const {
  int level = -1;  // the hidden root sits above the top level
  // A top-level node counts only the root, giving 0; its child gives 1.
  for (const TTreeNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

int TTreeNode::Index() const {
  if (parent_ == nullptr) return 0;
  // Siblings below numbered_ hold their true index; the rest are numbered
  // again in one pass, so a run of queries after a removal stays linear.
  if (index_ >= parent_->numbered_) {
    auto& siblings = parent_->children_;
    // After child 1 of 4 is removed, numbered_ is 1; the old child 2 still holds 2, so this pass
    // starts at 1 and renumbers it to 1.
    for (std::size_t i = static_cast<std::size_t>(parent_->numbered_); i < siblings.size(); ++i)
      siblings[i]->index_ = static_cast<int>(i);
    parent_->numbered_ = static_cast<int>(siblings.size());
  }
  return index_;
}

bool TTreeNode::HasAsParent(const TTreeNode* ancestor) const {
  if (ancestor == nullptr) return false;
  for (const TTreeNode* p = parent_; p != nullptr; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void TTreeNode::SetExpanded(bool value) {
  if (value)
    Expand(false);
  else
    Collapse(false);
}

bool TTreeNode::Selected() const { return owner_->Owner().Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  TCustomTreeView& tree = owner_->Owner();
  // Clearing acts only when this node is the selected one, so another node's selection survives.
  if (value)
    tree.SetSelected(this);
  else if (Selected())
    tree.SetSelected(nullptr);
}

void TTreeNode::Expand(bool recursive) {
  TCustomTreeView& tree = owner_->Owner();
  if (recursive)
    tree.ExpandAll(this);
  else
    tree.ExpandNode(this);
}

void TTreeNode::Collapse(bool recursive) {
  TCustomTreeView& tree = owner_->Owner();
  if (recursive)
    tree.CollapseAll(this);
  else
    tree.CollapseNode(this);
}

void TTreeNode::MakeVisible() { owner_->Owner().MakeNodeVisible(this); }

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
  if (!removed_) owner_->RemoveChildren(this, 0, Count(), nullptr, false);
}

}  // namespace dv
