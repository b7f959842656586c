// The report columns of the list view.

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"

namespace dv {

// Like the other setters, returns early on an equal value, so the window is not told of a change
// that did not happen.
void TListColumn::SetCaption(std::string_view value) {
  if (caption_ == value) return;
  caption_.assign(value);
  owner_->Changed();
}

void TListColumn::SetWidth(int value) {
  if (width_ == value) return;
  width_ = value;
  owner_->Changed();
}

void TListColumn::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  owner_->Changed();
}

TListColumns::TListColumns(TCustomListView& owner) : owner_(&owner) {}

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Add() {
  columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(*this)));
  // Count() already includes the new column, so the first one gets index 0.
  columns_.back()->index_ = Count() - 1;
  Changed();
  // The pointer survives later additions, since the vector holds owning pointers; Delete or Clear
  // ends it.
  return columns_.back().get();
}

TListColumn* TListColumns::Item(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return columns_[static_cast<std::size_t>(index)].get();
}

void TListColumns::Clear() {
  if (columns_.empty()) return;
  columns_.clear();
  Changed();
}

void TListColumns::Delete(int index) {
  Item(index);  // the range check
  columns_.erase(columns_.begin() + index);
  // Later columns move down one place: deleting 1 of 0, 1, 2 turns index 2 into 1.
  for (std::size_t i = static_cast<std::size_t>(index); i < columns_.size(); ++i)
    columns_[i]->index_ = static_cast<int>(i);
  Changed();
}

// Calls nest; only the outermost resets the flag.
void TListColumns::BeginUpdate() {
  if (++update_count_ == 1) changed_while_held_ = false;
}

void TListColumns::EndUpdate() {
  // A call without a matching BeginUpdate is ignored.
  if (update_count_ == 0 || --update_count_ > 0) return;
  if (changed_while_held_) {
    changed_while_held_ = false;
    owner_->Notify(WindowChange::ColumnsChanged);
  }
}

// While held, changes only set a flag, so three Add calls send one ColumnsChanged at the last
// EndUpdate.
void TListColumns::Changed() {
  if (update_count_ > 0)
    changed_while_held_ = true;
  else
    owner_->Notify(WindowChange::ColumnsChanged);
}

}  // namespace dv
