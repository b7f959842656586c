/*
 * Registers the window classes that the front end's windows are made from and holds the window
 * procedures for forms, containers and the splitter. A procedure looks up the C++ object behind
 * the HWND and lets it answer; without one, the message goes to DefWindowProcA. Exceptions are
 * caught and reported here, since they must not unwind through the system's own calling code. A
 * class has to be registered before the first window of that class is created.
 */
#include "platform/win32/Win32WindowClasses.h"

#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32ListNote.h"
#include "platform/win32/Win32Splitter.h"
#include "platform/win32/Win32Window.h"

namespace dv {
namespace {

// Forms and containers: their window answers what it can, the rest is the
// system's default.
LRESULT CALLBACK ControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (Win32Window* window = Win32Window::FromHwnd(hwnd)) {
      LRESULT result = 0;
      // A false answer drops through to DefWindowProcA, and result is then ignored.
      if (window->OnMessage(message, wParam, lParam, result)) return result;
    }
  } catch (...) {
    ReportCurrentError();
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SplitterWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // The slot holds zero until a pointer is stored, so earlier messages take the default path.
    // Once set, the splitter's answer is final.
    if (auto* grip = reinterpret_cast<Win32Splitter*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
      return grip->OnMessage(message, wParam, lParam);
  } catch (...) {
    ReportCurrentError();
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// The program's own icon (resource 1) in the caption and the task bar, when
// the program has one.
HICON ProgramIcon(int metric_x, int metric_y) {
  return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1),
                                         IMAGE_ICON, ::GetSystemMetrics(metric_x),
                                         ::GetSystemMetrics(metric_y), LR_DEFAULTCOLOR));
}

void Register(const char* name, WNDPROC proc, HBRUSH background, bool with_icon = false) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (with_icon) {
    wc.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
  }
  ::RegisterClassExA(&wc);
}

}  // namespace

void RegisterWindowClasses(WNDPROC app_proc) {
  // The static runs the lambda on the first call alone; a later call's app_proc has no effect.
  static const bool registered = [app_proc] {
    // A class background may be a system colour index plus one, which keeps index 0 distinct from
    // no brush.
    const auto face = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    Register(kAppWindowClass, app_proc, nullptr);
    Register(kFormWindowClass, &ControlWindowProc, face, true);
    Register(kContainerWindowClass, &ControlWindowProc, face);
    Register(kSplitterWindowClass, &SplitterWindowProc, face);
    Register(kListNoteWindowClass, &ListNoteWindowProc, nullptr);
    return true;
  }();
  (void)registered;
}

}  // namespace dv
