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

}  // namespace dv
