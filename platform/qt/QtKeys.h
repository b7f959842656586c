#pragma once
// Qt's keys, modifiers, buttons and cursors in the platform's terms: the
// virtual key codes (VK_RETURN, 'A'), the shift state and the cursors.

#include <QCursor>
#include <QKeyEvent>
#include <cstdint>

#include "platform/controls/Input.h"

namespace dv {

// The virtual key of a key event; 0 for a key the platform has no code for.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
// mbLeft for any button other than the right and middle ones.
TMouseButton MouseButtonOf(Qt::MouseButton button);
// The character a key event types in the controls' 8-bit text; 0 for none.
char CharOf(const QKeyEvent& event);
Qt::CursorShape ToQtCursor(TCursor cursor);

}  // namespace dv
