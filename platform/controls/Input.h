#pragma once
// What a person's keyboard and mouse give the controls: virtual key codes,
// the shift state, mouse buttons, cursors, and the shapes of the key, mouse
// and drag events. Positions are client coordinates at 96 dots per inch,
// whatever the screen's scale; the front ends convert.

#include <cstdint>

#include "platform/base/Event.h"

namespace dv {

class TObject;
class TDragObject;

// The keys and buttons held (bits, combined with |).
enum TShiftStateFlag : std::uint8_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};
using TShiftState = std::uint8_t;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The pointer's shapes by their platform numbers.
enum TCursor {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
};

// dmAutomatic: pressing the left button on the control begins a drag, which
// starts once the pointer has moved a few pixels. dmManual: only BeginDrag.
enum TDragMode { dmManual, dmAutomatic };
// Where the pointer is in a drag, as the target's OnDragOver hears it.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// A handler that sets Key to 0 swallows the key: the control's own handling
// does not see it.
using TKeyEvent = Event<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = Event<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = Event<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Source is the drag object given by OnStartDrag, or else the control dragged.
using TDragOverEvent =
    Event<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = Event<void(TObject* Sender, TObject* Source, int X, int Y)>;
// The handler may give an object of its own to stand for what is dragged; it
// keeps that object alive until OnEndDrag.
using TStartDragEvent = Event<void(TObject* Sender, TDragObject*& DragObject)>;
// Target is the control that took the drop, or null (then X and Y are 0).
using TEndDragEvent = Event<void(TObject* Sender, TObject* Target, int X, int Y)>;

}  // namespace dv
