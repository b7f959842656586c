// The list view control: its settings, selection and focus, searching by
// caption, the sorts, and the entries through which a front end reports clicks.

#include "platform/controls/ListView.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/controls/FrontEnd.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/text/Locale.h"
#include "platform/text/RowSort.h"

namespace dv {

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), items_(*this), columns_(*this) {
  // Its own background, the window colour, not its parent's (ParentColor off).
  SetColor(clWindow);
}

TCustomListView::~TCustomListView() {
  // Raised before DestroyHandle, so that whatever runs while the window is torn down already finds
  // the flag set.
  destroying_ = true;
  // The window goes while the rows it mirrors still exist.
  DestroyHandle();
}

void TCustomListView::CreateWnd() { TWinControl::CreateWnd(); }

void TCustomListView::EnsureWindow() {
  // Creating the window can lead back here. The flag makes such a nested call return at once
  // instead of starting a second creation.
  if (HandleAllocated() || creating_window_) return;
  creating_window_ = true;
  // Clears the flag on every way out, an exception from HandleNeeded included. A flag left set
  // would turn each later call into a no-op.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{creating_window_};
  HandleNeeded();
}

void TCustomListView::Notify(WindowChange change, const void* item, int index, int count) {
  NotifyWindow({change, item, index, count});
}

// Setters store their new value before calling this, because the window may be re-created inside
// the call. Without a window there is nothing to redo.
void TCustomListView::StyleChanged() {
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetViewStyle(TViewStyle value) {
  if (value == view_style_) return;
  view_style_ = value;
  StyleChanged();
}

void TCustomListView::SetReadOnly(bool value) {
  if (value == read_only_) return;
  read_only_ = value;
  StyleChanged();
}

void TCustomListView::SetMultiSelect(bool value) {
  if (value == multi_select_) return;
  multi_select_ = value;
  if (!value && SelCount() > 1) {
    // One selected row at most from now on: the first in display order stays.
    TListItem* first = Selected();
    // SelCount is read again on each turn, so the loop stops once a single selected row is left.
    // With rows 1, 3 and 4 selected, row 1 is kept, 3 and 4 are deselected, and later rows are not
    // visited.
    for (int i = 0; i < items_.Count() && SelCount() > 1; ++i) {
      TListItem* row = items_.Item(i);
      if (row != first) row->SetSelected(false);
    }
  }
  StyleChanged();
}

void TCustomListView::SetShowColumnHeaders(bool value) {
  if (value == show_column_headers_) return;
  show_column_headers_ = value;
  StyleChanged();
}

void TCustomListView::SetHideSelection(bool value) {
  if (value == hide_selection_) return;
  hide_selection_ = value;
  StyleChanged();
}

void TCustomListView::SetEmptyText(std::string value) {
  if (value == empty_text_) return;
  empty_text_ = std::move(value);
  Notify(WindowChange::PropertyChanged);
}

void TCustomListView::SetSortIndicator(int column, bool descending) {
  // A negative column has no direction, so it is dropped before the comparison: (-1, true) after
  // (-1, false) counts as no change and sends no notice.
  if (column < 0) descending = false;
  if (column == sort_indicator_column_ && descending == sort_indicator_descending_) return;
  sort_indicator_column_ = column;
  sort_indicator_descending_ = descending;
  Notify(WindowChange::PropertyChanged);
}

void TCustomListView::SetNote(std::string value) {
  if (value == note_) return;
  note_ = std::move(value);
  Notify(WindowChange::TextChanged);
  Notify(WindowChange::Repaint);
}

void TCustomListView::SetColumnClick(bool value) {
  if (value == column_click_) return;
  column_click_ = value;
  Notify(WindowChange::PropertyChanged);
}

void TCustomListView::SetFillColumn(int value) {
  // Every negative value is stored as -1, so -5 after -1 is no change. The upper end is left open
  // here; FillingColumn checks it against the columns present at the time of the call.
  if (value < -1) value = -1;
  if (value == fill_column_) return;
  fill_column_ = value;
  Notify(WindowChange::PropertyChanged);
}

// Falls back to the last column when the setting is negative or past the end, and gives -1 only
// when there are no columns. With three columns, settings of -1 and 7 both give 2, while 1 gives
// 1.
int TCustomListView::FillingColumn() const {
  const int count = columns_.Count();
  if (count == 0) return -1;
  return fill_column_ < 0 || fill_column_ >= count ? count - 1 : fill_column_;
}

// Takes the widest of the padded caption and the padded cell texts. With a caption 40 wide and a
// longest text of 60 in column 0 with small images, it compares 40 + 24 = 64 with 60 + 12 + 20 =
// 92 and returns 92. Empty cells are skipped, so the result is never less than the caption needs.
int TCustomListView::FittingWidth(int index) const {
  // Room around a cell's text, and around a caption with its sort arrow.
  constexpr int kCellPadding = 12, kHeaderPadding = 24, kIconRoom = 20;
  const TListColumn* column = columns_.Item(index);
  FrontEnd& front = Front();
  int widest = front.TextWidth(*this, column->Caption()) + kHeaderPadding;
  const int icon = index == 0 && small_images_ != nullptr ? kIconRoom : 0;
  for (int i = 0; i < items_.Count(); ++i) {
    const TListItem* row = items_.Item(i);
    std::string_view text;
    // Column 0 shows the row's caption and column n its sub item n - 1. Column 3 therefore needs
    // at least three sub items; a shorter row leaves the text empty.
    if (index == 0) {
      text = row->CaptionView();
    } else if (index - 1 < row->SubItems().Count()) {
      text = row->SubItems().StringView(index - 1);
    }
    if (text.empty()) continue;
    widest = std::max(widest, front.TextWidth(*this, text) + kCellPadding + icon);
  }
  return widest;
}

void TCustomListView::FitColumn(int index) { columns_.Item(index)->SetWidth(FittingWidth(index)); }

void TCustomListView::FitColumns() {
  // The hold lives until the function returns, so it spans the width changes of all the columns.
  auto hold = columns_.HoldUpdates();
  for (int i = 0; i < columns_.Count(); ++i) FitColumn(i);
}

void TCustomListView::SetSortType(TSortType value) {
  if (value == sort_type_) return;
  sort_type_ = value;
  // Switching to stNone leaves the rows in the order they have now.
  if (value != stNone) items_.SortAll();
}

void TCustomListView::SetLargeImages(TImageList* value) {
  if (value == large_images_) return;
  large_images_ = value;
  Notify(WindowChange::PropertyChanged);
}

void TCustomListView::SetSmallImages(TImageList* value) {
  if (value == small_images_) return;
  small_images_ = value;
  Notify(WindowChange::PropertyChanged);
}

TListItem* TCustomListView::Selected() const {
  if (SelCount() == 0) return nullptr;
  for (int i = 0; i < items_.Count(); ++i)
    if (TListItem* row = items_.Item(i); row->Selected()) return row;
  return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) {
  // The others are deselected before the new row is selected. The row asked for is passed over, so
  // if it is already selected it is not switched off and on again. A null item just clears the
  // selection.
  for (int i = 0; i < items_.Count() && SelCount() > 0; ++i) {
    TListItem* row = items_.Item(i);
    if (row != item) row->SetSelected(false);
  }
  if (item != nullptr) item->SetSelected(true);
}

void TCustomListView::ClearSelection() { SetSelected(nullptr); }

// Null takes the focus away from the row that holds it, if there is one.
void TCustomListView::SetItemFocused(TListItem* item) {
  if (item != nullptr)
    item->SetFocused(true);
  else if (items_.focused_ != nullptr)
    items_.focused_->SetFocused(false);
}

void TCustomListView::PlaceFocus(TListItem* item) {
  // Null, a row that already has the focus, a row of another list and one without a position are
  // all ignored.
  if (item == nullptr || item->Focused() || item->Owner() != &items_ || item->Index() < 0) return;
  items_.SetRowFocused(*item, true, false);
}

// Searches from the start row to the end and then, with Wrap, from row 0 up to the start. With
// five rows, StartIndex 2, Inclusive off and Wrap on, the order is 3, 4, 0, 1, 2, so the starting
// row is tried last. An empty list gives null.
TListItem* TCustomListView::FindCaption(int StartIndex, std::string_view Value, bool Partial,
                                        bool Inclusive, bool Wrap) const {
  const int n = items_.Count();
  int start = Inclusive ? StartIndex : StartIndex + 1;
  if (start < 0) start = 0;
  // Reached when the start is the last row and Inclusive is off: StartIndex 4 of five rows gives
  // 5. Without Wrap nothing is left to search; with it the first loop covers the whole list and
  // the second has nothing to do.
  if (start >= n) {
    if (!Wrap) return nullptr;
    start = 0;
  }
  auto matches = [&](const std::string& caption) {
    if (!Partial) return CompareText(caption, Value) == 0;
    // A caption shorter than Value cannot begin with it. An empty Value matches every caption
    // here.
    return caption.size() >= Value.size() &&
           CompareText(std::string_view(caption).substr(0, Value.size()), Value) == 0;
  };
  for (int i = start; i < n; ++i)
    if (TListItem* row = items_.Item(i); matches(row->CaptionView())) return row;
  if (Wrap)
    for (int i = 0; i < start; ++i)
      if (TListItem* row = items_.Item(i); matches(row->CaptionView())) return row;
  return nullptr;
}

void TCustomListView::ScrollToTop(TListItem* item) {
  if (item == nullptr || item->ListView() != this) return;
  const int index = item->Index();
  if (index < 0) return;
  // Stored before the notice goes out, so anyone reading the top index in response gets the new
  // one.
  top_index_ = index;
  Notify(WindowChange::ScrolledTo, item, index, kScrollToTop);
}

TListItem* TCustomListView::FindTyped(std::string_view text) const {
  // Empty text is turned away first, since as a partial search it would match the first row.
  return text.empty() ? nullptr : FindCaption(0, text, true, true, false);
}

std::string TCustomListView::SpokenText(const TListItem& item, int column) const {
  std::string_view text;
  if (column == 0)
    text = item.CaptionView();
  else if (column > 0 && column - 1 < item.SubItems().Count())
    text = item.SubItems().StringView(column - 1);
  // Only spaces are trimmed, not tabs. For "  ab " the first kept position is 2 and the last 3, so
  // 3 - 2 + 1 = 2 characters remain. A blank text or a missing sub item gives an empty string.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool TCustomListView::TypeAhead(std::string_view text) {
  TListItem* row = FindTyped(text);
  // Without a match the selection, the focus and the scroll position stay as they are.
  if (row == nullptr) return false;
  row->SetSelected(true);
  row->SetFocused(true);
  row->MakeVisible(false);
  return true;
}

bool TCustomListView::AlphaSort() {
  items_.SortAll();
  return true;
}

bool TCustomListView::CustomSort(const TLVCompare& SortProc, std::intptr_t lParam) {
  // An empty routine cannot be called, so it means the list's own sort.
  if (!SortProc) return AlphaSort();
  items_.SortByRoutine(SortProc, lParam);
  return true;
}

void TCustomListView::SortBy(const std::function<std::string_view(const TListItem&)>& text,
                             bool descending) {
  // Both calls come before the texts are read: a sort begun during another is refused first, and
  // the permutation refers to row positions, which must be settled by then.
  items_.CheckNotSorting();
  items_.EnsureOrder();
  // Nothing changes the rows between reading their texts and sorting them.
  items_.SortByPermutation(StableTextOrder(items_.RowTexts(text), descending));
}

// The keys go by position, keys[i] belonging to row i, so their number must equal the number of
// rows. Three keys for four rows throw before any sorting starts.
void TCustomListView::SortByKeys(std::vector<std::string> keys, bool descending) {
  items_.CheckNotSorting();
  items_.EnsureOrder();
  if (keys.size() != items_.rows_.size())
    throw EListError("Sort keys do not match the rows (" + std::to_string(keys.size()) + " for " +
                     std::to_string(items_.rows_.size()) + ")");
  SortKeyTable table;
  table.Reserve(keys.size());
  for (auto& k : keys) {
    table.Add(k);
    // Swapping with a temporary releases the key's storage at once, which clear() need not do, so
    // the keys are not all held twice. The table must not refer to k after Add, as its text is
    // gone here.
    std::string().swap(k);
  }
  items_.SortByPermutation(table.StableOrder(descending));
}

void TCustomListView::ClickColumn(int index) {
  if (!column_click_ || index < 0 || index >= columns_.Count()) return;
  ColClick(columns_.Item(index));
}

void TCustomListView::ControlKeyDown(std::uint16_t& Key, TShiftState Shift) {
  // Ctrl+plus (either plus key, Shift or not) fits every column to its texts.
  const bool plus = Key == VK_ADD || Key == VK_OEM_PLUS;
  // Shift is masked out before the comparison, so Ctrl and Ctrl+Shift both pass but Ctrl+Alt does
  // not. Setting Key to 0 marks the key as used.
  if (plus && view_style_ == vsReport && (Shift & ~ssShift) == ssCtrl) {
    FitColumns();
    Key = 0;
    return;
  }
  // Ctrl+1 to Ctrl+9 click columns 0 to 8; '0' gives -1 and falls through. The tests of
  // ClickColumn are repeated here so that the key is used up only if a click follows: Ctrl+3 with
  // two columns goes on to the base class.
  const int column = Key - '1';
  if (Shift == ssCtrl && column >= 0 && column < 9 && column_click_ && column < columns_.Count()) {
    Key = 0;
    ClickColumn(column);
    return;
  }
  TWinControl::ControlKeyDown(Key, Shift);
}

void TCustomListView::DoubleClick() { DblClick(); }

// Icon layout is a window style: a change re-creates the window.
void TIconOptions::SetArrangement(TIconArrangement value) {
  if (value == arrangement_) return;
  arrangement_ = value;
  owner_->StyleChanged();
}

void TIconOptions::SetAutoArrange(bool value) {
  if (value == auto_arrange_) return;
  auto_arrange_ = value;
  owner_->StyleChanged();
}

void TIconOptions::SetWrapText(bool value) {
  if (value == wrap_text_) return;
  wrap_text_ = value;
  owner_->StyleChanged();
}

bool TCustomListView::UserBeginEdit(TListItem* item) {
  if (item == nullptr || read_only_ || item->Owner() != &items_ || item->Index() < 0) return false;
  // The checks above come first, so OnEditing is asked only about a row of this list that may be
  // edited.
  return CanEdit(item);
}

bool TCustomListView::UserEndEdit(TListItem* item, std::string text) {
  if (item == nullptr || read_only_ || item->Owner() != &items_ || item->Index() < 0) return false;
  // The OnEdited handler may destroy this control. The token is tested first after it returns,
  // before the row or any member is touched.
  const auto alive = LifetimeToken();
  if (OnEdited) OnEdited(this, item, text);
  if (alive.expired() || item->Index() < 0) return false;
  item->SetCaption(text);
  return true;
}

std::vector<std::string> TCustomListView::DragOutPaths() {
  std::vector<std::string> paths;
  // Without a handler the list stays empty.
  if (OnDragOut) OnDragOut(this, paths);
  return paths;
}

bool TCustomListView::CanEdit(TListItem* Item) {
  // Permission is the default: without a handler the edit goes ahead, and a handler has to clear
  // the flag to refuse it. CanChange works the same way.
  bool allow = true;
  if (OnEditing) OnEditing(this, Item, allow);
  return allow;
}

bool TCustomListView::CanChange(TListItem* Item, int Change) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Item, Change, allow);
  return allow;
}

void TCustomListView::Change(TListItem* Item, int Change) {
  if (OnChange) OnChange(this, Item, Change);
}

void TCustomListView::ColClick(TListColumn* Column) {
  if (OnColumnClick) OnColumnClick(this, Column);
}

void TCustomListView::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomListView::Delete(TListItem* Item) {
  if (OnDeletion) OnDeletion(this, Item);
}

void TCustomListView::InsertItem(TListItem* Item) {
  if (OnInsert) OnInsert(this, Item);
}

}  // namespace dv
