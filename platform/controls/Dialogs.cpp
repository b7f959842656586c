/*
 * Passes message boxes on to the front end and names the caption that goes with each dialog type.
 */
#include "platform/controls/Dialogs.h"

#include "platform/controls/FrontEnd.h"

namespace dv {

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return Front().MessageDlg(Msg, DlgType, Buttons, HelpCtx);
}

// The result is dropped, since a single OK button leaves nothing to choose.
void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, mbOK, 0); }

std::string DialogCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    // Falls through to the empty string below.
    case mtCustom:
      break;
  }
  return {};
}

}  // namespace dv
