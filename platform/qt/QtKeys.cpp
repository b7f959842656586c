/*
 * Translates Qt's input values into the controls' own: key codes, shift state, mouse buttons,
 * typed characters and cursor shapes. The functions keep no state and depend only on their
 * arguments and the constant tables. One key press is read twice: VirtualKeyOf tells which key it
 * was and CharOf which character it typed, and QtInput hands these to the control as separate
 * key-down and key-press calls. Either may be 0 while the other is not.
 */
#include "platform/qt/QtKeys.h"

#include <QString>

#include "platform/controls/VirtualKeys.h"

namespace dv {
namespace {

// One table row, from a Qt::Key value to a virtual key code. Several Qt keys may share a code, as
// Key_Exclam and the digit 1 both give '1', but within a table the first row for a Qt key wins.
struct KeyCode {
  int qt;
  std::uint16_t vk;
};

// Keys whose code does not follow from their letter or digit. Shifted
// digits and punctuation give their key's code on a US keyboard.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// The number pad's own codes.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

// Tries the consecutive ranges first, then the tables. kKeypad must come before kKeys because both
// hold keys such as Key_Plus: with the keypad modifier it is VK_ADD, without it VK_OEM_PLUS.
std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  // Digits have the same value in both systems and pass unchanged; on the number pad, 5 becomes
  // VK_NUMPAD0 + 5.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<std::uint16_t>(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key);
  // Qt reports a letter key by its capital, shifted or not, and that is also its virtual key code.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
  // Both sets of function keys are numbered without gaps, so F5 is VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
  // Number pad keys missing from the small table fall through to kKeys: its Enter gives VK_RETURN
  // like the main one.
  if (keypad)
    for (const KeyCode& k : kKeypad)
      if (k.qt == key) return k.vk;
  for (const KeyCode& k : kKeys)
    if (k.qt == key) return k.vk;
  // With 0, QtInput leaves out the key-down call but still passes on a character if there is one.
  return 0;
}

// Each modifier and button adds its own bit, so Ctrl with the left button held gives ssCtrl |
// ssLeft. Modifiers and buttons without a bit here, such as Meta or the side buttons, are left
// out. Key events use the default of no buttons.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if ((modifiers & Qt::ShiftModifier) != 0) shift |= ssShift;
  if ((modifiers & Qt::ControlModifier) != 0) shift |= ssCtrl;
  if ((modifiers & Qt::AltModifier) != 0) shift |= ssAlt;
  if ((buttons & Qt::LeftButton) != 0) shift |= ssLeft;
  if ((buttons & Qt::RightButton) != 0) shift |= ssRight;
  if ((buttons & Qt::MiddleButton) != 0) shift |= ssMiddle;
  return shift;
}

// Also gives mbLeft for NoButton, which Qt reports on pointer moves; QtInput does not pass the
// button on for those and handles the side buttons before calling this.
TMouseButton MouseButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

char CharOf(const QKeyEvent& event) {
  const QString text = event.text();
  // The size counts UTF-16 units: a key that types nothing has 0 and a character outside the basic
  // plane has 2, and both give no character.
  if (text.size() != 1) return 0;
  // A letter such as é (0xE9) is above the limit and gives 0, while control characters such as a
  // carriage return are below it and pass.
  const char16_t c = text.front().unicode();
  // One byte of the controls' text; wider characters go to the widget as they are.
  return c < 0x80 ? static_cast<char>(c) : 0;
}

// Several cursors share a shape where Qt has no separate one, so the translation cannot be turned
// back.
Qt::CursorShape ToQtCursor(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    // Qt names the diagonals by slant: SizeBDiagCursor lies like a slash, from north-east to
    // south-west, and SizeFDiagCursor like a backslash.
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
    // The splitter cursors go by the direction of movement: crVSplit moves up and down, crHSplit
    // left and right.
    case crVSplit:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
    case crHSplit:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    // Any value without a case becomes the arrow, so the caller gets a usable shape for unknown
    // numbers too.
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace dv
