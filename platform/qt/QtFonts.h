#pragma once
// A control's font and colours as Qt draws them. Sizes are stored at 96 dots
// per inch and scaled like every other size; a family the system does not
// have becomes the desktop's own, so the stored "MS Sans Serif" reads well.

#include <QColor>
#include <QFont>
#include <optional>

#include "platform/controls/Graphics.h"

namespace dv {

QFont ToQFont(const TFont& font, double scale);
// Reads the system's font configuration, once: the first text of a window
// waits for it, so a program that calls it on a thread of its own as it
// starts (before its QApplication) has that done while it makes its window.
void LoadFontConfiguration();
// An explicit colour; empty for a system colour (the desktop's palette then
// applies, so the windows look native).
std::optional<QColor> ExplicitColor(TColor color);
// The colour a control is drawn in: an explicit colour as it is, a system
// colour as the desktop's palette gives its counterpart (clWindow the base
// of views and edits, clBtnFace the background of windows, the texts' and
// the selection's colours); empty for a system colour without one.
std::optional<QColor> DrawnColor(TColor color);

}  // namespace dv
