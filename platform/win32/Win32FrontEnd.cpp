/*
 * Runs the window thread's message loop, its boxes and its deferred calls around a hidden
 * application window. A posted call joins a queue and sends that window a message, and each such
 * message runs the call at the front. While calls are held their messages are counted instead, and
 * ReleaseHeld posts the same number again. The window's timer and the device-change broadcast ask
 * for folder changes through the same queue, so a delivery never runs inside another message's
 * handling.
 */
#include "platform/win32/Win32FrontEnd.h"

#include <cstring>

#include "platform/base/WindowThread.h"
#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/WindowKinds.h"
#include "platform/system/FolderWatch.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32Busy.h"
#include "platform/win32/Win32ContainerWindow.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32Dispatch.h"
#include "platform/win32/Win32EditWindow.h"
#include "platform/win32/Win32FormWindow.h"
#include "platform/win32/Win32ListWindow.h"
#include "platform/win32/Win32StatusBarWindow.h"
#include "platform/win32/Win32TreeWindow.h"
#include "platform/win32/Win32WindowClasses.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// A new front end keeps the earlier one in previous_ and hands it back when destroyed, so nested
// ones end in reverse order.
Win32FrontEnd* current = nullptr;

// The application window's message that runs the posted calls.
constexpr UINT kRunPosted = WM_APP + 1;
// The timer that delivers folder changes, a few times a second.
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchDeliveryMs = 300;

LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception may pass through the system code that called this procedure. A caught one is
  // reported, and the message then gets the default handling.
  try {
    // Null while CreateWindowExA still runs and again once the destructor has cleared it: messages
    // sent then take the default path and touch no half-made front end.
    auto* front = reinterpret_cast<Win32FrontEnd*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (front != nullptr) {
      switch (message) {
        case kRunPosted:
          front->RunPostedCalls();
          return 0;
        case WM_TIMER:
          if (wParam != kWatchTimer) break;
          front->DeliverChanges();
          return 0;
        case WM_DEVICECHANGE:
          // A drive may have come or gone: the watches are asked now.
          front->DeliverChanges();
          return TRUE;
        case WM_SETTINGCHANGE:  // the same message as WM_WININICHANGE
          Guarded([] { LocaleSettingsChanged(); });
          return 0;
        default: {
          LRESULT result = 0;
          if (DispatchToChild(message, wParam, lParam, result)) return result;
        }
      }
    }
  } catch (...) {
    ReportCurrentError();
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void Post(std::function<void()> call) {
  // Without a front end the call runs before Post returns, so a caller must be ready for both
  // orders.
  if (Win32FrontEnd* front = Win32FrontEnd::Current())
    front->PostCall(std::move(call));
  else
    Guarded(call);
}

void RunHeldCallsLater() {
  if (Win32FrontEnd* front = Win32FrontEnd::Current()) front->ReleaseHeld();
}

Win32FrontEnd* Win32FrontEnd::Current() {
  CheckWindowThread("the front end");
  return current;
}

Win32FrontEnd::Win32FrontEnd() : previous_(current) {
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                            ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&init);
  // The classes must be registered before CreateWindowExA can name one of them.
  RegisterWindowClasses(&AppWindowProc);
  HWND app = ::CreateWindowExA(0, kAppWindowClass, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
  ::SetWindowLongPtrA(app, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  app_window_ = app;
  ::SetTimer(app, kWatchTimer, kWatchDeliveryMs, nullptr);
  // The controls keep their sizes in the screen's pixels; forms made at
  // another resolution scale themselves when loaded.
  if (HDC screen = ::GetDC(nullptr)) {
    // TextWidth divides by this value, and so does the mouse input when it turns pixels into the
    // controls' units.
    Screen().SetPixelsPerInch(::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
  }
  RECT work{};
  if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    Screen().SetSize(work.right - work.left, work.bottom - work.top);
  current = this;
  // Made last and dropped first, so it exists only while the application window does.
  busy_ = std::make_unique<Win32Busy>();
}

Win32FrontEnd::~Win32FrontEnd() {
  busy_.reset();
  if (current == this) current = previous_;
  if (hourglass_) ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  HWND app = static_cast<HWND>(app_window_);
  ::KillTimer(app, kWatchTimer);
  ::SetWindowLongPtrA(app, GWLP_USERDATA, 0);
  ::DestroyWindow(app);
}

std::unique_ptr<ControlWindow> Win32FrontEnd::CreateWindow(TWinControl& control) {
  return WindowClasses<Win32FormWindow, Win32TreeWindow, Win32ListWindow, Win32StatusBarWindow,
                       Win32EditWindow, Win32ContainerWindow>::Make(*this, control);
}

int Win32FrontEnd::Show(const Win32DialogRequest& request) {
  // The hook comes before any change to the cursor and takes the error reports too, as
  // ShowException also ends here.
  if (answer_) return answer_(request);
  // The hourglass must not stand over a question.
  const bool hourglass = hourglass_;
  // CursorChanged overwrites hourglass_, which is why the state to restore was copied to a local
  // first.
  if (hourglass) CursorChanged(crDefault);
  const int result = ShowMessageDialog(::GetActiveWindow(), request.text, request.caption,
                                       request.type, request.buttons);
  if (hourglass) CursorChanged(crHourGlass);
  return result;
}

int Win32FrontEnd::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                              int) {
  std::string caption = DialogCaption(type);
  if (caption.empty()) caption = title_;
  return Show({text, caption, type, buttons, false});
}

void Win32FrontEnd::ShowException(const std::string& message) {
  Show({message, title_, mtError, mbOK, true});
}

void Win32FrontEnd::CursorChanged(TCursor cursor) {
  // Kept as well as shown: the form window answers WM_SETCURSOR from it, or the next mouse move
  // would bring the arrow back.
  hourglass_ = cursor == crHourGlass;
  // Shown at once: the work that wants it runs without the message loop.
  ::SetCursor(::LoadCursorA(nullptr, hourglass_ ? IDC_WAIT : IDC_ARROW));
}

void Win32FrontEnd::Run(TForm& main_form) {
  Guarded([&] { main_form.Show(); });
  if (auto* window = dynamic_cast<Win32FormWindow*>(Win32Window::Of(&main_form)))
    window->AddSplitters();
  HWND form = static_cast<HWND>(NativeWindowOf(main_form));
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error, and both end the loop. Termination and a
  // hidden form are noticed only between messages.
  while (!Application().Terminated() && main_form.Visible() &&
         ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Tab moves between the form's controls.
    if (form != nullptr && ::IsDialogMessageA(form, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

void Win32FrontEnd::PostCall(std::function<void()> call) {
  // The queue has no lock: it may be touched on the window's thread only.
  CheckWindowThread("the posted calls");
  posted_.push_back(std::move(call));
  ::PostMessageA(static_cast<HWND>(app_window_), kRunPosted, 0, 0);
}

void Win32FrontEnd::RunPostedCalls() {
  // One call per message: a call that shows a box runs a loop of its own,
  // which must find the others still queued in order.
  if (posted_.empty()) return;
  if (PostedCallsHeld()) {
    // The message is used up though its call stays queued, so it is counted. With three calls
    // posted and two messages arriving during the hold, ReleaseHeld posts two more, and the third
    // call still has its own.
    ++held_messages_;
    return;
  }
  // Taken off the queue before it runs: a nested message loop inside the call would otherwise find
  // it at the front and run it again.
  std::function<void()> call = std::move(posted_.front());
  posted_.pop_front();
  Guarded(call);
}

void Win32FrontEnd::ReleaseHeld() {
  // With another hold still in force the count stays as it is for a later release.
  if (PostedCallsHeld()) return;
  for (; held_messages_ > 0; --held_messages_)
    ::PostMessageA(static_cast<HWND>(app_window_), kRunPosted, 0, 0);
}

void Win32FrontEnd::DeliverChanges() {
  // Bounds the queue: a hold of three seconds sees about ten timer ticks but leaves one delivery
  // waiting.
  if (delivery_owed_) return;
  delivery_owed_ = true;
  PostCall([this] {
    // Cleared before delivering, so a change reported while the callbacks run can queue the next
    // delivery, and a callback that throws cannot block later ones.
    delivery_owed_ = false;
    pacer_.Deliver(FolderWatchService());
  });
}

int Win32FrontEnd::TextWidth(const TControl& control, std::string_view text) {
  const auto* own = dynamic_cast<const TWinControl*>(&control);
  const auto* window = own != nullptr ? dynamic_cast<const Win32Window*>(own->Window()) : nullptr;
  // A control without a window is measured on the screen's own device context, in the font
  // selected there.
  HWND hwnd = window != nullptr ? window->Hwnd() : nullptr;
  HDC dc = ::GetDC(hwnd);
  if (dc == nullptr) return FrontEnd::TextWidth(control, text);
  HGDIOBJ font =
      hwnd != nullptr ? reinterpret_cast<HGDIOBJ>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)) : nullptr;
  HGDIOBJ before = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  // The extent comes in pixels of the screen: at 120 dots per inch, 150 pixels are returned as 150
  // * 96 / 120 = 120.
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  if (before != nullptr) ::SelectObject(dc, before);
  ::ReleaseDC(hwnd, dc);
  // Widths are kept at 96 dots per inch.
  return ::MulDiv(size.cx, 96, Screen().PixelsPerInch());
}

void Win32FrontEnd::SetClipboardText(const std::string& text) {
  // Fails while another program has the clipboard open; the old contents then stay and the caller
  // is not told.
  if (!::OpenClipboard(static_cast<HWND>(app_window_))) return;
  ::EmptyClipboard();
  // The clipboard takes the memory once SetClipboardData succeeds.
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* bytes = ::GlobalLock(memory)) {
      // The extra byte is the terminating null by which readers of CF_TEXT find the end.
      std::memcpy(bytes, text.c_str(), text.size() + 1);
      ::GlobalUnlock(memory);
      if (::SetClipboardData(CF_TEXT, memory) == nullptr) ::GlobalFree(memory);
    } else {
      ::GlobalFree(memory);
    }
  }
  ::CloseClipboard();
}

void* NativeWindowOf(const TWinControl& control) {
  const Win32Window* window = Win32Window::Of(&control);
  return window != nullptr ? window->Hwnd() : nullptr;
}

void ProcessPendingMessages() {
  MSG msg;
  // Ends only when the queue is empty: a call posted by a message handled here runs in this same
  // loop, so one that keeps posting itself would keep it going.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace dv
