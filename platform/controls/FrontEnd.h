#pragma once
// The seam to a front end: it makes the windows that mirror the controls,
// shows message boxes, the cursor and error reports, and runs the loop.
// The headless front end (HeadlessFrontEnd.h) is the default.

#include <memory>
#include <string>

#include "platform/controls/Controls.h"

namespace dv {

class TForm;
class TMenuItem;
class TPopupMenu;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbHelp = 1u << 8,
};
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn

// Results of a dialog: which button was pressed.
enum TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The window that mirrors a control (may return a window that does nothing).
  virtual std::unique_ptr<ControlWindow> CreateWindow(TWinControl& control) = 0;
  // A modal message box; returns the button pressed.
  virtual int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                         int help_context) = 0;
  // The screen cursor shown over all windows changed.
  virtual void CursorChanged(TCursor cursor) = 0;
  // Shows a popup menu at (x, y) in control's client coordinates (or of the
  // screen when control is null) until a person chooses an item or closes
  // it; returns the item chosen (enabled, visible), or null.
  virtual TMenuItem* TrackPopupMenu(TPopupMenu& menu, TControl* control, int x, int y);
  // Puts a text on the system's clipboard; a front end without one drops it.
  virtual void SetClipboardText(const std::string& text);
  // Puts a file or folder on the clipboard, given by the path the system
  // itself writes (not the platform's form): as that text and, where the
  // system has it, as the file itself for other programs. The text alone
  // unless a front end does more.
  virtual void SetClipboardPath(const std::string& native_path);
  // The application's default error report (a message box with the message).
  virtual void ShowException(const std::string& message) = 0;
  // Shows the main form (TForm::Show, which creates the windows) and runs
  // the loop until the form closes or the application is terminated;
  // returns at the end. Every call the loop makes into the controls (a
  // person's click, a key, a close) runs inside try/catch with
  // Application().HandleException(sender) in the catch, so that an error in
  // a handler is reported and the loop goes on (platform/controls/Forms.h).
  virtual void Run(TForm& main_form) = 0;
};

// The front end in use when nothing else is installed.
FrontEnd& DefaultFrontEnd();

// The front end in use (DefaultFrontEnd() when none is installed), and its
// installation, which returns the one it replaces (null: the default).
FrontEnd& Front();
FrontEnd* InstallFrontEnd(FrontEnd* front);

}  // namespace dv
