// The tree view control: selection, expansion with its before-events, the
// collapse that discards a subtree, the child sort and the settings.
#include "platform/controls/TreeView.h"

#include <algorithm>
#include <numeric>

#include "platform/base/Exceptions.h"
#include "platform/text/Locale.h"

namespace dv {

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner), items_(*this) {
  // Its own background, the window colour, not its parent's (ParentColor off).
  SetColor(clWindow);
}

// The nodes die with items_, silently: no handler runs on a control that is
// going away.
TCustomTreeView::~TCustomTreeView() { selected_ = nullptr; }

const TTreeNode* TCustomTreeView::Face(const TTreeNode* node) const {
  return node == items_.root_.get() ? nullptr : node;
}

void TCustomTreeView::Notify(WindowChange change, const TTreeNode* item, int index, int count) {
  NotifyWindow({change, Face(item), index, count});
}

void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  // A window made inside BeginUpdate ... EndUpdate must hear the hold too,
  // or it would see a release without one.
  if (items_.UpdateCount() > 0) Notify(WindowChange::UpdatesHeld, nullptr);
}

// --- Selection ---

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
  if (Window() == nullptr) return nullptr;
  // The window hands back one of this tree's own nodes.
  return const_cast<TTreeNode*>(static_cast<const TTreeNode*>(Window()->ItemAt({X, Y})));
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  items_.CheckOwn(node);
  if (node != nullptr && node->removed_) return;
  const auto alive = node != nullptr ? node->LifetimeToken() : std::weak_ptr<void>();
  if (!CanChange(node)) return;
  if (node != nullptr && (alive.expired() || node->removed_)) return;
  if (node == selected_) return;  // the handler selected it itself
  selected_ = node;
  SelectionMoved(node);
}

void TCustomTreeView::SelectionMoved(TTreeNode* node) {
  Notify(WindowChange::SelectionChanged, node);
  Change(node);
}

void TCustomTreeView::SelectionToCollapsed(TTreeNode* node) {
  if (selected_ == nullptr || !selected_->HasAsParent(node)) return;
  selected_ = node;
  SelectionMoved(node);
}

bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

// --- Expansion ---

bool TCustomTreeView::ExpandNode(TTreeNode* node) {
  if (node == nullptr || node->removed_ || node->parent_ == nullptr) return false;
  items_.CheckOwn(node);
  if (node->expanded_) return true;
  if (!node->has_children_ && node->children_.empty()) return false;
  const auto alive = node->LifetimeToken();
  // The handler runs before the children are shown and may add them.
  if (!CanExpand(node)) return false;
  if (alive.expired() || node->removed_) return false;
  if (node->expanded_) return true;  // the handler expanded it itself
  node->expanded_ = true;
  node->expanded_once_ = true;
  Notify(WindowChange::Expanded, node);
  DoExpanded(node);
  return !alive.expired() && node->expanded_;
}

bool TCustomTreeView::CollapseNode(TTreeNode* node) {
  if (node == nullptr || node->removed_ || node->parent_ == nullptr) return false;
  items_.CheckOwn(node);
  if (!node->expanded_) return true;
  const auto alive = node->LifetimeToken();
  if (!CanCollapse(node)) return false;
  if (alive.expired() || node->removed_) return false;
  // A CollapseReset inside the handler has already collapsed the node; the
  // collapse in progress still completes.
  if (node->expanded_) {
    node->expanded_ = false;
    Notify(WindowChange::Collapsed, node);
    SelectionToCollapsed(node);
    if (alive.expired() || node->removed_) return false;
  }
  DoCollapsed(node);
  return !alive.expired() && !node->expanded_;
}

void TCustomTreeView::ExpandAll(TTreeNode* node) {
  const auto alive = node->LifetimeToken();
  ExpandNode(node);
  // Handlers may add or remove nodes on the way: re-check at every step.
  for (int i = 0; !alive.expired() && i < node->Count(); ++i) ExpandAll(node->Item(i));
}

void TCustomTreeView::CollapseAll(TTreeNode* node) {
  const auto alive = node->LifetimeToken();
  CollapseNode(node);
  for (int i = 0; !alive.expired() && i < node->Count(); ++i) CollapseAll(node->Item(i));
}

void TCustomTreeView::MakeNodeVisible(TTreeNode* node) {
  if (node == nullptr || node->removed_) return;
  items_.CheckOwn(node);
  const auto alive = node->LifetimeToken();
  std::vector<TTreeNode*> ancestors;
  for (TTreeNode* p = node->Parent(); p != nullptr; p = p->Parent()) ancestors.push_back(p);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    if (!ExpandNode(*it) || alive.expired() || node->removed_) return;
  }
  Notify(WindowChange::ScrolledTo, node);
}

void TCustomTreeView::CollapseReset(TTreeNode* node) {
  if (node == nullptr || node->removed_) return;
  items_.CheckOwn(node);
  const bool was_expanded = node->expanded_;
  node->expanded_ = false;
  node->expanded_once_ = false;
  if (was_expanded) Notify(WindowChange::Collapsed, node);
  // The mark stays: the node keeps its button and is filled again next time.
  items_.RemoveChildren(node, 0, node->Count(), node, false);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

void TCustomTreeView::DoExpanded(TTreeNode* node) {
  if (OnExpanded) OnExpanded(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::DoCollapsed(TTreeNode* node) {
  if (OnCollapsed) OnCollapsed(this, node);
}

void TCustomTreeView::DoDeletion(TTreeNode* node) {
  if (OnDeletion) OnDeletion(this, node);
}

// --- Sorting ---

void TCustomTreeView::SortChildren(TTreeNode* node) {
  items_.CheckOwn(node);
  if (node != nullptr && node->removed_) return;
  TTreeNode* const parent = items_.RootOf(node);
  auto& children = parent->children_;
  // One collation key per child instead of a locale comparison per step:
  // the keys order exactly as CompareText does.
  std::vector<std::string> keys;
  keys.reserve(children.size());
  for (const auto& child : children) keys.push_back(SortKeyNoCase(child->text_));
  std::vector<std::size_t> order(children.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::unique_ptr<TTreeNode>> sorted;
  sorted.reserve(children.size());
  for (std::size_t i : order) {
    sorted.push_back(std::move(children[i]));
    sorted.back()->index_ = static_cast<int>(sorted.size()) - 1;
  }
  children = std::move(sorted);
  parent->numbered_ = static_cast<int>(children.size());
  items_.StructureChanged();
  Notify(WindowChange::ItemsSorted, parent);
}

// --- Settings ---

void TCustomTreeView::SetHideSelection(bool value) {
  if (value == hide_selection_) return;
  hide_selection_ = value;
  Notify(WindowChange::PropertyChanged, nullptr);
}

void TCustomTreeView::SetReadOnly(bool value) {
  if (value == read_only_) return;
  read_only_ = value;
  Notify(WindowChange::PropertyChanged, nullptr);
}

void TCustomTreeView::SetImages(TImageList* value) {
  if (value == images_) return;
  images_ = value;
  Notify(WindowChange::PropertyChanged, nullptr);
}

// --- What a person does ---

bool TCustomTreeView::UserSelect(TTreeNode* node) {
  SetSelected(node);
  return selected_ == node;
}

bool TCustomTreeView::UserExpand(TTreeNode* node) { return ExpandNode(node); }

bool TCustomTreeView::UserCollapse(TTreeNode* node) { return CollapseNode(node); }

bool TCustomTreeView::UserBeginEdit(TTreeNode* node) {
  if (node == nullptr || read_only_ || node->removed_) return false;
  items_.CheckOwn(node);
  return CanEdit(node);
}

bool TCustomTreeView::UserEndEdit(TTreeNode* node, std::string text) {
  if (node == nullptr || read_only_ || node->removed_) return false;
  items_.CheckOwn(node);
  const auto alive = node->LifetimeToken();
  if (OnEdited) OnEdited(this, node, text);
  if (alive.expired() || node->removed_) return false;
  node->SetText(std::move(text));
  return true;
}

void TCustomTreeView::SetShowLines(bool value) {
  if (value == show_lines_) return;
  show_lines_ = value;
  Notify(WindowChange::PropertyChanged, nullptr);
}

void TCustomTreeView::SetShowRoot(bool value) {
  if (value == show_root_) return;
  show_root_ = value;
  Notify(WindowChange::PropertyChanged, nullptr);
}

bool TCustomTreeView::CanEdit(TTreeNode* node) {
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  return allow;
}

}  // namespace dv
