// The tree view's node collection: adding, removing, the document-order index
// and the update count.
#include <algorithm>
#include <iterator>

#include "platform/base/Exceptions.h"
#include "platform/controls/TreeView.h"

namespace dv {

// Owns the tree through a hidden root and carries out each insertion and removal for the control.
// Additions meet in Append and removals in RemoveChildren; both update the links, the count and
// the sibling numbering before they notify the window. Each also drops the cursor that Item uses
// to resume its document-order walk. The update count turns nested holds into a single pair of
// notices.
TTreeNodes::TTreeNodes(TCustomTreeView& owner)
    : owner_(owner), root_(new TTreeNode(this, nullptr, std::string())) {}

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const { return owner_.HandleAllocated() ? count_ : 0; }

TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0 || index >= Count()) throw ETreeViewError("Invalid index");
  TTreeNode* node = root_->GetFirstChild();
  int at = 0;
  // The walk only goes forward, so the cursor helps when it is at or before index. From a cursor
  // at 5, Item(7) takes two steps, while Item(3) restarts at the first node.
  if (cursor_index_ >= 0 && cursor_index_ <= index) {
    node = cursor_node_;
    at = cursor_index_;
  }
  for (; at < index; ++at) node = node->GetNext();
  cursor_index_ = index;
  cursor_node_ = node;
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return root_->GetFirstChild(); }

int TTreeNodes::TopLevelCount() const { return root_->Count(); }

TTreeNode* TTreeNodes::TopLevelItem(int index) const { return root_->Item(index); }

TTreeNode* TTreeNodes::RootOf(TTreeNode* node) const {
  return node != nullptr ? node : root_.get();
}

void TTreeNodes::CheckOwn(const TTreeNode* node) const {
  if (node != nullptr && node->owner_ != this)
    throw EInvalidOperation("The node belongs to another tree view");
}

// Adding, removing or sorting shifts document positions, and cursor_node_ may be about to be
// destroyed, so the next Item starts afresh.
void TTreeNodes::StructureChanged() const {
  cursor_index_ = -1;
  cursor_node_ = nullptr;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::string text) {
  return Append(parent, std::move(text), nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, std::string text,
                                      std::unique_ptr<TObject> data) {
  return Append(parent, std::move(text), std::move(data));
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, std::string text) {
  CheckOwn(sibling);
  // Parent() is null for a top-level sibling, which Append takes as the top level.
  return Append(sibling != nullptr ? sibling->Parent() : nullptr, std::move(text), nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, std::string text,
                                 std::unique_ptr<TObject> data) {
  CheckOwn(sibling);
  return Append(sibling != nullptr ? sibling->Parent() : nullptr, std::move(text), std::move(data));
}

TTreeNode* TTreeNodes::Append(TTreeNode* parent, std::string text, std::unique_ptr<TObject> data) {
  CheckOwn(parent);
  if (parent != nullptr && parent->removed_)
    throw EInvalidOperation("The node is being removed from the tree view");
  // The window mirrors the nodes, so it must exist before the first one.
  owner_.HandleNeeded();
  TTreeNode* const at = RootOf(parent);
  auto& siblings = at->children_;
  siblings.push_back(std::unique_ptr<TTreeNode>(new TTreeNode(this, at, std::move(text))));
  TTreeNode* const node = siblings.back().get();
  node->data_ = std::move(data);
  node->index_ = static_cast<int>(siblings.size()) - 1;
  // Extends the numbered range only when all earlier siblings are in it: 3 of 3 becomes 4, but 1
  // of 3 stays 1 and Index renumbers later.
  if (at->numbered_ == node->index_) at->numbered_ = node->index_ + 1;
  ++count_;
  StructureChanged();
  owner_.Notify(WindowChange::ItemsInserted, node, node->index_, 1);
  // Only the first child to set the mark causes this extra ItemChanged notice, after the insertion
  // has been reported.
  if (parent != nullptr && !parent->has_children_) {
    parent->has_children_ = true;
    parent->Changed();
  }
  return node;
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (node == nullptr) return;
  CheckOwn(node);
  if (node->removed_ || node->parent_ == nullptr) return;
  RemoveChildren(node->parent_, node->Index(), 1, nullptr, false);
}

void TTreeNodes::Clear() { RemoveChildren(root_.get(), 0, root_->Count(), nullptr, true); }

namespace {
// Marks a subtree as leaving the tree and lists it in document order.
void CollectRemoved(TTreeNode* node, std::vector<TTreeNode*>& out) {
  // Listing a node before its children gives document order.
  out.push_back(node);
  for (int i = 0; i < node->Count(); ++i) CollectRemoved(node->Item(i), out);
}
}  // namespace

void TTreeNodes::RemoveChildren(TTreeNode* parent, int first, int count, TTreeNode* new_selection,
                                bool reset) {
  if (count <= 0) return;
  auto& siblings = parent->children_;
  const auto begin = siblings.begin() + first;
  const auto end = begin + count;
  // The nodes leave the tree first, so that the handlers below see a
  // consistent tree whatever they do with it; they die at the end of scope.
  std::vector<std::unique_ptr<TTreeNode>> gone(std::make_move_iterator(begin),
                                               std::make_move_iterator(end));
  siblings.erase(begin, end);
  // Children before first keep their index; those after the gap have moved down and must be
  // renumbered.
  parent->numbered_ = std::min(parent->numbered_, first);

  std::vector<TTreeNode*> removed;  // document order
  for (auto& top : gone) CollectRemoved(top.get(), removed);
  // The subtrees are still owned through gone, so these pointers hold until gone.clear(). The mark
  // makes requests on these nodes from handlers do nothing or raise.
  for (TTreeNode* n : removed) n->removed_ = true;
  count_ -= static_cast<int>(removed.size());
  StructureChanged();

  const bool selection_moved = owner_.selected_ != nullptr && owner_.selected_->removed_;
  // Replaced before the first notice, so that neither the window nor a handler finds a removed
  // node selected.
  if (selection_moved) owner_.selected_ = new_selection;

  if (reset)
    owner_.Notify(WindowChange::ItemsReset, nullptr);
  else
    owner_.Notify(WindowChange::ItemsRemoved, parent, first, count);
  if (selection_moved) owner_.Notify(WindowChange::SelectionChanged, new_selection);

  for (TTreeNode* n : removed) owner_.DoDeletion(n);
  // The nodes are destroyed before Change, so an OnChange handler runs once the removal is
  // complete.
  gone.clear();
  if (selection_moved) owner_.Change(new_selection);
}

void TTreeNodes::BeginUpdate() {
  // Only the step from 0 to 1 is reported: two nested holds send one UpdatesHeld and, after both
  // ends, one UpdatesReleased.
  if (update_count_++ == 0) owner_.Notify(WindowChange::UpdatesHeld, nullptr);
}

void TTreeNodes::EndUpdate() {
  // Below zero, the next BeginUpdate would start from -1 and send no UpdatesHeld.
  if (update_count_ == 0) return;
  if (--update_count_ == 0) owner_.Notify(WindowChange::UpdatesReleased, nullptr);
}

// The guard keeps a reference to the control's own collection, so the control must outlive it.
TTreeUpdateGuard::TTreeUpdateGuard(TCustomTreeView& tree) : nodes_(tree.Items()) {
  nodes_.BeginUpdate();
}

}  // namespace dv
