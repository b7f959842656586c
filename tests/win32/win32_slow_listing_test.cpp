// The native window during a listing of a slow folder: it keeps painting,
// takes Esc, and takes a person's other choices (another folder, the close
// box) only once the listing is over, ending it first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/system/Waiting.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32ListWindow.h"
#include "platform/win32/Win32TreeWindow.h"
#include "shown_pixels.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using namespace std::chrono_literals;

constexpr int kSlowFiles = 300;

// Counts the paints a window gets inside long work, by subclassing it, and
// runs the test's action at those paints until it says it is done.
int busy_paints = 0;
WNDPROC counted_proc = nullptr;
std::function<bool()> at_busy_paint;
std::atomic<bool> painting_asked{false};

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallWindowProcA(counted_proc, hwnd, message, wParam, lParam);
  if (message == WM_PAINT && Busy()) {
    ++busy_paints;
    if (at_busy_paint && at_busy_paint()) {
      at_busy_paint = nullptr;
      painting_asked = false;
    }
  }
  return result;
}

class SlowListingTest : public ::testing::Test {
 protected:
  SlowListingTest() {
    fs_.AddDrive('C', DRIVE_FIXED);
    for (int i = 0; i < kSlowFiles; ++i)
      fs_.AddFile("C:\\SLOW\\F" + std::to_string(1000 + i) + ".TXT", 1);
    fs_.AddFile("C:\\FAST\\ONLY.TXT", 3);
    fs_.SetCurrentDirectory("C:\\");
    front.SetDialogAnswer([this](const Win32DialogRequest& r) {
      ++dialogs;
      return r.is_error_report ? mrOk : mrCancel;
    });
  }
  ~SlowListingTest() override {
    repainter = {};
    at_busy_paint = nullptr;
    if (counted_proc != nullptr)
      ::SetWindowLongPtrA(list_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counted_proc));
    counted_proc = nullptr;
    Application().DestroyForms();
  }

  // Shown, the list's paints counted and asked for all the time, and every
  // query slow from now on (the slow folder alone takes about a second);
  // action runs at each paint inside long work until it says it is done.
  void StartSlow(std::function<bool()> action) {
    TForm1& form = Application().CreateForm<TForm1>();
    form.Show();
    ProcessPendingMessages();
    form_ = &form;
    list_hwnd = Hwnd(*form.FileListView1);
    busy_paints = 0;
    at_busy_paint = std::move(action);
    counted_proc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(list_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    painting_asked = true;
    // A few seconds at most: a window that is never painted inside the work
    // must fail the test, not keep the message queue busy for ever.
    repainter = std::jthread([hwnd = list_hwnd](const std::stop_token& stop) {
      for (int i = 0; i < 300 && !stop.stop_requested() && painting_asked; ++i) {
        ::InvalidateRect(hwnd, nullptr, TRUE);
        std::this_thread::sleep_for(10ms);
      }
    });
    fs_.SetLatency(3ms);
  }
  // Well into the listing of the slow folder.
  bool Midway() const { return List().Items().Count() >= 40; }

  static HWND Hwnd(const TWinControl& control) {
    return static_cast<HWND>(NativeWindowOf(control));
  }
  TDirTree& Tree() const { return *form_->DirTree1; }
  TFileListView& List() const { return *form_->FileListView1; }
  HWND TreeHwnd() const { return Hwnd(Tree()); }
  HTREEITEM ItemOf(const std::string& path) const {
    for (int i = 0; i < Tree().Items().Count(); ++i)
      if (DirPathOf(Tree().Items().Item(i)) == path)
        return static_cast<Win32TreeWindow*>(Win32Window::Of(&Tree()))
            ->ItemOf(Tree().Items().Item(i));
    return nullptr;
  }
  // A person selects the folder in the tree; whatever it starts runs.
  void Select(const std::string& path) {
    HTREEITEM item = ItemOf(path);
    ASSERT_NE(item, nullptr) << path;
    TreeView_SelectItem(TreeHwnd(), item);
    ProcessPendingMessages();
  }
  int ShownRows() const { return ListView_GetItemCount(list_hwnd); }
  // The list's note as it stands on the screen: its text when it is shown
  // and drawn, else empty.
  std::string ShownNote() const {
    HWND note = static_cast<Win32ListWindow*>(Win32Window::Of(&List()))->Note().Hwnd();
    if (note == nullptr || !::IsWindowVisible(note)) return {};
    if (test::ShownPixels(note, ::GetSysColor(COLOR_INFOTEXT)) < 20) return "(not drawn)";
    char text[128] = {};
    ::GetWindowTextA(note, text, sizeof text);
    return text;
  }

  MemoryFileSystem fs_;
  MemoryShell shell;
  MemoryLocale locale;
  Win32FrontEnd front;
  ScopedServices services{&fs_, &shell, &locale, &front};
  TForm1* form_ = nullptr;
  HWND list_hwnd = nullptr;
  std::jthread repainter;
  int dialogs = 0;
};

TEST_F(SlowListingTest, TheWindowPaintsAndTakesEscDuringASlowListing) {
  bool pressed = false;
  StartSlow([&] {
    if (!Midway()) return false;
    ::PostMessageA(list_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    return pressed = true;
  });
  Select("C:\\SLOW\\");

  EXPECT_TRUE(pressed);  // painted while the listing ran, Esc pressed then
  // Cut short: the rows read so far stay, counted, and the list says so.
  EXPECT_EQ(List().CurrentDir(), "C:\\SLOW");
  const int rows = List().Items().Count();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kSlowFiles);
  EXPECT_EQ(List().DirCount() + List().FileCount(), rows);
  EXPECT_EQ(ShownRows(), rows);
  EXPECT_EQ(List().Note(), "Listing cut short: " + std::to_string(rows) + " entries read");
  EXPECT_FALSE(front.Hourglass());
  EXPECT_EQ(dialogs, 0);

  // The next listing is whole and takes the note away.
  fs_.SetLatency(0ms);
  Select("C:\\FAST\\");
  EXPECT_EQ(List().Items().Count(), 3);
  EXPECT_EQ(ShownRows(), 3);
  EXPECT_EQ(List().Note(), "");
}

// The list tells on the screen how far a long listing has got, and after
// Esc that the rows standing are not all of the folder.
TEST_F(SlowListingTest, TheNoteOfALongAndOfACutShortListingIsDrawn) {
  std::string while_reading;
  StartSlow([&] {
    if (!Midway() || List().Note().empty()) return false;
    while_reading = ShownNote();
    ::PostMessageA(list_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  });
  Select("C:\\SLOW\\");
  EXPECT_EQ(while_reading.rfind("Reading the folder: ", 0), 0u) << while_reading;
  const int rows = List().Items().Count();
  EXPECT_LT(rows, kSlowFiles);
  EXPECT_EQ(ShownNote(), "Listing cut short: " + std::to_string(rows) + " entries read");

  fs_.SetLatency(0ms);
  Select("C:\\FAST\\");
  EXPECT_EQ(ShownNote(), "");
}

// The form's window minimized and moved by a person during a listing, seen
// from its own messages: the rows the list had then.
int rows_when_minimized = -1;
int frame_moves_in_work = 0;
TFileListView* watched_list = nullptr;
LRESULT CALLBACK FrameWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == WM_SIZE && wParam == SIZE_MINIMIZED && rows_when_minimized < 0) {
    rows_when_minimized = watched_list->Items().Count();
    ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  if (message == WM_NCMOUSEMOVE && Busy()) ++frame_moves_in_work;
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// During a listing the window can be minimized, restored and moved by its
// frame, as the system does it, and the listing goes on meanwhile.
TEST_F(SlowListingTest, TheWindowIsMinimizedAndMovedDuringAListing) {
  rows_when_minimized = -1;
  frame_moves_in_work = 0;
  HWND form = nullptr;
  StartSlow([&] {
    if (!Midway()) return false;
    POINT caption{40, 8};
    ::ClientToScreen(form, &caption);
    ::PostMessageA(form, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    ::PostMessageA(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return true;
  });
  form = Hwnd(*form_);
  watched_list = &List();
  ::SetWindowSubclass(form, FrameWatch, 1, 0);
  Select("C:\\SLOW\\");
  ProcessPendingMessages();
  ::RemoveWindowSubclass(form, FrameWatch, 1);

  EXPECT_GT(rows_when_minimized, 0);
  EXPECT_LT(rows_when_minimized, kSlowFiles);  // minimized inside the work
  EXPECT_GT(frame_moves_in_work, 0);
  EXPECT_EQ(List().Items().Count(), kSlowFiles + 2);  // "." and "..": the listing went on
  EXPECT_FALSE(::IsIconic(form));
  EXPECT_EQ(dialogs, 0);
}

TEST_F(SlowListingTest, AnotherFolderClickedDuringAListingEndsItAndIsListed) {
  int rows_when_left = -1;
  StartSlow([&] {
    if (!Midway()) return false;
    RECT rect{};
    TreeView_GetItemRect(TreeHwnd(), ItemOf("C:\\FAST\\"), &rect, TRUE);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageA(TreeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(TreeHwnd(), WM_LBUTTONUP, 0, at);
    return true;
  });
  fs_.SetAfterCall([&](MemoryFileSystem::Call call, const std::string& path) {
    if (call == MemoryFileSystem::Call::SetCurrentDirectory && rows_when_left < 0 &&
        path.find("FAST") != std::string::npos)
      rows_when_left = List().Items().Count();
  });
  Select("C:\\SLOW\\");

  // The slow listing ended early; only then was the click taken.
  EXPECT_GT(rows_when_left, 0);
  EXPECT_LT(rows_when_left, kSlowFiles);
  EXPECT_EQ(Tree().Directory(), "C:\\FAST\\");
  EXPECT_EQ(List().CurrentDir(), "C:\\FAST");
  EXPECT_EQ(List().Items().Count(), 3);
  EXPECT_EQ(ShownRows(), 3);
  EXPECT_EQ(dialogs, 0);
}

// Keys pressed while a folder is read go with the work: an arrow key in the
// tree or the list moves nothing once the folder is shown, and an Esc
// pressed after them still stops the listing.
TEST_F(SlowListingTest, KeysPressedDuringAListingDoNotRunAfterIt) {
  StartSlow([&] {
    if (!Midway()) return false;
    for (HWND target : {TreeHwnd(), list_hwnd}) {
      ::PostMessageA(target, WM_KEYDOWN, VK_UP, 0);
      ::PostMessageA(target, WM_KEYUP, VK_UP, 0);
      ::PostMessageA(target, WM_CHAR, 'f', 0);
    }
    ::PostMessageA(list_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  });
  Select("C:\\SLOW\\");
  ProcessPendingMessages();

  EXPECT_EQ(Tree().Directory(), "C:\\SLOW\\");
  EXPECT_EQ(List().CurrentDir(), "C:\\SLOW");
  EXPECT_LT(List().Items().Count(), kSlowFiles);  // Esc, behind the other keys, stopped it
  EXPECT_EQ(List().ItemFocused(), nullptr);
  EXPECT_EQ(List().SelCount(), 0);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(SlowListingTest, ClosingTheWindowDuringAListingEndsItAndCloses) {
  StartSlow([&] {
    if (!Midway()) return false;
    ::PostMessageA(Hwnd(*form_), WM_CLOSE, 0, 0);
    return true;
  });
  Select("C:\\SLOW\\");
  ProcessPendingMessages();
  EXPECT_LT(List().Items().Count(), kSlowFiles);
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
}  // namespace dv
