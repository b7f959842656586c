#pragma once
// The Qt 6 Widgets front end: the windows that mirror the controls, message
// boxes, the hourglass, the error report and the loop. A QApplication must
// exist before it is made and outlive it.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/WindowThread.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/FrontEnd.h"
#include "platform/qt/QtBusy.h"
#include "platform/qt/QtIcons.h"
#include "platform/system/FolderWatch.h"

class QTimer;

namespace dv {

class QtFrontEnd final : public FrontEnd {
 public:
  QtFrontEnd();
  ~QtFrontEnd() override;

  std::unique_ptr<ControlWindow> CreateWindow(TWinControl& control) override;
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                 int help_context) override;
  // A QMenu at the point, run modally (QtMenus.cpp).
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y) override;
  void SetClipboardText(const std::string& text) override;
  int TextWidth(const TControl& control, std::string_view text) override;
  // The path as text and as a file URL, on the clipboard and (on X11) the
  // primary selection.
  void SetClipboardPath(const std::string& native_path) override;
  void CursorChanged(TCursor cursor) override;
  void ShowException(const std::string& message) override;
  void Run(TForm& main_form) override;

  // Stored sizes are at 96 dots per inch; this is the screen's factor.
  double Scale() const { return scale_; }
  // For tests and odd screens: sizes are multiplied by scale from now on.
  void SetScale(double scale);

  IconCache& Icons() { return icons_; }

  // Answers the message boxes instead of showing them (tests): the hook gets
  // each request and returns the modal result. Empty shows them again.
  using DialogAnswer = std::function<int(const DialogRequest&)>;
  void SetDialogAnswer(DialogAnswer answer) { answer_ = std::move(answer); }

 private:
  void TellScreen() const;
  // Delivers the folder watcher's changes a few times a second, each time
  // after the loop has been free for a while, so a burst costs one re-read.
  void DeliverChanges();

  // The thread that makes the front end runs Qt's loop: the window's thread.
  WindowThreadClaim window_thread_;
  double scale_ = 1.0;
  IconCache icons_;
  QtBusy busy_;
  DialogAnswer answer_;
  bool hourglass_ = false;
  std::unique_ptr<QTimer> watch_pump_;
  bool delivery_owed_ = false;
  DeliveryPacer pacer_;
};

}  // namespace dv
