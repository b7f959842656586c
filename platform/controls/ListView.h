#pragma once
// The list view control: rows (TListItem) with a caption, sub-items and an
// icon, report columns (TListColumn), selection and focus, a text sort mode
// that keeps the rows in caption order, and sorting by any compare routine.
//
// The control keeps every row and column itself; its window only mirrors them
// and is told what changed through WindowChange notices. A front end reads the
// rows by display index (Items().Item(i)), which is O(1) once the order is
// settled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Event.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DragOut.h"
#include "platform/controls/TextView.h"

namespace dv {

class TImageList;
class TCustomListView;
class TListItem;
class TListItems;
class TListColumn;
class TListColumns;
class RowStore;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// When the rows are sorted on their own: stText whenever a caption is set,
// stData whenever Data is set, stBoth on either. The order is that of OnCompare
// when it is assigned, otherwise ascending caption order by CompareStr.
enum TSortType { stNone, stData, stText, stBoth };

// The kinds of change a row reports through Change / OnChange (bits; 0 names none).
enum TItemChange : int { ctText = 1, ctImage = 2, ctState = 8 };

using TLVChangeEvent = Event<void(TObject* Sender, TListItem* Item, int Change)>;
using TLVColumnClickEvent = Event<void(TObject* Sender, TListColumn* Column)>;
// Compare < 0: Item1 goes first; 0: equal; > 0: Item2 goes first.
using TLVCompareEvent = Event<void(TObject* Sender, TListItem* Item1, TListItem* Item2,
                                   std::intptr_t Data, int& Compare)>;
using TLVDeletedEvent = Event<void(TObject* Sender, TListItem* Item)>;
// Before a row changes (Change: a TItemChange); clearing AllowChange refuses.
using TLVChangingEvent =
    Event<void(TObject* Sender, TListItem* Item, int Change, bool& AllowChange)>;
using TLVEditingEvent = Event<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = Event<void(TObject* Sender, TListItem* Item, std::string& S)>;

enum TIconArrangement { iaTop, iaLeft };

// How the icon views lay out their icons: the list's IconOptions.
class TIconOptions : public TPersistent {
 public:
  explicit TIconOptions(TCustomListView& owner) : owner_(&owner) {}
  TIconArrangement Arrangement() const { return arrangement_; }
  void SetArrangement(TIconArrangement value);
  bool AutoArrange() const { return auto_arrange_; }
  void SetAutoArrange(bool value);
  bool WrapText() const { return wrap_text_; }
  void SetWrapText(bool value);

 private:
  TCustomListView* owner_;
  TIconArrangement arrangement_ = iaTop;
  bool auto_arrange_ = false;
  bool wrap_text_ = true;
};

// A compare routine for CustomSort: < 0 when Item1 goes first, 0 when equal,
// > 0 when Item2 goes first. Any routine is safe, also one that is not a
// consistent order: the sort stays in bounds and keeps every row.
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, std::intptr_t lParam)>;

// A row's texts after its caption: the text of column k is sub-item k-1.
// Stored with the caption, packed in one buffer of exactly the size needed,
// so a row's texts cost one small piece of memory. Strings() gives a copy
// that the caller keeps; StringView() gives the stored bytes without a copy,
// for loops over many rows, valid until the next change of the row's texts.
class TSubItems {
 public:
  TSubItems(const TSubItems&) = delete;
  TSubItems& operator=(const TSubItems&) = delete;

  // Appends a text; returns its index.
  int Add(std::string_view s);
  int Count() const { return static_cast<int>(count_); }
  // The text at index; EListError when out of range.
  std::string Strings(int index) const { return std::string(StringView(index)); }
  std::string operator[](int index) const { return Strings(index); }
  std::string_view StringView(int index) const;
  void SetStrings(int index, std::string_view s);
  void Delete(int index);
  void Clear();

 private:
  friend class TListItem;
  friend class TListItems;
  TSubItems() = default;
  ~TSubItems() = default;
  TListItem& Row();
  // Byte offset of entry e (entry 0 is the caption; e == Count() + 1 gives
  // the end).
  std::size_t Offset(std::size_t entry) const;
  std::size_t Size() const { return Offset(count_ + 1); }
  void CheckIndex(int index) const;
  // Replaces bytes [from, to) of the buffer by the entry of text (none when
  // null; a NUL after it when terminated) in a new buffer of exactly the size
  // needed, with count sub-items afterwards.
  void Splice(std::size_t from, std::size_t to, const std::string_view* text, bool terminated,
              std::uint32_t count);

  // Per entry: its length as a base-128 number, then its bytes; the caption
  // first, followed by a NUL. Null while the caption is empty and there are
  // no sub-items. A piece of the row's store.
  char* bytes_ = nullptr;
  std::uint32_t count_ = 0;
};

// One row. Owned by its list's TListItems; pointers to it stay valid until the
// row is deleted (a sort moves no row object). A row is its texts' holder: the
// sub-items are a private part of it, and find it without a pointer of their own.
class TListItem : private TSubItems {
 public:
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems* Owner() const;
  TCustomListView* ListView() const;

  // The first column's text. Setting it in the stText / stBoth sort mode
  // moves the row to its place in the sort order.
  std::string Caption() const { return CaptionView().str(); }
  // The same without a copy, for loops over many rows: valid until the
  // caption changes or the row goes.
  TextView CaptionView() const;
  void SetCaption(std::string_view value);
  // The caption and then every sub-item, in column order, without a copy
  // and valid as CaptionView and StringView are; found in one walk over the
  // row's texts (StringView(i) walks from the first each time), for loops
  // that take all texts of many rows. views is cleared first.
  void TextViews(std::vector<std::string_view>& views) const;

  TSubItems& SubItems() { return *this; }
  const TSubItems& SubItems() const { return *this; }

  // Index into the list's small (or large) image list; -1 for none.
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int value);

  // Display position, counted from 0; -1 once the row has left the list
  // (as OnDeletion sees it).
  int Index() const;

  // Selection and focus; each change is reported through Change(ctState)
  // (text and image changes made through these calls are not: the caller made
  // them). Without MultiSelect, selecting a row deselects the others first.
  bool Selected() const { return (flags_ & kSelected) != 0; }
  void SetSelected(bool value);
  // At most one row has the focus; focusing one takes it from the other.
  bool Focused() const { return (flags_ & kFocused) != 0; }
  void SetFocused(bool value);

  // An application value, not owned. Setting it in the stData / stBoth sort
  // mode moves the row to its place in the sort order.
  void* Data() const { return data_; }
  void SetData(void* value);

  // Scrolls the row into view: partly visible is enough when partial_ok.
  void MakeVisible(bool partial_ok);

  // Deletes this row (the object is destroyed).
  void Delete();

 private:
  friend class TListItems;
  friend class TSubItems;
  TListItem() = default;
  ~TListItem() = default;
  // Where the row and its texts live (found from the row's address).
  RowStore& Store() const;
  void TextChanged(int change);

  static constexpr std::uint8_t kSelected = 1;
  static constexpr std::uint8_t kFocused = 2;

  // A million rows cost a million times this: index_ first fills the tail
  // of the sub-items' part.
  int index_ = 0;  // kept current by every change of the order
  void* data_ = nullptr;
  int image_index_ = -1;
  std::uint8_t flags_ = 0;
};

// The rows, in display order.
class TListItems {
 public:
  explicit TListItems(TCustomListView& owner);
  ~TListItems();
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  TCustomListView* Owner() const { return owner_; }

  // Appends a new, empty row and returns it. The row stays last until its
  // caption (or, in stData, its Data) is set in a sorting mode.
  TListItem* Add();
  int Count() const { return static_cast<int>(rows_.size()); }
  // The row at display position index; EListError when out of range.
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  // Removes every row (the whole-list delete). OnDeletion runs for each row
  // once it has left the list (not while the control is destroyed).
  void Clear();
  // Removes the row at index; EListError when out of range.
  void Delete(int index);
  // Add, Clear and Delete raise EInvalidOperation when called from a compare
  // routine during a sort.

  // Holds the window's repaints; counted. The window is needed, so the first
  // call may create it (and a derived control's CreateWnd may fill the rows
  // then). While held, rows are only marked unsorted; the order is settled once
  // at the last EndUpdate or at the first read that depends on it, and the
  // window gets one ItemsReset if the rows changed.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  // Holds updates for a scope. Its end releases them also when an error
  // unwinds the scope; a sort that fails then is left for the next read.
  class UpdateLock {
   public:
    explicit UpdateLock(TListItems& items);
    ~UpdateLock() noexcept(false);
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

   private:
    TListItems* items_;
    int exceptions_;
  };
  [[nodiscard]] UpdateLock HoldUpdates() { return UpdateLock(*this); }

  // While updates are held (a long listing), puts the rows so far in order
  // and lets the window show them: it is told ItemsShown with their number
  // and may read them through ShownItem, without settling the order of the
  // rows added since. Any change of their order or number before the
  // updates end tells the window ItemsShown with 0 (show none); the last
  // EndUpdate ends the showing with its reset. Outside updates, and for a
  // window that shows no rows before the reset, it does nothing.
  void ShowSoFar();
  // The rows the window was last shown while updates are held (0: none).
  int Shown() const { return shown_; }
  // The row at index among those shown (null outside them); the row at
  // that index outside updates.
  TListItem* ShownItem(int index) const;

 private:
  friend class TListItem;
  friend class TCustomListView;

  // A row's text, image or data changed; sort_trigger: in a sorting mode the
  // change owes a sort.
  void RowChanged(TListItem& row, int change, bool sort_trigger);
  void SetRowSelected(TListItem& row, bool value);
  // reported: asks OnChanging and fires OnChange, as every change of the
  // focus by a person or a program does.
  void SetRowFocused(TListItem& row, bool value, bool reported = true);
  // Tells the window of a change of the rows, or marks it for the one
  // ItemsReset at the end of the update.
  void Report(WindowChange change, const TListItem* row, int index, int count);

  // Order bookkeeping (see ListItems.cpp).
  bool SortTrigger(TListItem& row);
  bool Reposition(std::size_t p);
  void EnsureOrder() const;
  // whole: a long tail is sorted with the rest by sort keys rather than
  // merged into it (cheaper for a listing's rows shown on the way).
  bool SettleOrder(bool whole = false);
  bool CommitOrder(const std::vector<TListItem*>& order);
  void Renumber(std::size_t from, std::size_t to);
  void OrderChanged(bool changed);
  // Sorts all rows in the list's own order (at once unless updates are held).
  void SortAll();
  void SortByRoutine(const TLVCompare& routine, std::intptr_t lParam);
  // text(row) for every row in display order; no row may be added or removed
  // meanwhile.
  std::vector<std::string_view> RowTexts(
      const std::function<std::string_view(const TListItem&)>& text);
  void SortByPermutation(const std::vector<std::uint32_t>& order);
  // Puts rows [offset, offset + perm.size()) in the order perm gives (the row
  // at offset + perm[i] goes to offset + i), in place; true when any moved.
  bool PermuteRows(const std::vector<std::uint32_t>& perm, std::size_t offset);
  void CheckNotSorting() const;
  // The rows shown while held are about to move or go: the window shows none.
  void HideShown();
  int CompareRows(TListItem* a, TListItem* b) const;
  // Takes the row at index out of the list; it stays alive until FreeRow.
  TListItem* Detach(std::size_t index);
  void FreeRow(TListItem* row) noexcept;

  TCustomListView* owner_;
  std::unique_ptr<RowStore> store_;  // the rows and their texts
  std::vector<TListItem*> rows_;
  // Rows deleted one by one whose handlers still run, and the stores of
  // cleared rows kept for them.
  int pending_deletes_ = 0;
  std::vector<std::unique_ptr<RowStore>> retired_;
  int update_count_ = 0;
  bool changed_while_held_ = false;
  int shown_ = 0;
  // Rows [0, sorted_prefix_) are in sort order; a sort of all rows is owed
  // when sort_owed_ is set.
  std::size_t sorted_prefix_ = 0;
  bool sort_owed_ = false;
  bool sorting_ = false;
  int selected_count_ = 0;
  TListItem* focused_ = nullptr;
};

// One report column.
class TListColumn {
 public:
  TListColumn(const TListColumn&) = delete;
  TListColumn& operator=(const TListColumn&) = delete;

  TListColumns* Collection() const { return owner_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view value);
  // Width in pixels.
  int Width() const { return width_; }
  void SetWidth(int value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Position among the columns, counted from 0.
  int Index() const { return index_; }

 private:
  friend class TListColumns;
  explicit TListColumn(TListColumns& owner) : owner_(&owner) {}

  TListColumns* owner_;
  std::string caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  int index_ = 0;
};

// The columns, left to right.
class TListColumns {
 public:
  explicit TListColumns(TCustomListView& owner);
  ~TListColumns();
  TListColumns(const TListColumns&) = delete;
  TListColumns& operator=(const TListColumns&) = delete;

  TCustomListView* Owner() const { return owner_; }
  // Appends a new column (empty caption, 50 pixels, left-justified).
  TListColumn* Add();
  int Count() const { return static_cast<int>(columns_.size()); }
  // EListError when out of range.
  TListColumn* Item(int index) const;
  TListColumn* operator[](int index) const { return Item(index); }
  void Clear();
  void Delete(int index);

  // Holds the ColumnsChanged notice until the last EndUpdate; counted.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  class UpdateLock {
   public:
    explicit UpdateLock(TListColumns& columns) : columns_(&columns) { columns.BeginUpdate(); }
    ~UpdateLock() { columns_->EndUpdate(); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

   private:
    TListColumns* columns_;
  };
  [[nodiscard]] UpdateLock HoldUpdates() { return UpdateLock(*this); }

 private:
  friend class TListColumn;
  void Changed();

  TCustomListView* owner_;
  std::vector<std::unique_ptr<TListColumn>> columns_;
  int update_count_ = 0;
  bool changed_while_held_ = false;
  int shown_ = 0;
};

class TCustomListView : public TWinControl {
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListItems& Items() { return items_; }
  const TListItems& Items() const { return items_; }
  TListColumns& Columns() { return columns_; }
  const TListColumns& Columns() const { return columns_; }
  // Columns().Item(index).
  TListColumn* Column(int index) const { return columns_.Item(index); }

  // Window style settings: changing one while the window exists re-creates
  // the window (rows and columns are kept; CreateWnd runs again).
  TViewStyle ViewStyle() const { return view_style_; }
  void SetViewStyle(TViewStyle value);
  // Captions cannot be edited in place.
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // Off: one selected row at most (turning it off keeps only the first).
  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value);
  bool ShowColumnHeaders() const { return show_column_headers_; }
  void SetShowColumnHeaders(bool value);
  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool value);
  // A text the window shows in its empty area while there are no rows (why a
  // folder shows nothing, say); empty for none.
  const std::string& EmptyText() const { return empty_text_; }
  void SetEmptyText(std::string value);

  // A line the window shows over the rows' area (how far a long listing has
  // got, that it was cut short); empty for none. Shown at once.
  const std::string& Note() const { return note_; }
  void SetNote(std::string value);

  TIconOptions& IconOptions() { return icon_options_; }
  const TIconOptions& IconOptions() const { return icon_options_; }

  // Column header clicks are reported (ColClick, OnColumnClick) only while on.
  bool ColumnClick() const { return column_click_; }
  void SetColumnClick(bool value);
  // The column that takes the width the columns leave in the window, or
  // gives back what they need beyond it down to its own Width: -1 for the
  // last one. The window shows it so; its Width stays as set.
  int FillColumn() const { return fill_column_; }
  void SetFillColumn(int value);
  // The column FillColumn names among those there are; -1 with no columns.
  int FillingColumn() const;

  // The width a column needs for its caption and the longest text under it
  // (the rows' captions under the first, with their small icons); FitColumn
  // makes it the column's Width, FitColumns every column's (Ctrl+plus).
  int FittingWidth(int index) const;
  void FitColumn(int index);
  void FitColumns();

  // The column whose header shows the sort indicator (-1: none) and the
  // direction it shows. Only shown: the rows are not sorted by it.
  int SortIndicatorColumn() const { return sort_indicator_column_; }
  bool SortIndicatorDescending() const { return sort_indicator_descending_; }
  void SetSortIndicator(int column, bool descending);

  // Switching to a sorting mode sorts the rows at once.
  TSortType SortType() const { return sort_type_; }
  void SetSortType(TSortType value);

  // Image lists, not owned: whoever owns one clears it here before freeing it.
  TImageList* LargeImages() const { return large_images_; }
  void SetLargeImages(TImageList* value);
  TImageList* SmallImages() const { return small_images_; }
  void SetSmallImages(TImageList* value);

  // The first selected row in display order, or null; setting it selects that
  // row alone (null clears the selection).
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  int SelCount() const { return items_.selected_count_; }
  void ClearSelection();
  // The row with the focus, or null.
  TListItem* ItemFocused() const { return items_.focused_; }
  void SetItemFocused(TListItem* item);
  // Gives item the focus as the list's own keeping of a person's place (the
  // row a person came from, after a move into another folder): the window
  // shows it, and neither OnChanging nor OnChange hears of it.
  void PlaceFocus(TListItem* item);

  // The first row in display order, from StartIndex (Inclusive) or the row
  // after it, whose caption equals Value, or begins with it when Partial,
  // ignoring letter case (CompareText). With Wrap the search goes on from the
  // top up to the start; without it, it stops at the last row. Null if none.
  TListItem* FindCaption(int StartIndex, std::string_view Value, bool Partial, bool Inclusive,
                         bool Wrap) const;

  // The row at the top of the view, as the window last reported it (0 before
  // it has), and scrolling so that a row stands at the top.
  int TopIndex() const { return top_index_; }
  void ScrollToTop(TListItem* item);
  // From the window: a person (or the window itself) scrolled.
  void WindowScrolled(int top_index) { top_index_ = top_index; }
  // The Count of a ScrolledTo notice that asks for the row at the top.
  static constexpr int kScrollToTop = 2;

  // Type-ahead: the first row from the top whose name as a person reads it
  // begins with text (letter case ignored), or null. The name is the
  // caption; a derived list may show names otherwise.
  virtual TListItem* FindTyped(std::string_view text) const;
  // A cell's text as assistive technology reads it: the caption (column 0)
  // or the sub-item column - 1, without the blanks that pad it; a derived
  // list may say what kind of row it is instead.
  virtual std::string SpokenText(const TListItem& item, int column) const;
  // Type-ahead from the window: the row found is focused, selected and
  // shown; false when none is.
  bool TypeAhead(std::string_view text);

  // Sorts all rows in the list's own order (OnCompare, else caption order).
  bool AlphaSort();
  // Sorts all rows by SortProc (stable: equal rows keep their order). An empty
  // routine means the list's own order. A routine that throws leaves the
  // order unchanged.
  bool CustomSort(const TLVCompare& SortProc, std::intptr_t lParam);
  // Sorts all rows by a text of each (in CompareStr order), read once per row;
  // stable, also when descending (equal texts keep their order). For sorting
  // many rows by a column: the view must stay valid while the rows are not
  // changed (a view of the row's own texts does).
  void SortBy(const std::function<std::string_view(const TListItem&)>& text, bool descending);
  // A routine that returns a copy (Caption(), Strings()) would hand the sort
  // a view of a text already gone: give it CaptionView() or StringView().
  template <class Text>
  requires std::is_same_v<std::remove_cvref_t<std::invoke_result_t<Text&, const TListItem&>>,
                          std::string>
  void SortBy(Text&& text, bool descending) = delete;
  // The same with ready sort keys (SortKey or any bytes): keys[i] belongs to
  // the row at display position i and plain byte order decides; EListError
  // when there are not exactly Count() keys.
  void SortByKeys(std::vector<std::string> keys, bool descending);

  // Entries for the front end: a click on a column header (by index), a double
  // click on the list.
  void ClickColumn(int index);
  void DoubleClick();
  // Asks to start editing item's caption in place: refused while read-only,
  // otherwise OnEditing decides.
  bool UserBeginEdit(TListItem* item);
  // Ends an in-place edit with text: refused while read-only; otherwise
  // OnEdited may change text, which then becomes the caption.
  bool UserEndEdit(TListItem* item, std::string text);
  // From the window, as rows are dragged out to another program: the paths
  // OnDragOut offers (none while it is unassigned).
  std::vector<std::string> DragOutPaths();

  TLVChangingEvent OnChanging;
  TLVChangeEvent OnChange;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVDeletedEvent OnDeletion;
  TLVDeletedEvent OnInsert;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TDragOutEvent OnDragOut;

 protected:
  // Ctrl+1 ... Ctrl+9 click the header of column 1 ... 9, for sorting
  // from the keyboard; Ctrl+plus fits the columns in report style.
  void ControlKeyDown(std::uint16_t& Key, TShiftState Shift) override;
  // A row is about to change (change: TItemChange bits): asks OnChanging.
  virtual bool CanChange(TListItem* Item, int Change);
  // Fires OnEditing; the result allows the edit.
  virtual bool CanEdit(TListItem* Item);
  // Creates the window; derived controls extend it (it runs again on every
  // re-creation).
  void CreateWnd() override;
  // A row changed (change: TItemChange bits, 0 for none): fires OnChange.
  virtual void Change(TListItem* Item, int Change);
  // A column header was clicked while ColumnClick is on: fires OnColumnClick.
  virtual void ColClick(TListColumn* Column);
  // A double click: fires OnDblClick.
  virtual void DblClick();
  // A row is about to be deleted: fires OnDeletion.
  virtual void Delete(TListItem* Item);
  // A row was added: fires OnInsert.
  virtual void InsertItem(TListItem* Item);

 private:
  friend class TListItems;
  friend class TListItem;
  friend class TListColumns;
  friend class TIconOptions;
  // HandleNeeded, safe to re-enter from a CreateWnd that fills the rows.
  void EnsureWindow();
  void Notify(WindowChange change, const void* item = nullptr, int index = -1, int count = 0);
  void StyleChanged();

  TListItems items_;
  TListColumns columns_;
  TIconOptions icon_options_{*this};
  TViewStyle view_style_ = vsIcon;
  TSortType sort_type_ = stNone;
  TImageList* large_images_ = nullptr;
  TImageList* small_images_ = nullptr;
  std::string empty_text_;
  int sort_indicator_column_ = -1;
  int top_index_ = 0;
  bool sort_indicator_descending_ = false;
  std::string note_;
  bool read_only_ = false;
  bool multi_select_ = false;
  bool show_column_headers_ = true;
  bool hide_selection_ = true;
  bool column_click_ = true;
  int fill_column_ = -1;
  bool creating_window_ = false;
  bool destroying_ = false;
};

}  // namespace dv
