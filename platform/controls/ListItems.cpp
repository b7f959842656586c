// The rows of the list view: sub-items, rows, and the row collection with its
// order bookkeeping.
//
// The memory: each row and its texts (caption and sub-items in one buffer)
// are pieces of the list's RowStore; clearing the list gives the old rows a
// store of their own, freed whole once they have been reported.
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

#include "platform/base/Exceptions.h"
#include "platform/base/Prefetch.h"
#include "platform/base/ScopeExit.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RowSortJobs.h"
#include "platform/controls/RowStore.h"
#include "platform/system/Busy.h"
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

template <class T>
void PrefetchObject(const T* p) {
  Prefetch(p);
  Prefetch(reinterpret_cast<const char*>(p) + sizeof(T) - 1);
}

}  // namespace

// --- TSubItems ---------------------------------------------------------------

namespace {
// The texts of a row without caption and sub-items: an empty caption and its NUL.
constexpr char kNoTexts[2] = {0, 0};
constexpr std::size_t kNoTextsSize = sizeof kNoTexts;
}  // namespace

TListItem& TSubItems::Row() { return static_cast<TListItem&>(*this); }

void TSubItems::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw IndexError(index);
}

std::size_t TSubItems::Offset(std::size_t entry) const {
  const char* in = bytes_ != nullptr ? bytes_ : kNoTexts;
  std::size_t pos = 0;
  for (std::size_t e = 0; e < entry; ++e) {
    pos += GetLength(in, pos);
    if (e == 0) ++pos;  // the caption's NUL
  }
  return pos;
}

void TSubItems::Splice(std::size_t from, std::size_t to, const std::string_view* text,
                       bool terminated, std::uint32_t count) {
  const char* in = bytes_ != nullptr ? bytes_ : kNoTexts;
  const std::size_t old_size = Size();
  const std::size_t length = text != nullptr ? text->size() : 0;
  const std::size_t entry =
      text != nullptr ? LengthBytes(length) + length + (terminated ? 1 : 0) : 0;
  const std::size_t size = old_size - (to - from) + entry;
  if (size > UINT32_MAX) throw std::length_error("row texts too long");
  RowStore& store = Row().Store();
  char* bytes = nullptr;
  if (count > 0 || size > kNoTextsSize) {
    bytes = store.Allocate(size);
    // The text may lie in the old buffer: it is read before that is freed.
    if (from > 0) std::memcpy(bytes, in, from);
    if (text != nullptr) {
      char* at = PutLength(bytes + from, length);
      if (length > 0) std::memcpy(at, text->data(), length);
      if (terminated) at[length] = '\0';
    }
    if (old_size > to) std::memcpy(bytes + from + entry, in + to, old_size - to);
  }
  if (bytes_ != nullptr) store.Free(bytes_, old_size);
  bytes_ = bytes;
  count_ = count;
}

int TSubItems::Add(std::string_view s) {
  const std::size_t end = Size();
  Splice(end, end, &s, false, count_ + 1);
  Row().TextChanged(ctText);
  return Count() - 1;
}

std::string_view TSubItems::StringView(int index) const {
  CheckIndex(index);
  std::size_t pos = Offset(static_cast<std::size_t>(index) + 1);
  const std::size_t n = GetLength(bytes_, pos);
  return std::string_view(bytes_ + pos, n);
}

void TSubItems::SetStrings(int index, std::string_view s) {
  CheckIndex(index);
  const std::size_t start = Offset(static_cast<std::size_t>(index) + 1);
  std::size_t pos = start;
  const std::size_t n = GetLength(bytes_, pos);
  Splice(start, pos + n, &s, false, count_);
  Row().TextChanged(ctText);
}

void TSubItems::Delete(int index) {
  CheckIndex(index);
  const std::size_t start = Offset(static_cast<std::size_t>(index) + 1);
  std::size_t pos = start;
  const std::size_t n = GetLength(bytes_, pos);
  Splice(start, pos + n, nullptr, false, count_ - 1);
  Row().TextChanged(ctText);
}

void TSubItems::Clear() {
  if (count_ == 0) return;
  Splice(Offset(1), Size(), nullptr, false, 0);
  Row().TextChanged(ctText);
}

// --- TListItem ---------------------------------------------------------------

static_assert(sizeof(void*) != 8 || sizeof(TListItem) <= 32, "a row's size counts once per row");

RowStore& TListItem::Store() const { return RowStore::Of(this); }

TListItems* TListItem::Owner() const { return &Store().Owner(); }

TCustomListView* TListItem::ListView() const { return Owner()->Owner(); }

TextView TListItem::CaptionView() const {
  if (bytes_ == nullptr) return TextView();
  std::size_t pos = 0;
  const std::size_t n = GetLength(bytes_, pos);
  return TextView::Stored(bytes_ + pos, n);
}

void TListItem::TextViews(std::vector<std::string_view>& views) const {
  views.clear();
  const char* in = bytes_ != nullptr ? bytes_ : kNoTexts;
  std::size_t pos = 0;
  for (std::uint32_t e = 0; e <= count_; ++e) {
    const std::size_t n = GetLength(in, pos);
    views.emplace_back(in + pos, n);
    pos += n + (e == 0 ? 1 : 0);  // the caption's NUL
  }
}

void TListItem::TextChanged(int change) {
  if (index_ >= 0) Owner()->RowChanged(*this, change, false);
}

void TListItem::SetCaption(std::string_view value) {
  Splice(0, Offset(1), &value, true, count_);
  if (index_ < 0) return;
  const TSortType mode = ListView()->SortType();
  Owner()->RowChanged(*this, ctText, mode == stText || mode == stBoth);
}

void TListItem::SetImageIndex(int value) {
  if (value == image_index_) return;
  image_index_ = value;
  if (index_ >= 0) Owner()->RowChanged(*this, ctImage, false);
}

int TListItem::Index() const {
  if (index_ >= 0) Owner()->EnsureOrder();
  return index_;
}

void TListItem::SetSelected(bool value) {
  if (value == Selected() || index_ < 0) return;
  Owner()->SetRowSelected(*this, value);
}

void TListItem::SetFocused(bool value) {
  if (value == Focused() || index_ < 0) return;
  Owner()->SetRowFocused(*this, value);
}

void TListItem::SetData(void* value) {
  data_ = value;
  if (index_ < 0) return;
  const TSortType mode = ListView()->SortType();
  if (mode == stData || mode == stBoth) Owner()->RowChanged(*this, 0, true);
}

void TListItem::MakeVisible(bool partial_ok) {
  if (index_ < 0) return;
  Owner()->EnsureOrder();
  ListView()->Notify(WindowChange::ScrolledTo, this, index_, partial_ok ? 1 : 0);
}

void TListItem::Delete() {
  if (index_ >= 0) Owner()->Delete(Index());
}

// --- TListItems --------------------------------------------------------------

TListItems::TListItems(TCustomListView& owner)
    : owner_(&owner), store_(std::make_unique<RowStore>(*this)) {}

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
  static_assert(sizeof(TListItem) <= RowStore::kLargest);
  TListItem* added = new (store_->Allocate(sizeof(TListItem))) TListItem();
  added->index_ = Count();
  try {
    rows_.push_back(added);
  } catch (...) {
    FreeRow(added);
    throw;
  }
  Report(WindowChange::ItemsInserted, added, added->index_, 1);
  owner_->InsertItem(added);
  return added;
}

void TListItems::FreeRow(TListItem* row) noexcept {
  RowStore& store = row->Store();
  TSubItems& texts = *row;
  if (texts.bytes_ != nullptr) store.Free(texts.bytes_, texts.Size());
  row->~TListItem();
  store.Free(reinterpret_cast<char*>(row), sizeof(TListItem));
}

TListItem* TListItems::Item(int index) const {
  EnsureOrder();
  if (index < 0 || index >= Count()) throw IndexError(index);
  return rows_[static_cast<std::size_t>(index)];
}

TListItem* TListItems::Detach(std::size_t index) {
  if (index < static_cast<std::size_t>(shown_)) HideShown();
  TListItem* row = rows_[index];
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(index, rows_.size());
  if (index < sorted_prefix_) --sorted_prefix_;
  sorted_prefix_ = std::min(sorted_prefix_, rows_.size());
  if (row->Selected()) --selected_count_;
  if (focused_ == row) focused_ = nullptr;
  row->index_ = -1;
  return row;
}

void TListItems::Delete(int index) {
  CheckNotSorting();
  EnsureOrder();
  if (index < 0 || index >= Count()) throw IndexError(index);
  TListItem* row = Detach(static_cast<std::size_t>(index));
  // The row has left the list but is still alive for the handler, which may
  // even clear the list: the store it lives in is kept until it is freed.
  ++pending_deletes_;
  ScopeExit free_row([this, row] {
    FreeRow(row);
    if (--pending_deletes_ == 0) retired_.clear();
  });
  Report(WindowChange::ItemsRemoved, nullptr, index, 1);
  owner_->Delete(row);
}

void TListItems::Clear() {
  CheckNotSorting();
  HideShown();
  selected_count_ = 0;
  focused_ = nullptr;
  sorted_prefix_ = 0;
  sort_owed_ = false;
  if (rows_.empty()) return;
  auto fresh = std::make_unique<RowStore>(*this);
  if (pending_deletes_ > 0) retired_.reserve(retired_.size() + 1);
  std::vector<TListItem*> old;
  old.swap(rows_);
  // The old rows keep their store until they have all been told of (and
  // longer while a deletion's handler still runs).
  std::unique_ptr<RowStore> old_store = std::exchange(store_, std::move(fresh));
  ScopeExit retire([this, &old_store] {
    if (pending_deletes_ > 0) retired_.push_back(std::move(old_store));
  });
  // The rows lie in allocation order, the list in display order: each row is
  // asked for a few places ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (i + kAhead < old.size()) Prefetch(&old[i + kAhead]->index_);
    old[i]->index_ = -1;
  }
  Report(WindowChange::ItemsReset, nullptr, -1, 0);
  if (!owner_->destroying_)
    for (TListItem* row : old) owner_->Delete(row);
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
  // Rows shown on the way are in order already, but when many came since,
  // sorting all by keys costs less than merging them in.
  const bool whole = shown_ > 0;
  auto release = [this] {
    // The reset that follows shows every row: the window reads them in order.
    shown_ = 0;
    const bool changed = changed_while_held_;
    changed_while_held_ = false;
    if (changed) owner_->Notify(WindowChange::ItemsReset);
    owner_->Notify(WindowChange::UpdatesReleased);
  };
  try {
    SettleOrder(whole);
  } catch (...) {
    release();
    throw;
  }
  release();
}

void TListItems::ShowSoFar() {
  // Sorting the rows so far is only worth it for a window that shows them.
  const ControlWindow* window = owner_->Window();
  if (update_count_ == 0 || sorting_ || window == nullptr || !window->ShowsHeldRows()) return;
  const bool moved = SettleOrder();
  OrderChanged(moved);
  if (!moved && shown_ == Count()) return;
  shown_ = Count();
  owner_->Notify(WindowChange::ItemsShown, nullptr, -1, shown_);
}

TListItem* TListItems::ShownItem(int index) const {
  if (update_count_ == 0) return index >= 0 && index < Count() ? Item(index) : nullptr;
  if (index < 0 || index >= shown_) return nullptr;
  return rows_[static_cast<std::size_t>(index)];
}

void TListItems::HideShown() {
  if (shown_ == 0) return;
  shown_ = 0;
  owner_->Notify(WindowChange::ItemsShown, nullptr, -1, 0);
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
      if (rows_[i] != &row && rows_[i]->Selected()) SetRowSelected(*rows_[i], false);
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

void TListItems::SetRowFocused(TListItem& row, bool value, bool reported) {
  if (reported && row.Focused() != value && !owner_->CanChange(&row, ctState)) return;
  if (row.index_ < 0) return;
  if (value) {
    if (focused_ != nullptr && focused_ != &row) SetRowFocused(*focused_, false, reported);
    row.flags_ |= TListItem::kFocused;
    focused_ = &row;
  } else {
    row.flags_ &= static_cast<std::uint8_t>(~TListItem::kFocused);
    if (focused_ == &row) focused_ = nullptr;
  }
  owner_->Notify(WindowChange::FocusChanged, &row, row.index_, 1);
  if (reported) owner_->Change(&row, ctState);
}

// --- order -------------------------------------------------------------------

int TListItems::CompareRows(TListItem* a, TListItem* b) const {
  if (owner_->OnCompare) {
    int compare = 0;
    owner_->OnCompare(owner_, a, b, 0, compare);
    return compare;
  }
  return CompareStr(a->CaptionView(), b->CaptionView());
}

void TListItems::Renumber(std::size_t from, std::size_t to) {
  // The rows lie in the order they were made, not in this one: each is asked
  // for a few places ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = from; i < to; ++i) {
    if (i + kAhead < to) Prefetch(&rows_[i + kAhead]->index_);
    rows_[i]->index_ = static_cast<int>(i);
  }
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
  TListItem* x = rows_[p];
  auto cmp = [this](TListItem* a, TListItem* b) { return CompareRows(a, b); };
  const auto at = [this](std::size_t i) { return rows_.begin() + static_cast<std::ptrdiff_t>(i); };
  if (p > 0 && CompareRows(x, rows_[p - 1]) < 0) {
    const std::size_t q = GuardedUpperBound(rows_, 0, p, rows_[p], cmp);
    std::rotate(at(q), at(p), at(p + 1));
    Renumber(q, p + 1);
    return true;
  }
  if (p + 1 < n && CompareRows(rows_[p + 1], x) < 0) {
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

bool TListItems::SettleOrder(bool whole) {
  if (!sort_owed_ || sorting_) return false;
  sorting_ = true;
  ScopeExit done([this] { sorting_ = false; });
  const std::size_t n = rows_.size();
  std::size_t k = std::min(sorted_prefix_, n);
  auto cmp = [this](TListItem* a, TListItem* b) { return CompareRows(a, b); };
  const bool place_each = k > 0 && (n - k) * kInsertRatio <= n;
  if (whole && !place_each && !owner_->OnCompare) k = 0;
  const bool keyed = k < n && !place_each && !owner_->OnCompare;

  // The tail by caption keys, runs of it put in order where they stand and
  // then merged. A listing's rows are sorted once at its end: long work whose
  // window is kept alive meanwhile (the rows stand in no order a reader
  // depends on until the sort is done).
  bool moved = false;
  if (keyed) {
    const auto place = [this, k, &moved](std::size_t first, const std::vector<std::uint32_t>& run) {
      moved = PermuteRows(run, k + first) || moved;
    };
    std::vector<std::uint32_t> perm;
    if (const SortKeyMaker make = SortKeyElsewhere()) {
      // The keys are made on other threads from copies of the captions.
      constexpr std::size_t kAhead = 8;
      const auto caption = [this, k, n](std::size_t i) {
        if (k + i + 2 * kAhead < n) PrefetchObject(rows_[k + i + 2 * kAhead]);
        if (k + i + kAhead < n)
          Prefetch(static_cast<const TSubItems&>(*rows_[k + i + kAhead]).bytes_);
        return rows_[k + i]->CaptionView();
      };
      RowSortJobs jobs;
      perm = StableTextKeyOrder(n - k, caption, make, jobs, false, KeepAlive, place);
    } else {
      perm = StableKeyOrder(
          n - k, [this, k](std::size_t i) { return SortKey(rows_[k + i]->CaptionView()); }, false,
          KeepAlive, place);
    }
    moved = PermuteRows(perm, k) || moved;
    if (k == 0) {
      sort_owed_ = false;
      sorted_prefix_ = n;
      return moved;
    }
  }
  // The rest on a scratch copy: a compare routine that throws leaves the
  // rows as they were, and the window may read the rows meanwhile.
  std::vector<TListItem*> order(rows_.begin(), rows_.end());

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
      // Merging a long listing's rows into those it showed so far is long
      // work of its own: the window keeps its turns.
      std::size_t compares = 0;
      GuardedMerge(order, 0, k, n, buf, [this, &compares](TListItem* a, TListItem* b) {
        if (++compares % 4096 == 0) KeepAlive();
        return CompareRows(a, b);
      });
    }
  }
  sort_owed_ = false;
  sorted_prefix_ = n;
  return CommitOrder(order) || moved;
}

bool TListItems::PermuteRows(const std::vector<std::uint32_t>& perm, std::size_t offset) {
  const std::size_t m = perm.size();
  std::size_t first = 0;
  while (first < m && perm[first] == first) ++first;
  if (first == m) return false;
  if (offset + first < static_cast<std::size_t>(shown_)) HideShown();
  // Gathered into a copy rather than moved cycle by cycle: each place's load
  // is independent of the one before, so many are under way at once, where
  // a cycle waits for each of its places in turn. The places before first
  // keep their rows, so perm takes the rest from the rest.
  const auto from = rows_.begin() + static_cast<std::ptrdiff_t>(offset);
  std::vector<TListItem*> gathered(m - first);
  for (std::size_t i = first; i < m; ++i) gathered[i - first] = from[perm[i]];
  std::copy(gathered.begin(), gathered.end(), from + static_cast<std::ptrdiff_t>(first));
  Renumber(offset + first, offset + m);
  return true;
}

bool TListItems::CommitOrder(const std::vector<TListItem*>& order) {
  bool same = true;
  for (std::size_t i = 0; i < order.size() && same; ++i) same = rows_[i] == order[i];
  if (same) return false;
  const auto shown = static_cast<std::ptrdiff_t>(shown_);
  if (!std::equal(order.begin(), order.begin() + shown, rows_.begin())) HideShown();
  std::copy(order.begin(), order.end(), rows_.begin());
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
  std::copy(rows_.begin(), rows_.end(), order.begin());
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
    if (i + 2 * kAhead < n) PrefetchObject(rows_[i + 2 * kAhead]);
    if (i + kAhead < n) Prefetch(static_cast<const TSubItems&>(*rows_[i + kAhead]).bytes_);
    texts[i] = text(*rows_[i]);
  }
  return texts;
}

// perm[i] = the display position of the row that goes to place i.
void TListItems::SortByPermutation(const std::vector<std::uint32_t>& perm) {
  sorted_prefix_ = 0;
  if (PermuteRows(perm, 0)) OrderChanged(true);
}

}  // namespace dv
