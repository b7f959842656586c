// The Win32 file system on a folder whose first search is slow to answer (on
// Wine the first search of a huge folder alone takes about a third of a
// second): the native window keeps painting while it waits, and the folder
// is listed in full once it answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/system/Waiting.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FrontEnd.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using namespace std::chrono_literals;

// Shared with the searches' workers, which may outlive a test that failed.
std::atomic<bool> slow_searches{false};
std::atomic<int> searches_waiting{0};
std::atomic<int> paints_while_searching{0};
WNDPROC list_proc = nullptr;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallWindowProcA(list_proc, hwnd, message, wParam, lParam);
  if (message == WM_PAINT && searches_waiting > 0) ++paints_while_searching;
  return result;
}

Win32FileCalls SlowFirstSearches() {
  Win32FileCalls calls;
  calls.find_first = [](const char* pattern, WIN32_FIND_DATAA* data) {
    if (slow_searches) {
      ++searches_waiting;
      ::Sleep(600);
      --searches_waiting;
    }
    return ::FindFirstFileA(pattern, data);
  };
  return calls;
}

TEST(SlowFirstSearch, TheWindowPaintsWhileTheFirstSearchOfAFolderWaits) {
  const test::TempFolder t;
  t.Dir("Big");
  constexpr int kFiles = 20;
  for (int i = 0; i < kFiles; ++i) t.File("Big\\F" + std::to_string(100 + i) + ".TXT");
  Win32FileSystem fs(SlowFirstSearches());
  MemoryShell shell;
  MemoryLocale locale;
  Win32FrontEnd front;
  const ScopedServices services(&fs, &shell, &locale, &front);
  TForm1& form = Application().CreateForm<TForm1>();
  form.Show();
  form.DirTree1->SetDirectory(t.Root() + "\\");
  ProcessPendingMessages();
  auto* list = static_cast<HWND>(NativeWindowOf(*form.FileListView1));
  list_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  // The list asks to be painted all the time, for a few seconds at most.
  std::jthread repainter([list](const std::stop_token& stop) {
    for (int i = 0; i < 1000 && !stop.stop_requested(); ++i) {
      ::InvalidateRect(list, nullptr, TRUE);
      std::this_thread::sleep_for(10ms);
    }
  });
  paints_while_searching = 0;
  slow_searches = true;
  form.DirTree1->SetDirectory(t.Path("Big") + "\\");
  slow_searches = false;
  repainter.request_stop();
  repainter.join();
  ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc));

  EXPECT_GE(paints_while_searching, 2);
  EXPECT_EQ(form.FileListView1->CurrentDir(), t.Path("Big"));
  EXPECT_EQ(form.FileListView1->Items().Count(), kFiles + 2);  // "." and ".."
  EXPECT_EQ(ListView_GetItemCount(list), kFiles + 2);
  Application().DestroyForms();
}

}  // namespace
}  // namespace dv
