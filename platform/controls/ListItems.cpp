// The rows of the list view: sub-items, rows, and the row collection with its
// order bookkeeping.
//
// The order: rows [0, sorted_prefix_) are known to stand in the list's sort
// order (OnCompare, else captions by CompareStr); rows after them were added
// since and stay where they are until a caption (or Data) is set in a sorting
// mode. Such a change owes a sort of all rows: outside updates it is done at
// once (the changed row is moved by binary search when all others are in
// order), while updates are held it waits for the last EndUpdate or the first
// read that depends on the order, and is then done once, stable, by sort keys.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/controls/ListView.h"
#include "platform/model/Exceptions.h"
#include "platform/model/ScopeExit.h"
#include "platform/system/Discard.h"
#include "platform/system/Waiting.h"
#include "platform/text/Locale.h"
#include "platform/text/RowSort.h"

namespace dv {
namespace {

EListError IndexError(int index) {
  return EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// A tail this much shorter than the list is placed row by row by binary
// search; a longer one is sorted by keys and merged.
constexpr std::size_t kInsertRatio = 32;

// Sort keys made between two chances for the window to be kept alive.
constexpr std::size_t kKeepAliveRows = 4096;

// Cleared lists of at least this many rows are freed on another thread.
// Smaller ones are freed at once: the next listing reuses their memory while
// it is warm, which is worth more than the time freeing them takes.
constexpr std::size_t kDiscardLater = 200000;

// Lengths are stored base 128, low bits first, 0x80 marking "more".
std::size_t LengthBytes(std::size_t n) {
  std::size_t bytes = 1;
  for (; n >= 0x80; n >>= 7) ++bytes;
  return bytes;
}

char* PutLength(char* out, std::size_t n) {
  for (; n >= 0x80; n >>= 7) *out++ = static_cast<char>((n & 0x7F) | 0x80);
  *out++ = static_cast<char>(n);
  return out;
}

// Reads a length at pos; returns it and moves pos past it.
std::size_t GetLength(const char* in, std::size_t& pos) {
  std::size_t n = 0;
  int shift = 0;
  for (;;) {
    const auto b = static_cast<unsigned char>(in[pos++]);
    n |= static_cast<std::size_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return n;
    shift += 7;
  }
}

// Asks for the cache line at p (a hint: it reads nothing).
void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

template <class T>
void PrefetchObject(const T* p) {
  Prefetch(p);
  Prefetch(reinterpret_cast<const char*>(p) + sizeof(T) - 1);
}

}  // namespace

// --- TSubItems ---------------------------------------------------------------

void TSubItems::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw IndexError(index);
}

std::size_t TSubItems::Offset(int index) const {
  std::size_t pos = 0;
  for (int i = 0; i < index; ++i) pos += GetLength(bytes_.get(), pos);
  return pos;
}

void TSubItems::Splice(std::size_t from, std::size_t to, const std::string_view* text) {
  const std::size_t entry = text != nullptr ? LengthBytes(text->size()) + text->size() : 0;
  const std::size_t size = size_ - (to - from) + entry;
  if (size > UINT32_MAX) throw std::length_error("sub-items too long");
  std::unique_ptr<char, Free> bytes;
  if (size > 0) {
    bytes.reset(static_cast<char*>(std::malloc(size)));
    if (bytes == nullptr) throw std::bad_alloc();
    // The text may lie in the old buffer: it is read before that is freed.
    char* out = bytes.get();
    const char* in = bytes_.get();
    if (from > 0) std::memcpy(out, in, from);
    if (text != nullptr) {
      char* at = PutLength(out + from, text->size());
      if (!text->empty()) std::memcpy(at, text->data(), text->size());
    }
    if (size_ > to) std::memcpy(out + from + entry, in + to, size_ - to);
  }
  bytes_ = std::move(bytes);
  size_ = static_cast<std::uint32_t>(size);
}

int TSubItems::Add(std::string_view s) {
  Splice(size_, size_, &s);
  ++count_;
  item_->TextChanged(ctText);
  return Count() - 1;
}

std::string_view TSubItems::Strings(int index) const {
  CheckIndex(index);
  std::size_t pos = Offset(index);
  const std::size_t n = GetLength(bytes_.get(), pos);
  return std::string_view(bytes_.get() + pos, n);
}

void TSubItems::SetStrings(int index, std::string_view s) {
  CheckIndex(index);
  const std::size_t start = Offset(index);
  std::size_t pos = start;
  const std::size_t n = GetLength(bytes_.get(), pos);
  Splice(start, pos + n, &s);
  item_->TextChanged(ctText);
}

void TSubItems::Delete(int index) {
  CheckIndex(index);
  const std::size_t start = Offset(index);
  std::size_t pos = start;
  const std::size_t n = GetLength(bytes_.get(), pos);
  Splice(start, pos + n, nullptr);
  --count_;
  item_->TextChanged(ctText);
}

void TSubItems::Clear() {
  if (count_ == 0) return;
  bytes_.reset();
  size_ = 0;
  count_ = 0;
  item_->TextChanged(ctText);
}

// --- TListItem ---------------------------------------------------------------

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

void TListItem::TextChanged(int change) {
  if (index_ >= 0) owner_->RowChanged(*this, change, false);
}

void TListItem::SetCaption(std::string_view value) {
  caption_.assign(value);
  if (index_ < 0) return;
  const TSortType mode = owner_->Owner()->SortType();
  owner_->RowChanged(*this, ctText, mode == stText || mode == stBoth);
}

void TListItem::SetImageIndex(int value) {
  if (value == image_index_) return;
  image_index_ = value;
  if (index_ >= 0) owner_->RowChanged(*this, ctImage, false);
}

int TListItem::Index() const {
  if (index_ >= 0) owner_->EnsureOrder();
  return index_;
}

void TListItem::SetSelected(bool value) {
  if (value == Selected() || index_ < 0) return;
  owner_->SetRowSelected(*this, value);
}

void TListItem::SetFocused(bool value) {
  if (value == Focused() || index_ < 0) return;
  owner_->SetRowFocused(*this, value);
}

void TListItem::SetData(void* value) {
  data_ = value;
  if (index_ < 0) return;
  const TSortType mode = owner_->Owner()->SortType();
  if (mode == stData || mode == stBoth) owner_->RowChanged(*this, 0, true);
}

void TListItem::MakeVisible(bool partial_ok) {
  if (index_ < 0) return;
  owner_->EnsureOrder();
  owner_->Owner()->Notify(WindowChange::ScrolledTo, this, index_, partial_ok ? 1 : 0);
}

void TListItem::Delete() {
  if (index_ >= 0) owner_->Delete(Index());
}

// --- TListItems --------------------------------------------------------------

TListItems::TListItems(TCustomListView& owner) : owner_(&owner) {}

TListItems::~TListItems() = default;

TListItems::UpdateLock::UpdateLock(TListItems& items)
    : items_(&items), exceptions_(std::uncaught_exceptions()) {
  items.BeginUpdate();
}

TListItems::UpdateLock::~UpdateLock() noexcept(false) {
  // While another error unwinds the scope, the release must not throw too;
  // a sort it could not finish is then done at the next read.
  if (std::uncaught_exceptions() > exceptions_) {
    try {
      items_->EndUpdate();
    } catch (...) {
    }
    return;
  }
  items_->EndUpdate();
}

void TListItems::CheckNotSorting() const {
  if (sorting_) throw EInvalidOperation("Rows cannot be added or removed while they are sorted");
}

TListItem* TListItems::Add() {
  CheckNotSorting();
  auto row = std::unique_ptr<TListItem>(new TListItem(*this));
  TListItem* added = row.get();
  added->index_ = Count();
  rows_.push_back(std::move(row));
  Report(WindowChange::ItemsInserted, added, added->index_, 1);
  owner_->InsertItem(added);
  return added;
}

TListItem* TListItems::Item(int index) const {
  EnsureOrder();
  if (index < 0 || index >= Count()) throw IndexError(index);
  return rows_[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<TListItem> TListItems::Detach(std::size_t index) {
  std::unique_ptr<TListItem> row = std::move(rows_[index]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(index, rows_.size());
  if (index < sorted_prefix_) --sorted_prefix_;
  sorted_prefix_ = std::min(sorted_prefix_, rows_.size());
  if (row->Selected()) --selected_count_;
  if (focused_ == row.get()) focused_ = nullptr;
  row->index_ = -1;
  return row;
}

void TListItems::Delete(int index) {
  CheckNotSorting();
  EnsureOrder();
  if (index < 0 || index >= Count()) throw IndexError(index);
  std::unique_ptr<TListItem> row = Detach(static_cast<std::size_t>(index));
  Report(WindowChange::ItemsRemoved, nullptr, index, 1);
  // The row has left the list but is still alive for the handler.
  owner_->Delete(row.get());
}

void TListItems::Clear() {
  CheckNotSorting();
  std::vector<std::unique_ptr<TListItem>> old;
  old.swap(rows_);
  selected_count_ = 0;
  focused_ = nullptr;
  sorted_prefix_ = 0;
  sort_owed_ = false;
  for (auto& row : old) row->index_ = -1;
  if (old.empty()) return;
  Report(WindowChange::ItemsReset, nullptr, -1, 0);
  if (!owner_->destroying_)
    for (auto& row : old) owner_->Delete(row.get());
  // Nothing refers to the rows any more and a row tells no one when it goes:
  // a large list is freed off the user's thread.
  if (old.size() >= kDiscardLater) DiscardLater(std::move(old));
}

void TListItems::BeginUpdate() {
  // The held repaints are the window's: make it exist first. Its creation may
  // fill the rows itself (a derived CreateWnd), which then completes on its own.
  owner_->EnsureWindow();
  if (++update_count_ == 1) {
    changed_while_held_ = false;
    owner_->Notify(WindowChange::UpdatesHeld);
  }
}

void TListItems::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ > 0) return;
  auto release = [this] {
    const bool changed = changed_while_held_;
    changed_while_held_ = false;
    if (changed) owner_->Notify(WindowChange::ItemsReset);
    owner_->Notify(WindowChange::UpdatesReleased);
  };
  try {
    SettleOrder();
  } catch (...) {
    release();
    throw;
  }
  release();
}

void TListItems::Report(WindowChange change, const TListItem* row, int index, int count) {
  if (update_count_ > 0) {
    changed_while_held_ = true;
    return;
  }
  owner_->Notify(change, row, index, count);
}

void TListItems::RowChanged(TListItem& row, int change, bool sort_trigger) {
  const bool moved = sort_trigger && SortTrigger(row);
  if (change != 0) Report(WindowChange::ItemChanged, &row, row.index_, 1);
  if (moved) Report(WindowChange::ItemsSorted, nullptr, -1, 0);
}

void TListItems::SetRowSelected(TListItem& row, bool value) {
  if (row.Selected() != value && !owner_->CanChange(&row, ctState)) return;
  if (row.index_ < 0 || row.Selected() == value) return;  // the handler did it
  if (value && !owner_->MultiSelect() && selected_count_ > 0) {
    // By index: a handler of the deselection may change the rows.
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].get() != &row && rows_[i]->Selected()) SetRowSelected(*rows_[i], false);
    if (row.index_ < 0 || row.Selected()) return;
  }
  if (value) {
    row.flags_ |= TListItem::kSelected;
    ++selected_count_;
  } else {
    row.flags_ &= static_cast<std::uint8_t>(~TListItem::kSelected);
    --selected_count_;
  }
  owner_->Notify(WindowChange::SelectionChanged, &row, row.index_, 1);
  owner_->Change(&row, ctState);
}

void TListItems::SetRowFocused(TListItem& row, bool value) {
  if (row.Focused() != value && !owner_->CanChange(&row, ctState)) return;
  if (row.index_ < 0) return;
  if (value) {
    if (focused_ != nullptr && focused_ != &row) SetRowFocused(*focused_, false);
    row.flags_ |= TListItem::kFocused;
    focused_ = &row;
  } else {
    row.flags_ &= static_cast<std::uint8_t>(~TListItem::kFocused);
    if (focused_ == &row) focused_ = nullptr;
  }
  owner_->Notify(WindowChange::FocusChanged, &row, row.index_, 1);
  owner_->Change(&row, ctState);
}

// --- order -------------------------------------------------------------------

int TListItems::CompareRows(TListItem* a, TListItem* b) const {
  if (owner_->OnCompare) {
    int compare = 0;
    owner_->OnCompare(owner_, a, b, 0, compare);
    return compare;
  }
  return CompareStr(a->caption_, b->caption_);
}

void TListItems::Renumber(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) rows_[i]->index_ = static_cast<int>(i);
}

bool TListItems::SortTrigger(TListItem& row) {
  const auto p = static_cast<std::size_t>(row.index_);
  if (update_count_ == 0 && !sort_owed_ && !sorting_ && sorted_prefix_ >= rows_.size())
    return Reposition(p);
  sorted_prefix_ = std::min(sorted_prefix_, p);
  sort_owed_ = true;
  return update_count_ == 0 && SettleOrder();
}

// All rows but the one at p are in order: move it to its place, keeping it
// after the equal rows before it and before the equal rows after it.
bool TListItems::Reposition(std::size_t p) {
  sorting_ = true;
  ScopeExit done([this] { sorting_ = false; });
  const std::size_t n = rows_.size();
  TListItem* x = rows_[p].get();
  auto cmp = [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
    return CompareRows(a.get(), b.get());
  };
  const auto at = [this](std::size_t i) { return rows_.begin() + static_cast<std::ptrdiff_t>(i); };
  if (p > 0 && CompareRows(x, rows_[p - 1].get()) < 0) {
    const std::size_t q = GuardedUpperBound(rows_, 0, p, rows_[p], cmp);
    std::rotate(at(q), at(p), at(p + 1));
    Renumber(q, p + 1);
    return true;
  }
  if (p + 1 < n && CompareRows(rows_[p + 1].get(), x) < 0) {
    const std::size_t q = GuardedLowerBound(rows_, p + 1, n, rows_[p], cmp);
    std::rotate(at(p), at(p + 1), at(q));
    Renumber(p, q);
    return true;
  }
  return false;
}

void TListItems::EnsureOrder() const {
  if (!sort_owed_ || sorting_) return;
  // The order is a cache of the rows' sort state: settling it is no change
  // a reader can see, beyond the window being told the rows moved.
  auto* self = const_cast<TListItems*>(this);
  self->OrderChanged(self->SettleOrder());
}

void TListItems::OrderChanged(bool changed) {
  if (changed) Report(WindowChange::ItemsSorted, nullptr, -1, 0);
}

bool TListItems::SettleOrder() {
  if (!sort_owed_ || sorting_) return false;
  sorting_ = true;
  ScopeExit done([this] { sorting_ = false; });
  const std::size_t n = rows_.size();
  const std::size_t k = std::min(sorted_prefix_, n);
  auto cmp = [this](TListItem* a, TListItem* b) { return CompareRows(a, b); };
  const bool place_each = k > 0 && (n - k) * kInsertRatio <= n;
  const bool keyed = k < n && !place_each && !owner_->OnCompare;

  // The tail by caption keys, computed once per row; the keys are gone
  // before the new order is built.
  std::vector<std::uint32_t> perm;
  if (keyed) {
    SortKeyTable keys;
    keys.Reserve(n - k);
    // A listing's rows are sorted once at its end: long work whose window is
    // kept alive meanwhile (no row moves until the new order is committed).
    for (std::size_t i = k; i < n; ++i) {
      keys.Add(SortKey(rows_[i]->caption_));
      if ((i - k) % kKeepAliveRows == kKeepAliveRows - 1) KeepAlive();
    }
    perm = keys.StableOrder(false, KeepAlive);
  }
  std::vector<TListItem*> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = rows_[keyed && i >= k ? k + perm[i - k] : i].get();
  std::vector<std::uint32_t>().swap(perm);

  if (place_each) {
    for (std::size_t i = k; i < n; ++i) {
      TListItem* x = order[i];
      const std::size_t q = GuardedUpperBound(order, 0, i, x, cmp);
      std::rotate(order.begin() + static_cast<std::ptrdiff_t>(q),
                  order.begin() + static_cast<std::ptrdiff_t>(i),
                  order.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
  } else if (k < n) {
    if (!keyed) GuardedStableSort(order, k, n, cmp);
    if (k > 0) {
      std::vector<TListItem*> buf;
      buf.reserve(n);
      GuardedMerge(order, 0, k, n, buf, cmp);
    }
  }
  sort_owed_ = false;
  sorted_prefix_ = n;
  return CommitOrder(order);
}

bool TListItems::CommitOrder(const std::vector<TListItem*>& order) {
  bool same = true;
  for (std::size_t i = 0; i < order.size() && same; ++i) same = rows_[i].get() == order[i];
  if (same) return false;
  for (auto& row : rows_) (void)row.release();
  for (std::size_t i = 0; i < order.size(); ++i) rows_[i].reset(order[i]);
  Renumber(0, rows_.size());
  return true;
}

void TListItems::SortAll() {
  CheckNotSorting();
  sorted_prefix_ = 0;
  sort_owed_ = true;
  if (update_count_ == 0) OrderChanged(SettleOrder());
}

void TListItems::SortByRoutine(const TLVCompare& routine, std::intptr_t lParam) {
  CheckNotSorting();
  EnsureOrder();
  std::vector<TListItem*> order(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) order[i] = rows_[i].get();
  {
    sorting_ = true;
    ScopeExit done([this] { sorting_ = false; });
    GuardedStableSort(order, 0, order.size(),
                      [&](TListItem* a, TListItem* b) { return routine(a, b, lParam); });
  }
  sorted_prefix_ = 0;
  OrderChanged(CommitOrder(order));
}

std::vector<std::string_view> TListItems::RowTexts(
    const std::function<std::string_view(const TListItem&)>& text) {
  sorting_ = true;
  ScopeExit done([this] { sorting_ = false; });
  // The rows lie scattered on the heap: ask for each row, and then for its
  // texts, a few rows before they are read.
  constexpr std::size_t kAhead = 8;
  const std::size_t n = rows_.size();
  std::vector<std::string_view> texts(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) PrefetchObject(rows_[i + 2 * kAhead].get());
    if (i + kAhead < n) {
      const TListItem& ahead = *rows_[i + kAhead];
      Prefetch(ahead.caption_.data());
      Prefetch(ahead.sub_items_.bytes_.get());
    }
    texts[i] = text(*rows_[i]);
  }
  return texts;
}

// order[i] = the display position of the row that goes to place i.
void TListItems::SortByPermutation(const std::vector<std::uint32_t>& perm) {
  sorted_prefix_ = 0;
  std::size_t first = 0;
  while (first < perm.size() && perm[first] == first) ++first;
  if (first == perm.size()) return;
  std::vector<std::unique_ptr<TListItem>> rows(rows_.size());
  for (std::size_t i = 0; i < first; ++i) rows[i] = std::move(rows_[i]);
  // Each moved row learns its new index: fetched a few places ahead (its slot
  // first, then the row), as they come in no order.
  constexpr std::size_t kAhead = 8;
  const std::size_t n = perm.size();
  for (std::size_t i = first; i < n; ++i) {
    if (i + 2 * kAhead < n) Prefetch(&rows_[perm[i + 2 * kAhead]]);
    if (i + kAhead < n) PrefetchObject(rows_[perm[i + kAhead]].get());
    rows[i] = std::move(rows_[perm[i]]);
    rows[i]->index_ = static_cast<int>(i);
  }
  rows_.swap(rows);
  OrderChanged(true);
}

}  // namespace dv
