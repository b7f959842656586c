// The program's window as assistive technology reads it on this system:
// through the accessible objects of its windows (AccessibleObjectFromWindow)
// and the events a screen reader hooks (SetWinEventHook).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/win32/Win32FrontEnd.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

#include <oleacc.h>

namespace dv {
namespace {

struct Released {
  void operator()(IAccessible* p) const { p->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Released>;

struct Event {
  DWORD kind;
  HWND window;
  LONG object;
  LONG child;
};
std::vector<Event>* g_events = nullptr;

int g_selects = 0;
LRESULT CALLBACK CountSelects(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  if (message == TVM_SELECTITEM) ++g_selects;
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (g_events != nullptr) g_events->push_back({event, hwnd, object, child});
}

VARIANT Child(LONG id) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string Narrow(BSTR text) {
  if (text == nullptr) return "<null>";
  char out[1024] = {};
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return out;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() {
    fs_.AddDrive('C', DRIVE_FIXED);
    fs_.AddFile("C:\\README.TXT", 6);
    fs_.AddFile("C:\\alpha\\one.txt", 1);
    fs_.AddFile("C:\\alpha\\deep\\two.txt", 1);
    fs_.AddFile("C:\\beta\\three.txt", 1);
    fs_.SetCurrentDirectory("C:\\");
    ::CoInitialize(nullptr);
    g_events = &events;
  }
  ~AccessibilityTest() override {
    g_events = nullptr;
    if (hook != nullptr) ::UnhookWinEvent(hook);
    Application().DestroyForms();
    ::CoUninitialize();
  }

  static HWND Hwnd(const TWinControl& control) {
    return static_cast<HWND>(NativeWindowOf(control));
  }
  static Accessible Of(HWND hwnd, LONG object = OBJID_CLIENT) {
    IAccessible* got = nullptr;
    if (::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(object), IID_IAccessible,
                                     reinterpret_cast<void**>(&got)) != S_OK)
      return nullptr;
    return Accessible(got);
  }
  static std::string Name(IAccessible& a, LONG child = CHILDID_SELF) {
    BSTR got = nullptr;
    const HRESULT hr = a.get_accName(Child(child), &got);
    std::string out = hr == S_OK ? Narrow(got) : "<hr " + std::to_string(hr) + ">";
    ::SysFreeString(got);
    return out;
  }
  static std::string Description(IAccessible& a, LONG child = CHILDID_SELF) {
    BSTR got = nullptr;
    const HRESULT hr = a.get_accDescription(Child(child), &got);
    std::string out = hr == S_OK ? Narrow(got) : "<hr " + std::to_string(hr) + ">";
    ::SysFreeString(got);
    return out;
  }
  static long Role(IAccessible& a, LONG child = CHILDID_SELF) {
    VARIANT got{};
    if (a.get_accRole(Child(child), &got) != S_OK || got.vt != VT_I4) return -1;
    return got.lVal;
  }

  TForm1& Start() {
    TForm1& form = Application().CreateForm<TForm1>();
    form.Show();
    ProcessPendingMessages();
    return form;
  }
  void Hook() {
    hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, 0x80FF, nullptr, Record, ::GetCurrentProcessId(),
                             0, WINEVENT_OUTOFCONTEXT);
  }
  static void Pump() {
    for (int i = 0; i < 5; ++i) {
      ProcessPendingMessages();
      ::Sleep(5);
    }
  }
  void Press(HWND form, HWND target, WPARAM key) {
    MSG msg{target, WM_KEYDOWN, key, 0, 0, {}};
    if (!::IsDialogMessageA(form, &msg)) ::SendMessageA(target, WM_KEYDOWN, key, 0);
    Pump();
  }

  MemoryFileSystem fs_;
  MemoryShell shell;
  MemoryLocale locale;
  Win32FrontEnd front;
  ScopedServices services{&fs_, &shell, &locale, &front};
  std::vector<Event> events;
  HWINEVENTHOOK hook = nullptr;
};

// Texts of the list's rows as the accessible object reads them, top down.
std::vector<std::string> RowNames(IAccessible& list) {
  std::vector<std::string> out;
  long count = 0;
  list.get_accChildCount(&count);
  for (LONG c = 1; c <= count; ++c) {
    BSTR got = nullptr;
    list.get_accName(Child(c), &got);
    out.push_back(Narrow(got));
    ::SysFreeString(got);
  }
  return out;
}

TEST_F(AccessibilityTest, TheViewsTheStatusBarAndTheWindowHaveTheirNamesAndRoles) {
  TForm1& form = Start();
  struct Case {
    HWND window;
    std::string name;
    long role;
  };
  for (const Case& c : {Case{Hwnd(form), form.Caption(), ROLE_SYSTEM_CLIENT},
                        Case{Hwnd(*form.DirTree1), "Folders", ROLE_SYSTEM_CLIENT},
                        Case{Hwnd(*form.FileListView1), "Files", ROLE_SYSTEM_LIST},
                        Case{Hwnd(*form.StatusBar), "C:\\", ROLE_SYSTEM_STATUSBAR}}) {
    SCOPED_TRACE(c.name);
    Accessible a = Of(c.window);
    ASSERT_TRUE(a);
    EXPECT_EQ(Name(*a), c.name);
    EXPECT_EQ(Role(*a), c.role);
  }
  // The status bar reads the folder shown.
  form.DirTree1->LocatePath("C:\\alpha", false);
  Pump();
  Accessible bar = Of(Hwnd(*form.StatusBar));
  EXPECT_EQ(Name(*bar), "C:\\alpha\\");
}

TEST_F(AccessibilityTest, RowsReadTheirTextsWithoutTheBlanksThatPadThemAndFoldersAsFolders) {
  TForm1& form = Start();
  HWND list = Hwnd(*form.FileListView1);
  Accessible a = Of(list);
  ASSERT_TRUE(a);
  EXPECT_EQ(RowNames(*a), (std::vector<std::string>{"alpha", "beta", "README.TXT"}));
  EXPECT_EQ(Role(*a, 1), ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(Description(*a, 1), "Size: folder");
  EXPECT_EQ(Description(*a, 3).rfind("Size: 1KB, Type: ", 0), 0u) << Description(*a, 3);
  // What is drawn stays as it was.
  char drawn[64] = {};
  ListView_GetItemText(list, 0, 0, drawn, sizeof drawn);
  EXPECT_EQ(std::string(drawn), " alpha");
  ListView_GetItemText(list, 0, 1, drawn, sizeof drawn);
  EXPECT_EQ(std::string(drawn), "Directory");
  HDITEMA header{};
  header.mask = HDI_TEXT;
  header.pszText = drawn;
  header.cchTextMax = sizeof drawn;
  Header_GetItem(ListView_GetHeader(list), 1, &header);
  EXPECT_EQ(std::string(drawn), form.FileListView1->Columns().Item(1)->Caption());

  // The focused row is the object's focus while the list has the keyboard.
  ::SetFocus(list);
  form.FileListView1->Items().Item(2)->SetFocused(true);
  Pump();
  VARIANT focus{};
  ASSERT_EQ(a->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 3);
  VARIANT state{};
  ASSERT_EQ(a->get_accState(Child(3), &state), S_OK);
  EXPECT_NE(state.lVal & STATE_SYSTEM_FOCUSED, 0);
  // A row beyond the list is no child.
  BSTR none = nullptr;
  EXPECT_EQ(a->get_accName(Child(4), &none), E_INVALIDARG);
}

// Enter on a folder row, Backspace and Enter on ".." move the tree by one
// native selection each, however many nodes the walk passes; the list then
// has a current row, which its accessible object names as its focus, and
// one focus event tells it.
TEST_F(AccessibilityTest, AMoveByAKeySelectsInTheTreeOnceAndLeavesACurrentRow) {
  TForm1& form = Start();
  HWND window = Hwnd(form);
  HWND tree = Hwnd(*form.DirTree1);
  HWND list = Hwnd(*form.FileListView1);
  TFileListView& files = *form.FileListView1;
  Hook();
  ASSERT_NE(hook, nullptr);
  ::SetFocus(list);
  Pump();
  ASSERT_TRUE(::SetWindowSubclass(tree, CountSelects, 77, 0));
  struct Step {
    const char* row;  // focused before the key, or null
    WPARAM key;
    const char* folder;
    const char* current;
    int selects = 1;  // of the tree's node: none where the folder stays
  };
  for (const Step& step :
       {Step{" alpha", VK_RETURN, "C:\\alpha", " ."},
        Step{" deep", VK_RETURN, "C:\\alpha\\deep", " ."},
        Step{nullptr, VK_BACK, "C:\\alpha", " deep"}, Step{" .", VK_RETURN, "C:\\alpha", " .", 0},
        Step{" ..", VK_RETURN, "C:\\", " alpha"}}) {
    SCOPED_TRACE(step.folder);
    if (step.row != nullptr) {
      TListItem* row = files.FindCaption(0, step.row, false, true, false);
      ASSERT_NE(row, nullptr);
      row->SetFocused(true);
      row->SetSelected(true);
      Pump();
    }
    g_selects = 0;
    events.clear();
    Press(window, list, step.key);
    EXPECT_EQ(files.CurrentDir(), step.folder);
    EXPECT_EQ(g_selects, step.selects);
    ASSERT_NE(files.ItemFocused(), nullptr);
    EXPECT_EQ(files.ItemFocused()->Caption(), step.current);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), files.ItemFocused()->Index());
    EXPECT_EQ(::GetFocus(), list);
    Accessible a = Of(list);
    VARIANT focus{};
    ASSERT_EQ(a->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, files.ItemFocused()->Index() + 1);
    std::vector<std::pair<HWND, LONG>> focused;
    for (const Event& e : events)
      if (e.kind == EVENT_OBJECT_FOCUS) focused.emplace_back(e.window, e.child);
    EXPECT_EQ(focused, (std::vector<std::pair<HWND, LONG>>{{list, focus.lVal}}));
  }
  // A move the native control makes itself is told as well.
  events.clear();
  const int from = files.ItemFocused()->Index();
  Press(window, list, VK_DOWN);
  ASSERT_NE(files.ItemFocused(), nullptr);
  EXPECT_EQ(files.ItemFocused()->Index(), from + 1);
  int told = 0;
  for (const Event& e : events)
    if (e.kind == EVENT_OBJECT_FOCUS) {
      ++told;
      EXPECT_EQ(e.child, from + 2);
    }
  EXPECT_EQ(told, 1);
  ::RemoveWindowSubclass(tree, CountSelects, 77);
}

// Why the list is empty and how far a listing has got are its description,
// told as a change at once, then at most once a second: the last text
// always comes.
TEST_F(AccessibilityTest, TheListsReasonAndNoteAreItsDescriptionToldAtMostOnceASecond) {
  fs_.AddFile("C:\\locked\\secret.txt", 1);
  fs_.DenySearch("C:\\locked");
  TForm1& form = Start();
  HWND list = Hwnd(*form.FileListView1);
  TFileListView& files = *form.FileListView1;
  Hook();
  ASSERT_NE(hook, nullptr);
  const auto told = [this, list] {
    int n = 0;
    for (const Event& e : events)
      if (e.kind == EVENT_OBJECT_DESCRIPTIONCHANGE && e.window == list &&
          e.object == OBJID_CLIENT && e.child == CHILDID_SELF)
        ++n;
    return n;
  };
  // Waits a few seconds at most for more than `than` told.
  const auto more_than = [&told](int than) {
    for (int i = 0; i < 300 && told() <= than; ++i) Pump();
    return told();
  };
  form.DirTree1->LocatePath("C:\\locked", false);
  Pump();
  const std::string reason = files.EmptyText();
  ASSERT_FALSE(reason.empty());
  EXPECT_EQ(Description(*Of(list)), reason);
  EXPECT_EQ(more_than(0), 1);

  // A listing's progress, many times within a second: one at once at most
  // (none when the reason was told less than a second ago), the last one
  // once the second is over, none between.
  form.DirTree1->LocatePath("C:\\", false);
  Pump();
  events.clear();
  for (int i = 1; i <= 5; ++i) files.SetNote("Reading the folder: " + std::to_string(i * 100));
  Pump();
  const int at_once = told();
  EXPECT_LE(at_once, 1);
  EXPECT_EQ(Description(*Of(list)), "Reading the folder: 500");
  EXPECT_EQ(more_than(at_once), at_once + 1);
  files.SetNote("Listing cut short: 5 entries read");
  Pump();
  EXPECT_EQ(Description(*Of(list)), "Listing cut short: 5 entries read");
  EXPECT_EQ(more_than(at_once + 1), at_once + 2);
  for (int i = 0; i < 60; ++i) Pump();
  EXPECT_EQ(told(), at_once + 2);  // and nothing after the last
}

// Ctrl+2 in the list sorts by the second column as its header does, and
// the header shows the column and the direction; again reverses it.
TEST_F(AccessibilityTest, CtrlAndAColumnsNumberSortsAndTheHeaderShowsHow) {
  TForm1& form = Start();
  HWND window = Hwnd(form);
  HWND list = Hwnd(*form.FileListView1);
  ::SetFocus(list);
  Pump();
  const auto format = [list](int column) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(list), column, &item);
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  };
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  Hook();
  Press(window, list, '2');
  EXPECT_EQ(form.FileListView1->SortIndicatorColumn(), 1);
  EXPECT_EQ(format(1), HDF_SORTUP);
  EXPECT_EQ(format(0), 0);
  Accessible header = Of(ListView_GetHeader(list));
  ASSERT_TRUE(header);
  EXPECT_EQ(Description(*header, 2), "sorted ascending");
  EXPECT_EQ(Description(*header, 1), "<hr 1>");  // none
  Press(window, list, '2');
  EXPECT_EQ(format(1), HDF_SORTDOWN);
  EXPECT_EQ(Description(*header, 2), "sorted descending");
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  // Each change of the indicator is told on the column it changed on.
  std::vector<LONG> told;
  for (const Event& e : events)
    if (e.kind == EVENT_OBJECT_DESCRIPTIONCHANGE && e.window == ListView_GetHeader(list))
      told.push_back(e.child);
  EXPECT_EQ(told, (std::vector<LONG>{1, 2, 2}));
}

// The header's columns read their captions without the padding blanks the
// header draws, in the columns' order.
TEST_F(AccessibilityTest, TheHeadersColumnsReadTheirCaptionsWithoutThePadding) {
  TForm1& form = Start();
  HWND header = ListView_GetHeader(Hwnd(*form.FileListView1));
  Accessible a = Of(header);
  ASSERT_TRUE(a);
  std::vector<std::string> names;
  for (LONG c = 1; c <= Header_GetItemCount(header); ++c) {
    EXPECT_EQ(Role(*a, c), ROLE_SYSTEM_COLUMNHEADER) << c;
    names.push_back(Name(*a, c));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"File Name", "Size", "Type", "Date/Time", "Attr"}));
  EXPECT_EQ(form.FileListView1->Columns().Item(1)->Caption(), "Size        ");
  EXPECT_EQ(Description(*a, 1), "sorted ascending");
}

}  // namespace
}  // namespace dv
