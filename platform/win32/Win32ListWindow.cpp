#include "platform/win32/Win32ListWindow.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/win32/Win32Accessibility.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32DragOut.h"
#include "platform/win32/Win32ImageLists.h"
#include "platform/win32/Win32Text.h"

namespace dv {
namespace {

DWORD ViewStyle(TViewStyle style) {
  switch (style) {
    case vsIcon:
      return LVS_ICON;
    case vsSmallIcon:
      return LVS_SMALLICON;
    case vsList:
      return LVS_LIST;
    case vsReport:
      return LVS_REPORT;
  }
  // Reached only by a value outside the enumeration.
  return LVS_REPORT;
}

// The style is fixed for the window's life: a change of one of these settings
// re-creates the window. The image lists belong to whoever set them.
DWORD Style(const TCustomListView& list) {
  // LVS_OWNERDATA makes the list virtual: rows are not stored natively, and Describe answers for
  // them instead. LVS_SHAREIMAGELISTS keeps the native control from destroying the image lists
  // along with itself.
  return WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_OWNERDATA | LVS_SHAREIMAGELISTS |
         ViewStyle(list.ViewStyle()) | (list.MultiSelect() ? 0 : LVS_SINGLESEL) |
         (list.HideSelection() ? 0 : LVS_SHOWSELALWAYS) |
         (list.ShowColumnHeaders() ? 0 : LVS_NOCOLUMNHEADER) |
         (list.ColumnClick() ? 0 : LVS_NOSORTHEADER);
}

// A find request that searches by text: the control's own type-ahead asks
// with LVFI_PARTIAL | LVFI_WRAP alone, and a partial search is a text search.
bool SearchesText(UINT flags) { return (flags & (LVFI_STRING | LVFI_PARTIAL)) != 0; }

int Format(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return LVCFMT_RIGHT;
    case taCenter:
      return LVCFMT_CENTER;
    case taLeftJustify:
      break;
  }
  return LVCFMT_LEFT;
}

constexpr UINT_PTR kPaintSubclass = 0x4457;

// The empty text is drawn over what the native control painted: the list
// view paints nothing of its own, and sends no custom draw, without rows.
LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, PaintProc, kPaintSubclass);
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  }
  if (message != WM_PAINT && message != WM_PRINTCLIENT)
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
  const auto& window = *reinterpret_cast<const Win32ListWindow*>(data);
  if (message == WM_PRINTCLIENT || wParam != 0) {
    window.DrawEmptyText(reinterpret_cast<HDC>(wParam));
  } else {
    HDC dc = ::GetDC(hwnd);
    window.DrawEmptyText(dc);
    ::ReleaseDC(hwnd, dc);
  }
  return result;
}

}  // namespace

Win32ListWindow::Win32ListWindow(Win32FrontEnd& front, TCustomListView& list)
    : Win32Window(front, list), list_(list) {
  Create(WC_LISTVIEWA, Style(list), WS_EX_CLIENTEDGE);
  if (Hwnd() != nullptr)
    ::SetWindowSubclass(Hwnd(), PaintProc, kPaintSubclass, reinterpret_cast<DWORD_PTR>(this));
  ServeAccessibleList(Hwnd(), list);
}

void Win32ListWindow::DrawEmptyText(HDC dc) const {
  if (dc == nullptr || list_.Items().Count() > 0 || list_.EmptyText().empty()) return;
  RECT area{};
  ::GetClientRect(Hwnd(), &area);
  if (HWND head = ListView_GetHeader(Hwnd()); head != nullptr && ::IsWindowVisible(head)) {
    RECT bar{};
    ::GetWindowRect(head, &bar);
    area.top += bar.bottom - bar.top;
  }
  area.top += 8;
  ::InflateRect(&area, -4, 0);
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(Hwnd(), WM_GETFONT, 0, 0));
  const HGDIOBJ old_font = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  const int old_mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF old_color = ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  const std::string& text = list_.EmptyText();
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  ::SetTextColor(dc, old_color);
  ::SetBkMode(dc, old_mode);
  if (old_font != nullptr) ::SelectObject(dc, old_font);
}

void Win32ListWindow::SyncCount() {
  count_owed_ = false;
  SyncScope sync(*this);
  ::SendMessageA(Hwnd(), LVM_SETITEMCOUNT, static_cast<WPARAM>(list_.Items().Count()),
                 LVSICF_NOSCROLL);
  ::InvalidateRect(Hwnd(), nullptr, TRUE);
  // The rows may have brought a scroll bar, which narrows the rows' area.
  Fill();
}

void Win32ListWindow::SyncColumns() {
  SyncScope sync(*this);
  const TListColumns& columns = list_.Columns();
  HWND header = ListView_GetHeader(Hwnd());
  int shown = header != nullptr ? Header_GetItemCount(header) : 0;
  for (; shown > columns.Count(); --shown) ListView_DeleteColumn(Hwnd(), shown - 1);
  for (int i = 0; i < columns.Count(); ++i) {
    const TListColumn* column = columns.Item(i);
    LVCOLUMNA lv{};
    lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    lv.fmt = Format(column->Alignment());
    // Column widths are kept at 96 dots per inch, as the stored forms give them.
    lv.cx = column->Width() > 0 ? ::MulDiv(column->Width(), Screen().PixelsPerInch(), 96)
                                : column->Width();
    lv.pszText = const_cast<char*>(column->Caption().c_str());
    lv.iSubItem = i;
    const UINT message = i < shown ? LVM_SETCOLUMNA : LVM_INSERTCOLUMNA;
    ::SendMessageA(Hwnd(), message, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&lv));
  }
  SyncSortIndicator();
  Fill();
}

// The answer to a native search is a row's index, and -1 says that nothing matched.
LRESULT Win32ListWindow::FoundIndex(const std::string& typed) const {
  const TListItem* row = list_.FindTyped(typed);
  return row != nullptr ? row->Index() : -1;
}

void Win32ListWindow::Fill() {
  HWND header = ListView_GetHeader(Hwnd());
  const int count =
      std::min(header != nullptr ? Header_GetItemCount(header) : 0, list_.Columns().Count());
  const int fill = list_.FillingColumn();
  if (fill < 0 || fill >= count) return;
  SyncScope sync(*this);
  const auto own = [this](int i) {
    const int width = list_.Columns().Item(i)->Width();
    return width > 0 ? ::MulDiv(width, Screen().PixelsPerInch(), 96) : 0;
  };
  // The column that filled before has its own width again.
  if (filled_ != fill && filled_ >= 0 && filled_ < count)
    ListView_SetColumnWidth(Hwnd(), filled_, own(filled_));
  filled_ = fill;
  int others = 0;
  for (int i = 0; i < count; ++i)
    if (i != fill) others += ListView_GetColumnWidth(Hwnd(), i);
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  const int wanted = std::max(own(fill), static_cast<int>(client.right - client.left) - others);
  if (ListView_GetColumnWidth(Hwnd(), fill) != wanted)
    ListView_SetColumnWidth(Hwnd(), fill, wanted);
}

bool Win32ListWindow::OnInnerNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != ListView_GetHeader(Hwnd())) return false;
  switch (header.code) {
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW: {
      // The control fits the column to all its texts, not the native control
      // to the rows it has drawn.
      const int column = reinterpret_cast<const NMHEADERA&>(header).iItem;
      Post([list = &list_, alive = list_.LifetimeToken(), column] {
        if (!alive.expired() && column >= 0 && column < list->Columns().Count())
          list->FitColumn(column);
      });
      result = 0;
      return true;
    }
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW: {
      // The control keeps the width a person dragged a column to; the
      // filling column then gives or takes what the drag changed.
      const int column = reinterpret_cast<const NMHEADERA&>(header).iItem;
      Post([this, alive = list_.LifetimeToken(), column] {
        if (alive.expired() || column < 0 || column >= list_.Columns().Count()) return;
        const int width =
            ::MulDiv(ListView_GetColumnWidth(Hwnd(), column), 96, Screen().PixelsPerInch());
        {
          SyncScope sync(*this);
          list_.Columns().Item(column)->SetWidth(width);
        }
        Fill();
      });
      return false;
    }
    default:
      return false;
  }
}

void Win32ListWindow::Place() {
  Win32Window::Place();
  Fill();
  note_.Place(Hwnd());
}

void Win32ListWindow::SyncSortIndicator() {
  HWND header = ListView_GetHeader(Hwnd());
  if (header == nullptr) return;
  const int count = Header_GetItemCount(header);
  for (int i = 0; i < count; ++i) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    if (!Header_GetItem(header, i, &item)) continue;
    // Both arrows are cleared and at most one is put back, so the old sort column loses its arrow.
    // The other bits, such as the alignment, are kept.
    int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == list_.SortIndicatorColumn())
      format |= list_.SortIndicatorDescending() ? HDF_SORTDOWN : HDF_SORTUP;
    // An unchanged format is not written, which spares the header a repaint.
    if (format == item.fmt) continue;
    item.fmt = format;
    Header_SetItem(header, i, &item);
  }
}

void Win32ListWindow::SyncRowState(int index) {
  // The check matters beyond stale indexes: the native control reads -1 as every row, so passing
  // it on would change the whole list.
  if (index < 0 || index >= list_.Items().Count()) return;
  const TListItem* row = list_.Items().Item(index);
  SyncScope sync(*this);
  const UINT state = (row->Selected() ? LVIS_SELECTED : 0) | (row->Focused() ? LVIS_FOCUSED : 0);
  // The mask names both states, so one that is missing from state is cleared and not left as it
  // was.
  ListView_SetItemState(Hwnd(), index, state, LVIS_SELECTED | LVIS_FOCUSED);
}

void Win32ListWindow::SyncSelection() {
  SyncScope sync(*this);
  // Index -1 clears all rows with one message, so only the selected and focused rows need one of
  // their own.
  ListView_SetItemState(Hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  const int rows = list_.Items().Count();
  // With nothing selected, the walk over what may be a long list is skipped.
  if (list_.SelCount() > 0)
    for (int i = 0; i < rows; ++i)
      if (list_.Items().Item(i)->Selected()) SyncRowState(i);
  // SyncRowState writes both states, so a row that is focused and selected stays selected.
  if (const TListItem* focused = list_.ItemFocused()) SyncRowState(focused->Index());
}

void Win32ListWindow::SyncSettings() {
  ListView_SetImageList(Hwnd(), NativeImageList(list_.SmallImages()), LVSIL_SMALL);
  ListView_SetImageList(Hwnd(), NativeImageList(list_.LargeImages()), LVSIL_NORMAL);
  const COLORREF color = NativeColor(list_.Color());
  ListView_SetBkColor(Hwnd(), color);
  // The text background is set separately in the native control. With another colour the texts
  // would stand in boxes.
  ListView_SetTextBkColor(Hwnd(), color);
}

void Win32ListWindow::Handle(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::Created:
      SyncSettings();
      SyncColumns();
      SyncCount();
      SyncSelection();
      note_.Show(Hwnd(), list_.Note());
      break;
    case WindowChange::TextChanged:
      note_.Show(Hwnd(), list_.Note());
      ListDescriptionChanged(Hwnd());
      break;
    case WindowChange::ItemsReset:
    case WindowChange::ItemsInserted:
    case WindowChange::ItemsRemoved:
      // Within an update the count is set once, when the update ends.
      if (held_ > 0) {
        count_owed_ = true;
        break;
      }
      SyncCount();
      if (notice.change == WindowChange::ItemsReset) ListView_EnsureVisible(Hwnd(), 0, FALSE);
      SyncSelection();
      break;
    case WindowChange::ItemChanged:
      if (notice.index >= 0) ListView_RedrawItems(Hwnd(), notice.index, notice.index);
      break;
    case WindowChange::ItemsSorted:
      ::InvalidateRect(Hwnd(), nullptr, TRUE);
      if (held_ == 0) SyncSelection();
      break;
    case WindowChange::ColumnsChanged:
      if (!Syncing()) SyncColumns();
      break;
    case WindowChange::SelectionChanged:
    case WindowChange::FocusChanged:
      if (held_ == 0 && !count_owed_) SyncRowState(notice.index);
      break;
    case WindowChange::ScrolledTo:
      if (held_ != 0 || notice.index < 0 || notice.index >= list_.Items().Count()) break;
      if (notice.count == TCustomListView::kScrollToTop) {
        // By whole rows, from the row at the top now.
        RECT row{};
        if (ListView_GetItemRect(Hwnd(), 0, &row, LVIR_BOUNDS)) {
          const int step = row.bottom - row.top;
          ListView_Scroll(Hwnd(), 0, (notice.index - ListView_GetTopIndex(Hwnd())) * step);
        }
      } else {
        ListView_EnsureVisible(Hwnd(), notice.index, notice.count != 0);
      }
      break;
    case WindowChange::UpdatesHeld:
      if (held_++ == 0) ::SendMessageA(Hwnd(), WM_SETREDRAW, FALSE, 0);
      break;
    case WindowChange::UpdatesReleased:
      if (held_ == 0 || --held_ > 0) break;
      if (count_owed_) {
        SyncCount();
        ListView_EnsureVisible(Hwnd(), 0, FALSE);
      }
      SyncSelection();
      ::SendMessageA(Hwnd(), WM_SETREDRAW, TRUE, 0);
      ::InvalidateRect(Hwnd(), nullptr, TRUE);
      break;
    case WindowChange::PropertyChanged:
      if (notice.item == nullptr) SyncSettings();
      Fill();
      SyncSortIndicator();
      ListDescriptionChanged(Hwnd());
      ::InvalidateRect(Hwnd(), nullptr, TRUE);
      break;
    case WindowChange::Repaint:
      ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      note_.Repaint();
      break;
    default:
      break;
  }
}

template <class Item>
void Win32ListWindow::Describe(Item& item) const {
  // The count the native control holds may run ahead of the rows while an
  // update is held: such a row shows nothing until the count is set again.
  if (item.iItem < 0 || item.iItem >= list_.Items().Count()) {
    if (item.mask & LVIF_TEXT) CopyText({}, item.pszText, item.cchTextMax);
    return;
  }
  const TListItem* row = list_.Items().Item(item.iItem);
  if (item.mask & LVIF_TEXT) {
    std::string_view text;
    if (item.iSubItem == 0)
      text = row->CaptionView();
    else if (item.iSubItem - 1 < row->SubItems().Count())
      text = row->SubItems().StringView(item.iSubItem - 1);
    CopyText(text, item.pszText, item.cchTextMax);
  }
  if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = row->ImageIndex();
}

void Win32ListWindow::ApplyUserSelection() {
  const int rows = list_.Items().Count();
  // Read before the control hears anything: its notices set the native states.
  const int focused = ListView_GetNextItem(Hwnd(), -1, LVNI_FOCUSED);
  if (!list_.MultiSelect()) {
    const int selected = ListView_GetNextItem(Hwnd(), -1, LVNI_SELECTED);
    if (selected < 0)
      list_.ClearSelection();
    else if (selected < rows)
      list_.Items().Item(selected)->SetSelected(true);
  } else {
    // The native search goes upward from row to row, so the vector is sorted, as binary_search
    // below needs.
    std::vector<int> selected;
    for (int i = ListView_GetNextItem(Hwnd(), -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(Hwnd(), i, LVNI_SELECTED))
      selected.push_back(i);
    // Rows are looked up by index at each step: a handler may change them.
    for (int i = 0; i < list_.Items().Count(); ++i) {
      const bool on = std::binary_search(selected.begin(), selected.end(), i);
      // Only differences are passed on. If rows 2 and 5 are selected natively and rows 2 and 3 in
      // the control, 3 goes off, 5 goes on and 2 hears nothing.
      if (TListItem* row = list_.Items().Item(i); row->Selected() != on) row->SetSelected(on);
    }
  }
  // The count is read again, since the selection handlers may have removed rows.
  if (focused >= 0 && focused < list_.Items().Count())
    list_.Items().Item(focused)->SetFocused(true);
}

void Win32ListWindow::PostUserSelection() {
  // One action of a person can bring many notifications. The first posts the call, the rest add
  // nothing, and the call reads the final native state.
  if (selection_posted_) return;
  selection_posted_ = true;
  Post([list = &list_, alive = list_.LifetimeToken()] {
    if (alive.expired()) return;
    // Looked up again instead of capturing this: the control may have had its window re-created
    // while the call waited.
    auto* window = dynamic_cast<Win32ListWindow*>(Win32Window::Of(list));
    if (window == nullptr) return;
    // Cleared first, so a selection a person makes while the handlers run posts a call of its own.
    window->selection_posted_ = false;
    window->ApplyUserSelection();
  });
}

bool Win32ListWindow::OnNotify(const NMHDR& header, LRESULT& result) {
  result = 0;
  switch (header.code) {
    case LVN_GETDISPINFOA:
      Describe(reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header))->item);
      return true;
    case LVN_GETDISPINFOW:
      Describe(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
      return true;
    case LVN_ITEMCHANGED: {
      const auto& nm = reinterpret_cast<const NMLISTVIEW&>(header);
      if (!Syncing() && (nm.uChanged & LVIF_STATE) != 0) PostUserSelection();
      return true;
    }
    case LVN_ODSTATECHANGED:
      if (!Syncing()) PostUserSelection();
      return true;
    case LVN_COLUMNCLICK: {
      const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
      Post([list = &list_, alive = list_.LifetimeToken(), column] {
        if (!alive.expired()) list->ClickColumn(column);
      });
      return true;
    }
    case LVN_ODFINDITEMA: {
      // Type-ahead: the native control gathers the letters, the control finds by name.
      const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
      const bool text = SearchesText(find.lvfi.flags) && find.lvfi.psz != nullptr;
      result = FoundIndex(text ? find.lvfi.psz : "");
      return true;
    }
    case LVN_ODFINDITEMW: {
      const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
      std::string typed;
      if (SearchesText(find.lvfi.flags) && find.lvfi.psz != nullptr) {
        char narrow[260] = {};
        ::WideCharToMultiByte(CP_ACP, 0, find.lvfi.psz, -1, narrow, sizeof narrow, nullptr,
                              nullptr);
        typed = narrow;
      }
      result = FoundIndex(typed);
      return true;
    }
    case NM_CUSTOMDRAW: {
      // Where a person scrolled to, for a refresh to keep.
      const auto& draw = reinterpret_cast<const NMLVCUSTOMDRAW&>(header);
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        list_.WindowScrolled(ListView_GetTopIndex(Hwnd()));
      result = CDRF_DODEFAULT;
      return true;
    }
    case LVN_BEGINDRAG:
      // Past the drag distance from a press on a row: the row the press
      // chose reaches the control first, then its files are dragged out.
      if (selection_posted_) {
        selection_posted_ = false;
        ApplyUserSelection();
      }
      DragOutOfList(list_);
      return true;
    case NM_DBLCLK:
      // After the selection the click made has reached the control.
      Post([list = &list_, alive = list_.LifetimeToken()] {
        if (!alive.expired()) list->DoubleClick();
      });
      return true;
    default:
      return false;
  }
}

}  // namespace dv
