#pragma once
// Dragging within one form: one drag at a time, from the control that began
// it (TControl::BeginDrag, or a press on a dmAutomatic control) to any
// control of the same form that accepts it in OnDragOver.
//
// The front end reports the pointer while a drag is asked for or under way:
//
//   if (DragActive()) DragPointerMoved(control_under_pointer, x, y);
//   ... on the button's release:
//   if (DragActive()) DragPointerReleased(control_under_pointer, x, y);
//
// with positions in the target's client coordinates at 96 dpi (null: over
// nothing of the form), and shows DragCursorNow() meanwhile.

#include "platform/base/Component.h"
#include "platform/controls/Controls.h"

namespace dv {

// An object a handler of OnStartDrag may give to stand for what is dragged;
// the targets see it as Source.
class TDragObject : public TObject {};

// The pixels the pointer moves with the button held before an asked-for
// drag starts.
inline constexpr int kDragThreshold = 5;

// The control a drag was asked for or started from, or null.
TControl* DragSourceControl();
// A drag has started (OnStartDrag has fired).
bool DragActive();
// The pointer's shape in the drag: the source's DragCursor over a target
// that accepts, crNoDrop elsewhere, crDefault without a drag.
TCursor DragCursorNow();

// The pointer is at (X, Y) of target (null: over nothing that can take the
// drop). An asked-for drag starts once the pointer has moved far enough.
void DragPointerMoved(TControl* target, int X, int Y);
// The button was released there: the target takes the drop when it
// accepts; the drag ends either way.
void DragPointerReleased(TControl* target, int X, int Y);

}  // namespace dv
