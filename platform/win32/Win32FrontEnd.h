#pragma once
// The native front end on the system's common controls: a top-level window
// for each form, the tree view, the list view (a virtual list in report
// mode), the status bar and edit boxes; message boxes, the hourglass, the
// application's error report and the message loop. System setting changes
// (WM_WININICHANGE) make the locale settings be read again.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/WindowThread.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/FrontEnd.h"
#include "platform/system/FolderWatch.h"

namespace dv {

class Win32Busy;

// A message box as the front end was asked to show it.
using Win32DialogRequest = DialogRequest;

class Win32FrontEnd final : public FrontEnd {
 public:
  // Initialises the common controls and makes the hidden application window.
  Win32FrontEnd();
  ~Win32FrontEnd() override;
  Win32FrontEnd(const Win32FrontEnd&) = delete;
  Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;

  std::unique_ptr<ControlWindow> CreateWindow(TWinControl& control) override;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                 int help_context) override;
  // A native popup menu at the point, tracked modally (Win32Menus.cpp).
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) override;
  void CursorChanged(TCursor cursor) override;
  void ShowException(const std::string& message) override;
  void SetClipboardText(const std::string& text) override;
  int TextWidth(const TControl& control, std::string_view text) override;
  void Run(TForm& main_form) override;

  // Answers the message boxes instead of showing them (tests): the hook gets
  // each request and returns the modal result. Empty shows them again.
  using DialogAnswer = std::function<int(const Win32DialogRequest&)>;
  void SetDialogAnswer(DialogAnswer answer) { answer_ = std::move(answer); }

  // The title of the error report and of mtCustom boxes.
  const std::string& Title() const { return title_; }

  bool Hourglass() const { return hourglass_; }

  // The hidden top-level window (an HWND): it runs the posted calls, hears
  // the system's setting changes and parents controls that have no parent
  // window of their own.
  void* AppWindow() const { return app_window_; }

  // Queues a call to run once the message being handled is done.
  void PostCall(std::function<void()> call);
  // Runs the calls posted so far (the application window does on its message).
  void RunPostedCalls();
  // While calls are held (HoldPostedCalls) they stay queued; ReleaseHeld
  // posts again the messages of those that were due meanwhile.
  void ReleaseHeld();
  // The application window's timer: queues one delivery of the folder
  // watcher's changes unless one is still waiting.
  void DeliverChanges();

  // The front end made most recently and still alive, or null.
  static Win32FrontEnd* Current();

 private:
  int Show(const Win32DialogRequest& request);

  // The thread that makes the front end runs its loop: the window's thread.
  WindowThreadClaim window_thread_;
  void* app_window_ = nullptr;
  std::deque<std::function<void()>> posted_;
  DialogAnswer answer_;
  std::string title_ = "dirview";
  bool hourglass_ = false;
  bool delivery_owed_ = false;
  int held_messages_ = 0;
  std::unique_ptr<Win32Busy> busy_;
  DeliveryPacer pacer_;
  Win32FrontEnd* previous_ = nullptr;
};

// The HWND that mirrors control (as a void*), or null: for tests and hosts.
void* NativeWindowOf(const TWinControl& control);
// Handles every message waiting in this thread's queue, posted calls included.
void ProcessPendingMessages();

}  // namespace dv
