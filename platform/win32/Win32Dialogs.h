#pragma once
// Message boxes: a native dialog with the type's caption, icon and sound,
// the text, and exactly the buttons asked, in the platform's order (Yes, No,
// OK, Cancel, Abort, Retry, Ignore, All, Help). The system's own message box
// offers only fixed sets, so the dialog is built here.

#include <string>
#include <vector>

#include "platform/controls/Dialogs.h"

namespace dv {

// The buttons a box shows, in order: each asked one once; OK alone when none
// is asked, so that the box can still be answered.
std::vector<TMsgDlgBtn> DialogButtons(TMsgDlgButtons buttons);
// The caption of a button ("&Yes", "OK", ...).
std::string ButtonCaption(TMsgDlgBtn button);
// The result of Escape and of the close box: Cancel, else No, else OK, else
// the single button of a one-button box; mrCancel otherwise.
int CancelResult(TMsgDlgButtons buttons);

// Shows the box, owned by owner (an HWND, may be null), and returns the
// TModalResult of the button pressed.
int ShowMessageDialog(void* owner, const std::string& text, const std::string& caption,
                      TMsgDlgType type, TMsgDlgButtons buttons);

}  // namespace dv
