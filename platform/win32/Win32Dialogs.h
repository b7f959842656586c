#pragma once
// Message boxes: the caption and icon of each dialog type, the system's
// button sets for a set of buttons, and the result of the button pressed.

#include <string>

#include "platform/controls/FrontEnd.h"

namespace dv {

// "Warning", "Error", "Information", "Confirm"; empty for mtCustom (the
// application's title is used).
std::string DialogCaption(TMsgDlgType type);
// The MessageBoxA style (icon and button set) that offers the buttons asked:
// the smallest of the system's sets that holds them all, or the one that
// holds most of them. One button alone is shown as the box's single OK button.
unsigned MessageBoxStyle(TMsgDlgType type, TMsgDlgButtons buttons);
// The TModalResult of a MessageBoxA result (IDOK, IDYES ...) for a box asked
// with these buttons: the single button of a one-button box gives its own.
int ModalResultOfBoxResult(int id, TMsgDlgButtons buttons);

}  // namespace dv
