#pragma once
// Modal message boxes, shown through the front end.

#include <string>

#include "platform/controls/FrontEnd.h"

namespace dv {

inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// Shows Msg with the caption and icon of DlgType and the buttons given;
// returns the TModalResult of the button pressed.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// A message box with an OK button.
void ShowMessage(const std::string& Msg);

// "Warning", "Error", "Information", "Confirm"; empty for mtCustom (the
// front end shows the application's title).
std::string DialogCaption(TMsgDlgType type);

// A message box as a front end was asked to show it, for the hook that
// answers boxes instead of showing them (tests).
struct DialogRequest {
  std::string text;
  std::string caption;  // as the box shows it
  TMsgDlgType type = mtCustom;
  TMsgDlgButtons buttons = 0;
  bool is_error_report = false;  // the application's error report, not MessageDlg
};

}  // namespace dv
