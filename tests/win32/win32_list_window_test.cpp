// The native list view as a virtual list: the count, the cells asked back
// from the rows, the columns, one count per listing, and header clicks,
// double clicks and selections going to the control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"
#include "platform/win32/Win32ListWindow.h"
#include "shown_pixels.h"

namespace dv {
namespace {

using test::ShownPixels;

// Counts the count changes the list view gets (ListView_SetItemCountEx).
WNDPROC original_proc = nullptr;
// Kept outside the fixture because a window procedure is a plain function with no captured state.
// The test that uses it sets it to 0 first.
int count_messages = 0;
// Stands in front of the list's own window procedure, counts one kind of message and hands every
// message on unchanged, so the list behaves as usual while it is watched. original_proc must hold
// the former procedure by the time a message arrives.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LVM_SETITEMCOUNT) ++count_messages;
  return ::CallWindowProcA(original_proc, hwnd, message, wParam, lParam);
}

class ListWindowTest : public test::FrontEndTest {
 protected:
  ListWindowTest() : list_(Add<TCustomListView>(0, 0, 380, 250)) {
    list_.SetViewStyle(vsReport);
    TListColumn* name = list_.Columns().Add();
    name->SetCaption("File Name");
    name->SetWidth(120);
    TListColumn* size = list_.Columns().Add();
    size->SetCaption("Size");
    size->SetWidth(80);
    size->SetAlignment(taRightJustify);
    Fill({"a.txt", "b.txt", "SUB"});
    form.Show();
    hwnd_ = Hwnd(list_);
  }

  // Replaces all rows as one listing: hold lives until the function returns, so the clearing and
  // all the additions fall within a single update. The name "SUB" gives a row with the caption
  // "SUB" and the sub-item "3 bytes".
  void Fill(const std::vector<std::string>& names) {
    auto hold = list_.Items().HoldUpdates();
    list_.Items().Clear();
    for (const std::string& name : names) {
      TListItem* row = list_.Items().Add();
      row->SetCaption(name);
      row->SubItems().Add(std::to_string(name.size()) + " bytes");
    }
  }
  // Reads the text from the native window and not from the rows. Column 0 is the caption and
  // column 1 the first sub-item; the buffer starts out empty, so a cell that yields nothing reads
  // as "".
  std::string Cell(int row, int column) const {
    char text[260] = {};
    ListView_GetItemText(hwnd_, row, column, text, sizeof text);
    return text;
  }
  int NativeCount() const { return ListView_GetItemCount(hwnd_); }
  // The middle of a row's first cell, in the list's client co-ordinates.
  LPARAM RowPoint(int row) const {
    RECT r{};
    ListView_GetItemRect(hwnd_, row, &r, LVIR_LABEL);
    return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  TCustomListView& list_;
  HWND hwnd_ = nullptr;
};

TEST_F(ListWindowTest, RowsAndCellsAreAskedBackFromTheControl) {
  ASSERT_NE(hwnd_, nullptr);
  EXPECT_EQ(NativeCount(), 3);
  EXPECT_EQ(Cell(0, 0), "a.txt");
  EXPECT_EQ(Cell(2, 0), "SUB");
  EXPECT_EQ(Cell(2, 1), "3 bytes");
  EXPECT_EQ(Cell(0, 5), "");  // no such sub-item
  list_.Items().Item(1)->SetCaption("renamed.txt");
  EXPECT_EQ(Cell(1, 0), "renamed.txt");
  // Deleting row 0 moves the renamed row from index 1 to 0, so a cell the window had merely
  // remembered would show up as the wrong text.
  list_.Items().Delete(0);
  EXPECT_EQ(NativeCount(), 2);
  EXPECT_EQ(Cell(0, 0), "renamed.txt");
}

// The native type-ahead asks the control, which finds by name; and the
// sorted column carries the header's arrow in its direction.
TEST_F(ListWindowTest, TypeAheadAndTheSortArrowComeFromTheControl) {
  // Sends the search that typing in the list makes, for a caption beginning with the typed text.
  // The start index -1 means from the first row, and a result of -1 means no match; "su" finding
  // "SUB" shows that case does not count.
  const auto find = [this](const char* typed) {
    LVFINDINFOA info{};
    info.flags = LVFI_STRING | LVFI_PARTIAL;
    info.psz = typed;
    return static_cast<int>(::SendMessageA(hwnd_, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&info)));
  };
  EXPECT_EQ(find("b"), 1);
  EXPECT_EQ(find("su"), 2);
  EXPECT_EQ(find("zz"), -1);

  HWND header = ListView_GetHeader(hwnd_);
  const auto format = [header](int i) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, i, &item);
    // Keeps only the two arrow bits, since the format also carries the alignment, which differs
    // between these columns.
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  };
  EXPECT_EQ(format(0), 0);
  list_.SetSortIndicator(1, true);
  EXPECT_EQ(format(0), 0);
  EXPECT_EQ(format(1), HDF_SORTDOWN);
  // Moving the indicator must also clear the old column's arrow, hence the check of both columns.
  // The flag is true for descending, shown as the down arrow, and false for ascending.
  list_.SetSortIndicator(0, false);
  EXPECT_EQ(format(0), HDF_SORTUP);
  EXPECT_EQ(format(1), 0);
}

// The find requests the native control sends a virtual list's parent: its
// own type-ahead asks with LVFI_PARTIAL | LVFI_WRAP and no LVFI_STRING.
TEST_F(ListWindowTest, FindRequestsWithTheNativeFlagsFindByName) {
  Fill({"apple.txt", "banana.txt", "cherry", "Chart.doc"});
  HWND parent = ::GetParent(hwnd_);
  const auto ask = [&](UINT flags, const char* typed, bool wide) {
    if (wide) {
      wchar_t text[64] = {};
      ::MultiByteToWideChar(CP_ACP, 0, typed, -1, text, 64);
      NMLVFINDITEMW find{};
      find.hdr = {hwnd_, 0, LVN_ODFINDITEMW};
      find.lvfi.flags = flags;
      find.lvfi.psz = text;
      return static_cast<int>(
          ::SendMessageW(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&find)));
    }
    NMLVFINDITEMA find{};
    find.hdr = {hwnd_, 0, LVN_ODFINDITEMA};
    find.lvfi.flags = flags;
    find.lvfi.psz = typed;
    return static_cast<int>(::SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&find)));
  };
  const struct {
    UINT flags;
    const char* typed;
    int found;
  } kCases[] = {
      {LVFI_PARTIAL | LVFI_WRAP, "ban", 1},
      {LVFI_PARTIAL | LVFI_WRAP, "CH", 2},
      {LVFI_PARTIAL | LVFI_WRAP, "chA", 3},
      {LVFI_PARTIAL | LVFI_WRAP, "zzz", -1},
      {LVFI_PARTIAL, "a", 0},
      {LVFI_STRING | LVFI_PARTIAL, "cher", 2},
      {LVFI_STRING, "banana", 1},
      {LVFI_PARAM, "apple", -1},
  };
  for (const bool wide : {false, true})
    for (const auto& c : kCases)
      EXPECT_EQ(ask(c.flags, c.typed, wide), c.found)
          << c.typed << " flags " << c.flags << (wide ? " (wide)" : "");
}

// Letters typed into the list reach the native control's own type-ahead,
// whose row becomes the control's selection.
TEST_F(ListWindowTest, TypedLettersSelectTheRowTheyBegin) {
  Fill({"apple.txt", "banana.txt", "cherry", "Chart.doc"});
  ::SetFocus(hwnd_);
  const auto type = [this](const char* letters) {
    for (const char* c = letters; *c != '\0'; ++c)
      ::SendMessageA(hwnd_, WM_CHAR, static_cast<unsigned char>(*c), 1);
    Pump();
    return list_.Selected() != nullptr ? list_.Selected()->Caption() : std::string("(none)");
  };
  EXPECT_EQ(type("ban"), "banana.txt");
  ::Sleep(1100);  // a pause begins a new search
  EXPECT_EQ(type("cha"), "Chart.doc");
  EXPECT_EQ(list_.ItemFocused(), list_.Items().Item(3));
  ::Sleep(1100);
  EXPECT_EQ(type("zzz"), "Chart.doc");  // nothing found keeps the selection
}

TEST_F(ListWindowTest, ColumnsShowCaptionsWidthsAndAlignment) {
  char text[64] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = text;
  column.cchTextMax = sizeof text;
  ASSERT_TRUE(ListView_GetColumn(hwnd_, 1, &column));
  EXPECT_STREQ(text, "Size");
  // The last column fills the width the first leaves.
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 0), 120);
  EXPECT_EQ(column.cx, client.right - client.left - 120);
  // The format field can hold other bits beside the alignment, so it is masked before the
  // comparison.
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
  list_.Columns().Delete(1);
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(hwnd_)), 1);
}

// The filling column takes the width the others leave and never less than
// its own; the control's widths stay as set.
TEST_F(ListWindowTest, TheFillingColumnTakesTheWidthTheOthersLeave) {
  list_.SetFillColumn(0);
  Pump();
  for (const int width : {380, 600, 150, 380}) {
    SCOPED_TRACE(width);
    list_.SetBounds(0, 0, width, 250);
    Pump();
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 1), 80);
    EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 0),
              std::max<int>(120, client.right - client.left - 80));
    EXPECT_EQ(list_.Column(0)->Width(), 120);
    EXPECT_EQ(list_.Column(1)->Width(), 80);
  }
}

// A column a person drags keeps its width in the control, and the filling
// column gives or takes what the drag changed.
TEST_F(ListWindowTest, ADraggedColumnKeepsItsWidth) {
  list_.SetFillColumn(0);
  Pump();
  HWND header = ListView_GetHeader(hwnd_);
  // What a drag of a divider leaves: the native width, and the header's
  // notice that the drag has ended.
  const auto drag = [&](int column, int width) {
    ListView_SetColumnWidth(hwnd_, column, width);
    NMHEADERA ended{};
    ended.hdr.hwndFrom = header;
    ended.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(header));
    ended.hdr.code = HDN_ENDTRACKA;
    ended.iItem = column;
    ::SendMessageA(hwnd_, WM_NOTIFY, ended.hdr.idFrom, reinterpret_cast<LPARAM>(&ended));
    Pump();
  };
  // The second column dragged wider: the filling one gives what it had
  // beyond its own width.
  drag(1, 110);
  EXPECT_EQ(list_.Column(1)->Width(), 110);
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const int filled = std::max<int>(120, client.right - client.left - 110);
  EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 0), filled);
  EXPECT_EQ(list_.Column(0)->Width(), 120);
  // The filling column dragged wider than the window leaves keeps that width.
  drag(0, filled + 100);
  EXPECT_EQ(list_.Column(0)->Width(), filled + 100);
  EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 0), filled + 100);
}

// A double click on a divider fits the column before it to its longest text,
// as the control measures it; Ctrl+plus fits every column.
TEST_F(ListWindowTest, ADividerDoubleClickOrCtrlPlusFitsColumns) {
  const std::string longest = "a name far longer than the column is wide, and then some.txt";
  Fill({"a.txt", longest});
  HWND header = ListView_GetHeader(hwnd_);
  ::SendMessageA(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(120, 5));
  ::SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(120, 5));
  Pump();
  EXPECT_EQ(list_.Column(0)->Width(), list_.FittingWidth(0));
  EXPECT_GT(list_.Column(0)->Width(), 200);
  EXPECT_EQ(ListView_GetColumnWidth(hwnd_, 0), list_.Column(0)->Width());
  EXPECT_EQ(list_.Column(1)->Width(), 80);

  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  ::SendMessageA(hwnd_, WM_KEYDOWN, VK_ADD, 0);
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  Pump();
  EXPECT_EQ(list_.Column(1)->Width(), list_.FittingWidth(1));
  EXPECT_LT(list_.Column(1)->Width(), 80);
}

// A list without rows shows why in its empty area (a folder that may not be
// read, say), and only while it has no rows.
TEST_F(ListWindowTest, TheEmptyTextIsDrawnWhileThereAreNoRows) {
  const COLORREF gray = ::GetSysColor(COLOR_GRAYTEXT);
  Fill({});
  const int bare = ShownPixels(hwnd_, gray);
  list_.SetEmptyText("Access is denied.");
  const int with_text = ShownPixels(hwnd_, gray);
  EXPECT_GT(with_text, bare + 20);
  Fill({"a.txt"});
  EXPECT_LT(ShownPixels(hwnd_, gray), with_text);
  Fill({});
  EXPECT_EQ(ShownPixels(hwnd_, gray), with_text);
  list_.SetEmptyText("");
  EXPECT_EQ(ShownPixels(hwnd_, gray), bare);
}

// The note stands over the rows in the list's lower left corner, above the
// list, and goes when it is emptied.
TEST_F(ListWindowTest, TheNoteIsShownOverTheRows) {
  list_.SetNote("Reading the folder: 1,200 entries");
  auto* window = static_cast<Win32ListWindow*>(Win32Window::Of(&list_));
  HWND note = window->Note().Hwnd();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(::IsWindowVisible(note));
  char text[128] = {};
  ::GetWindowTextA(note, text, sizeof text);
  EXPECT_STREQ(text, "Reading the folder: 1,200 entries");
  RECT list_rect{}, note_rect{}, overlap{};
  ::GetWindowRect(hwnd_, &list_rect);
  ::GetWindowRect(note, &note_rect);
  EXPECT_TRUE(::IntersectRect(&overlap, &list_rect, &note_rect));
  EXPECT_TRUE(::EqualRect(&overlap, &note_rect));  // inside the list
  EXPECT_GT(note_rect.top, (list_rect.top + list_rect.bottom) / 2);
  bool above = false;
  for (HWND h = ::GetWindow(note, GW_HWNDNEXT); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    above = above || h == hwnd_;
  EXPECT_TRUE(above);
  EXPECT_GT(ShownPixels(note, ::GetSysColor(COLOR_INFOTEXT)), 20);

  // It follows the list when the list moves and grows.
  list_.SetBounds(0, 0, 380, 280);
  RECT moved{};
  ::GetWindowRect(note, &moved);
  EXPECT_EQ(moved.top - note_rect.top, 30);

  list_.SetNote("");
  EXPECT_FALSE(::IsWindowVisible(note));
}

TEST_F(ListWindowTest, AListingSetsTheCountOnce) {
  // The counting procedure goes in after the fixture has filled and shown the list, so those
  // earlier counts are left out.
  original_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  count_messages = 0;
  std::vector<std::string> names;
  for (int i = 0; i < 500; ++i) names.push_back("file" + std::to_string(i));
  Fill(names);
  ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc));
  // One message has to cover the clearing and all 500 additions; a count sent at each change would
  // give hundreds.
  EXPECT_EQ(count_messages, 1);
  EXPECT_EQ(NativeCount(), 500);
  EXPECT_EQ(Cell(499, 0), "file499");
}

TEST_F(ListWindowTest, HeaderClicksReachTheControl) {
  std::vector<int> clicked;
  list_.OnColumnClick = [&](TObject*, TListColumn* column) { clicked.push_back(column->Index()); };
  // A press and release on the second column's header.
  HWND header = ListView_GetHeader(hwnd_);
  // The first column is 120 pixels wide, so x = 140 lies 20 pixels inside the second, whose index
  // is 1.
  const LPARAM at = MAKELPARAM(120 + 20, 5);
  ::SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(header, WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(ListWindowTest, ADoubleClickSelectsTheRowFirstThenReachesTheControl) {
  std::vector<std::string> seen;
  // The selection is read inside the handler, so the test fails if the double click arrives before
  // the row is selected, even if the selection is right afterwards.
  list_.OnDblClick = [&](TObject*) {
    seen.push_back(list_.Selected() != nullptr ? list_.Selected()->Caption() : "(none)");
  };
  // The messages below follow the order in which Windows delivers a double click: press, release,
  // double click in place of the second press, release.
  const LPARAM at = RowPoint(2);
  ::SendMessageA(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(hwnd_, WM_LBUTTONUP, 0, at);
  ::SendMessageA(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::SendMessageA(hwnd_, WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(seen, std::vector<std::string>{"SUB"});
  EXPECT_EQ(list_.ItemFocused(), list_.Items().Item(2));
}

TEST_F(ListWindowTest, TheProgramsSelectionIsShownAndSurvivesAListing) {
  list_.Items().Item(1)->SetSelected(true);
  // Starting at -1 searches from the first row; the result is the index of the next selected row,
  // or -1 if there is none.
  EXPECT_EQ(ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED), 1);
  list_.ClearSelection();
  EXPECT_EQ(ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED), -1);
  // The new listing below also has a row at index 2, so a selection the native window kept by
  // index would show up there on "z".
  list_.Items().Item(2)->SetSelected(true);
  Fill({"x", "y", "z", "w"});  // a new listing selects nothing
  EXPECT_EQ(list_.SelCount(), 0);
  EXPECT_EQ(ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED), -1);
}

TEST_F(ListWindowTest, AnErrorInAHandlerReachesTheErrorReport) {
  list_.OnColumnClick = [](TObject*, TListColumn*) { throw Exception("Invalid index"); };
  HWND header = ListView_GetHeader(hwnd_);
  ::SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  ::SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  Pump();
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid index"});
}

}  // namespace
}  // namespace dv
