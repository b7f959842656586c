// The Win32 window on a big folder: from the choice of the folder in the
// tree (as a click selects it) until its rows are painted, with every window
// asked to repaint all the time, the longest the list goes without a repaint
// and when that was, how soon the first rows of the folder are painted, and
// how long the whole listing takes. The folder is the first argument, in the
// system's form; its parent is shown first.
//   bench_win32_window.exe C:\big\folder
// Prints one line of figures (milliseconds).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/system/Waiting.h"
#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32Shell.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the list's paints tell, seen from its window procedure.
WNDPROC list_proc = nullptr;
const dv::TFileListView* watched = nullptr;
std::string target;
Clock::time_point start, last_paint;
double longest = 0, longest_at = 0, first_rows = -1;
int paints = 0;

int rows_at_last = 0;
void Mark() {
  const auto now = Clock::now();
  if (std::getenv("BENCH_GAPS") != nullptr && Ms(now - last_paint) > 100)
    std::fprintf(stderr, "gap %.0f ms at %.0f ms, rows %d -> %d, dir %s, busy for %.0f ms\n",
                 Ms(now - last_paint), Ms(last_paint - start), rows_at_last,
                 watched->Items().Count(), watched->CurrentDir().c_str(), Ms(dv::BusyFor()));
  rows_at_last = watched->Items().Count();
  if (Ms(now - last_paint) > longest) {
    longest = Ms(now - last_paint);
    longest_at = Ms(last_paint - start);
  }
  last_paint = now;
}

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallWindowProcA(list_proc, hwnd, message, wParam, lParam);
  if (message == WM_PAINT) {
    ++paints;
    Mark();
    if (first_rows < 0 && watched->CurrentDir() == target && ListView_GetItemCount(hwnd) > 0)
      first_rows = Ms(Clock::now() - start);
  }
  return result;
}

std::string Parent(const std::string& path) {
  const auto slash = path.find_last_of('\\', path.size() - 2);
  return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_win32_window FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  target = folder;
  const dv::ComApartment com;
  dv::Win32FileSystem fs;
  dv::Win32Shell shell;
  dv::Win32Locale locale;
  dv::Win32FrontEnd front;
  dv::MemoryShell memory_shell;
  dv::ScopedServices services(
      &fs, std::getenv("BENCH_MEMORY_SHELL") ? static_cast<dv::Shell*>(&memory_shell) : &shell,
      &locale, &front);
  dv::TForm1& form = dv::Application().CreateForm<dv::TForm1>();
  form.Show();
  dv::ProcessPendingMessages();
  form.DirTree1->SetDirectory(Parent(folder));
  dv::ProcessPendingMessages();
  watched = form.FileListView1;
  HWND list = static_cast<HWND>(dv::NativeWindowOf(*form.FileListView1));
  list_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  // The list is asked to repaint all the time, as a person moving another
  // window over it would have it.
  std::atomic<bool> asking{std::getenv("BENCH_NO_ASK") == nullptr};
  std::thread asker([&] {
    while (asking) {
      ::InvalidateRect(list, nullptr, TRUE);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  start = last_paint = Clock::now();
  form.DirTree1->SetDirectory(folder + "\\");
  const double listed = Ms(Clock::now() - start);
  // The rows painted after the listing.
  while (first_rows < 0 && Ms(Clock::now() - start) < listed + 5000) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Mark();
  asking = false;
  asker.join();
  std::printf(
      "rows %d listed_ms %.0f first_rows_ms %.0f repaint_gap_ms %.0f gap_at_ms %.0f "
      "paints %d\n",
      form.FileListView1->Items().Count(), listed, first_rows, longest, longest_at, paints);
  ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc));
  dv::Application().DestroyForms();
  return 0;
}
