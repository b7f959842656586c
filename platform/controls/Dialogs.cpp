/*
 * Passes message boxes to the front end in use and hands its answer back unchanged.
 */
#include "platform/controls/Dialogs.h"

#include "platform/controls/FrontEnd.h"

namespace dv {

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return Front().MessageDlg(Msg, DlgType, Buttons, HelpCtx);
}

void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, mbOK, 0); }

}  // namespace dv
