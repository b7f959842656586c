#pragma once
// Modal message boxes in the platform's manner: a caption and an icon by the
// dialog's type, the buttons asked for, the pressed one as a modal result.

#include <QString>
#include <string>

#include "platform/controls/Dialogs.h"

namespace dv {

// The box's caption: DialogCaption's, the application's name for mtCustom.
QString BoxCaption(TMsgDlgType type);
// Shows the box and waits for an answer; mrCancel when it is closed otherwise.
int ShowMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

}  // namespace dv
