// The program's main form on the native front end: once shown, the tree has
// the keyboard focus and Tab goes from the tree to the list and back, as the
// stored tab order says (the status bar takes none).
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/win32/Win32FolderWatcher.h"
#include "platform/win32/Win32FrontEnd.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

#include <oleacc.h>

#include <string>
#include <utility>

namespace dv {
namespace {

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    fs_.AddDrive('C', DRIVE_FIXED);
    fs_.AddFile("C:\\README.TXT", 3);
    fs_.AddFile("C:\\TOOLS\\X.TXT", 1);
    fs_.SetCurrentDirectory("C:\\");
  }
  ~MainFormTest() override { Application().DestroyForms(); }

  static HWND Hwnd(const TWinControl& control) {
    return static_cast<HWND>(NativeWindowOf(control));
  }
  // Tab pressed in the focused control, as the message loop hands it over.
  static void PressTab(HWND form, bool shift = false) {
    MSG msg{::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    if (shift) {
      BYTE keys[256] = {};
      ::GetKeyboardState(keys);
      keys[VK_SHIFT] = 0x80;
      ::SetKeyboardState(keys);
    }
    ::IsDialogMessageA(form, &msg);
    if (shift) {
      BYTE keys[256] = {};
      ::GetKeyboardState(keys);
      keys[VK_SHIFT] = 0;
      ::SetKeyboardState(keys);
    }
  }

  MemoryFileSystem fs_;
  MemoryShell shell;
  MemoryLocale locale;
  Win32FrontEnd front;
  ScopedServices services{&fs_, &shell, &locale, &front};
};

TEST_F(MainFormTest, TheTreeHasTheFocusAtStartAndTabGoesToTheListAndBack) {
  TForm1& form = Application().CreateForm<TForm1>();
  form.Show();
  ProcessPendingMessages();
  HWND tree = Hwnd(*form.DirTree1);
  HWND list = Hwnd(*form.FileListView1);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(::GetFocus(), tree);
  HWND window = Hwnd(form);
  EXPECT_EQ(::GetNextDlgTabItem(window, tree, FALSE), list);
  PressTab(window);
  EXPECT_EQ(::GetFocus(), list);
  PressTab(window);
  EXPECT_EQ(::GetFocus(), tree);
  PressTab(window, true);
  EXPECT_EQ(::GetFocus(), list);
  EXPECT_EQ(::GetNextDlgTabItem(window, list, FALSE), tree);  // the status bar is passed over
}

// Assistive technology names the views as it names any native window, by
// its text: the tree "Folders", the list "Files"; neither draws it.
TEST_F(MainFormTest, TheViewsAreNamedForAssistiveTechnology) {
  TForm1& form = Application().CreateForm<TForm1>();
  form.Show();
  ProcessPendingMessages();
  ASSERT_EQ(::CoInitialize(nullptr) >= 0, true);
  for (const auto& [control, name] :
       {std::pair<const TWinControl*, std::wstring>{form.DirTree1, L"Folders"},
        std::pair<const TWinControl*, std::wstring>{form.FileListView1, L"Files"}}) {
    SCOPED_TRACE(control->Name());
    IAccessible* accessible = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(Hwnd(*control), static_cast<DWORD>(OBJID_CLIENT),
                                           IID_IAccessible, reinterpret_cast<void**>(&accessible)),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR got = nullptr;
    EXPECT_EQ(accessible->get_accName(self, &got), S_OK);
    EXPECT_EQ(std::wstring(got != nullptr ? got : L""), name);
    ::SysFreeString(got);
    accessible->Release();
  }
  ::CoUninitialize();
  // The list still lists, and the tree still shows its drives.
  EXPECT_GT(ListView_GetItemCount(Hwnd(*form.FileListView1)), 0);
  EXPECT_GT(TreeView_GetCount(Hwnd(*form.DirTree1)), 0u);
}

// The folder the list shows stays marked in the tree while the list has the
// focus: the tree shows its selection always.
TEST_F(MainFormTest, TheTreeShowsItsSelectionWhileTheListHasTheFocus) {
  TForm1& form = Application().CreateForm<TForm1>();
  form.Show();
  ProcessPendingMessages();
  HWND tree = Hwnd(*form.DirTree1);
  ::SetFocus(Hwnd(*form.FileListView1));
  ProcessPendingMessages();
  EXPECT_NE(TreeView_GetSelection(tree), nullptr);
  EXPECT_NE(::GetWindowLongPtrA(tree, GWL_STYLE) & TVS_SHOWSELALWAYS, 0);
}

// On a screen of 144 dots per inch the form made at 96 grows by half, and
// so do the list's columns in its native window.
TEST_F(MainFormTest, AtAnotherResolutionTheFormAndTheColumnsAreScaled) {
  const int saved = Screen().PixelsPerInch();
  Screen().SetPixelsPerInch(144);
  TForm1& form = Application().CreateForm<TForm1>();
  form.Show();
  ProcessPendingMessages();
  Screen().SetPixelsPerInch(saved);
  EXPECT_NEAR(form.ClientWidth(), 631 * 1.5, 1);
  EXPECT_NEAR(form.DirTree1->Width(), 151 * 1.5, 1);
  HWND list = Hwnd(*form.FileListView1);
  const TListColumns& columns = form.FileListView1->Columns();
  ASSERT_EQ(Header_GetItemCount(ListView_GetHeader(list)), columns.Count());
  // The last column fills whatever width the others leave.
  for (int i = 0; i + 1 < columns.Count(); ++i)
    EXPECT_NEAR(ListView_GetColumnWidth(list, i), columns.Item(i)->Width() * 1.5, 1) << i;
  const int last = columns.Count() - 1;
  EXPECT_GE(ListView_GetColumnWidth(list, last), columns.Item(last)->Width() * 1.5 - 1);
}

// A drive mapped or removed while the program runs shows up in the tree by
// itself: the window's deliveries of the watches compare the drives.
TEST_F(MainFormTest, ADriveAddedOrRemovedShowsUpWithoutARestart) {
  Win32FolderWatcher watcher;
  const ScopedServices watching{nullptr, nullptr, nullptr, nullptr, &watcher};
  TForm1& form = Application().CreateForm<TForm1>();
  form.DirTree1->SetWatchChanges(true);
  form.Show();
  ProcessPendingMessages();
  TDirTree& tree = *form.DirTree1;
  const auto drives = [&tree] {
    std::string roots;
    for (int i = 0; i < tree.Items().TopLevelCount(); ++i)
      roots += DirPathOf(tree.Items().TopLevelItem(i));
    return roots;
  };
  // The window's own loop for a few seconds at most, until want is shown.
  const auto until = [&drives](const std::string& want) {
    for (int i = 0; i < 300 && drives() != want; ++i) {
      ProcessPendingMessages();
      ::Sleep(10);
    }
    return drives();
  };
  ASSERT_EQ(drives(), "C:\\");
  fs_.AddDrive('N', DRIVE_REMOTE);
  fs_.AddFile("N:\\SHARED\\DOC.TXT", 1);
  EXPECT_EQ(until("C:\\N:\\"), "C:\\N:\\");
  HWND native = Hwnd(tree);
  int native_drives = 0;
  for (HTREEITEM item = TreeView_GetRoot(native); item != nullptr;
       item = TreeView_GetNextSibling(native, item))
    ++native_drives;
  EXPECT_EQ(native_drives, 2);

  tree.LocatePath("N:\\SHARED", false);
  ProcessPendingMessages();
  fs_.RemoveDrive('N');
  ::SendMessageA(static_cast<HWND>(front.AppWindow()), WM_DEVICECHANGE, 0x8004, 0);
  EXPECT_EQ(until("C:\\"), "C:\\");
  EXPECT_EQ(tree.Directory(), "C:\\");
  EXPECT_EQ(form.FileListView1->CurrentDir(), "C:\\");
}

}  // namespace
}  // namespace dv
