// The drag in progress and the events it fires: OnStartDrag on the source,
// OnDragOver (enter, move, leave) on each target passed, OnDragDrop on the
// target that takes it, OnEndDrag on the source.

#include "platform/controls/Drag.h"

#include <cstdlib>
#include <memory>

#include "platform/base/WindowThread.h"
#include "platform/controls/Forms.h"

namespace dv {

// The one drag; the controls it names are watched through their lifetimes.
struct DragRun {
  TControl* source = nullptr;
  std::weak_ptr<void> source_alive;
  bool started = false;
  TPoint start;  // where the button went down, in form coordinates
  int threshold = kDragThreshold;
  TDragObject* object = nullptr;  // the handler's, not owned
  std::weak_ptr<void> object_alive;
  TControl* target = nullptr;
  std::weak_ptr<void> target_alive;
  TPoint at;  // the pointer in the target's coordinates
  bool accepted = false;

  // Use these instead of the raw pointers, which can outlive their controls. A default-made token
  // counts as expired, so an empty DragRun has no source and therefore no drag.
  TControl* Source() const { return source_alive.expired() ? nullptr : source; }
  TControl* Target() const { return target_alive.expired() ? nullptr : target; }
  // What the targets see as Source: the handler's object while it lives, otherwise the control
  // being dragged.
  TObject* What() const {
    if (object != nullptr && !object_alive.expired()) return object;
    return Source();
  }

  static void NotePress(const TControl& control, int X, int Y);
  static void Start();
  static void MoveTo(TControl* target, int X, int Y);
  static void Finish(bool drop);
};

namespace {
DragRun run;
// Kept apart from run because the press comes before BeginDrag, which resets run and then takes
// its start from here.
TPoint last_press;  // form coordinates
}  // namespace

void DragRun::NotePress(const TControl& control, int X, int Y) {
  CheckWindowThread("a drag");
  last_press = control.ClientToForm({X, Y});
}

// The press is noted first, so a BeginDrag made inside the MouseDown handler already measures from
// it. That handler may also destroy the control, hence the token check before any member is read.
void TControl::UserMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  DragRun::NotePress(*this, X, Y);
  const auto alive = LifetimeToken();
  MouseDown(Button, Shift, X, Y);
  if (!alive.expired() && Button == mbLeft && drag_mode_ == dmAutomatic && !Dragging())
    BeginDrag(false);
}

void TControl::UserMouseMove(TShiftState Shift, int X, int Y) {
  const auto alive = LifetimeToken();
  MouseMove(Shift, X, Y);
  // Covers only a drag asked for but not started; once it has started, moves come through
  // DragPointerMoved from the front end.
  if (!alive.expired() && run.Source() == this && !run.started) DragPointerMoved(this, X, Y);
}

void TControl::UserMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A drag asked for but never started ends with the press: it was a click.
  if (Button == mbLeft && run.Source() == this && !run.started) run = DragRun{};
  const auto alive = LifetimeToken();
  MouseUp(Button, Shift, X, Y);
  if (!alive.expired() && Button == mbRight) UserContextMenu(X, Y);
}

TControl* DragSourceControl() { return run.Source(); }
bool DragActive() { return run.Source() != nullptr && run.started; }

TCursor DragCursorNow() {
  if (!DragActive()) return crDefault;
  return run.accepted && run.Target() != nullptr ? run.source->DragCursor() : crNoDrop;
}

void TControl::BeginDrag(bool Immediate, int Threshold) {
  // One drag at a time: a second request is ignored, even from the same control.
  if (run.Source() != nullptr) return;
  run = DragRun{};
  run.source = this;
  run.source_alive = LifetimeToken();
  // A negative Threshold means the default of 5; with 0 the next reported move starts the drag,
  // whatever the distance.
  run.threshold = Threshold < 0 ? kDragThreshold : Threshold;
  run.start = last_press;
  if (Immediate) DragRun::Start();
}

// Only the source can end its drag. Before the start it is dropped without events; afterwards
// Finish fires the closing ones.
void TControl::EndDrag(bool Drop) {
  if (run.Source() != this) return;
  if (!run.started) {
    run = DragRun{};
    return;
  }
  DragRun::Finish(Drop);
}

bool TControl::Dragging() const { return run.Source() == this && run.started; }

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    // An assigned handler accepts unless it says otherwise; without a handler the control refuses
    // every drag.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void DragRun::Start() {
  TControl* source = run.Source();
  // Set before the handler runs, so an EndDrag inside OnStartDrag goes through Finish and
  // OnEndDrag still fires.
  run.started = true;
  TDragObject* object = nullptr;
  source->DoStartDrag(object);
  if (run.Source() != source) return;  // the handler ended it
  run.object = object;
  if (object != nullptr) run.object_alive = object->LifetimeToken();
}

// Moves the drag to a new target: the old one gets its leave event first, then the new one an
// enter event, or a move event if it is the same control.
void DragRun::MoveTo(TControl* target, int X, int Y) {
  TControl* source = run.Source();
  // A control on another form counts as no target.
  if (target != nullptr && GetParentForm(*target) != GetParentForm(*source)) target = nullptr;
  TControl* old = run.Target();
  if (old != nullptr && old != target) {
    // Cleared before the event, so the handler already sees the no-drop cursor; the leave event
    // still carries the last position inside the old target.
    run.target = nullptr;
    run.accepted = false;
    bool ignored = false;
    old->DragOver(run.What(), run.at.X, run.at.Y, dsDragLeave, ignored);
    if (run.Source() != source) return;
  }
  run.at = {X, Y};
  if (target == nullptr) {
    run.accepted = false;
    return;
  }
  const TDragState state = old == target ? dsDragMove : dsDragEnter;
  run.target = target;
  run.target_alive = target->LifetimeToken();
  bool accept = false;
  target->DragOver(run.What(), X, Y, state, accept);
  // The handler may have ended the drag; its answer must not be written into a run that has been
  // reset.
  if (run.Source() == source) run.accepted = accept;
}

void DragRun::Finish(bool drop) {
  // Works from a copy and clears run before any event, so handlers see no drag under way and may
  // begin a new one without it being wiped here.
  const DragRun ended = run;
  run = DragRun{};
  TControl* source = ended.Source();
  TControl* target = ended.Target();
  const bool accepted = drop && ended.accepted && target != nullptr;
  if (target != nullptr) {
    if (accepted) {
      target->DragDrop(ended.What(), ended.at.X, ended.at.Y);
    } else {
      bool ignored = false;
      target->DragOver(ended.What(), ended.at.X, ended.at.Y, dsDragLeave, ignored);
    }
  }
  // Checked again because the target's handler may have destroyed the source since the pointer was
  // taken.
  if (source != nullptr && !ended.source_alive.expired()) {
    // OnEndDrag names a target only when the drop was accepted and the target survived it;
    // otherwise it gets null and 0, 0.
    if (accepted && !ended.target_alive.expired())
      source->DoEndDrag(target, ended.at.X, ended.at.Y);
    else
      source->DoEndDrag(nullptr, 0, 0);
  }
}

void DragPointerMoved(TControl* target, int X, int Y) {
  TControl* source = run.Source();
  if (source == nullptr) return;
  if (!run.started) {
    if (target == nullptr) return;
    const TPoint p = target->ClientToForm({X, Y});
    // Either axis alone is enough. With a press at (10, 10) and a threshold of 5, (14, 14) still
    // waits, while (15, 10) starts the drag.
    if (std::abs(p.X - run.start.X) < run.threshold && std::abs(p.Y - run.start.Y) < run.threshold)
      return;
    DragRun::Start();
    if (run.Source() != source) return;
  }
  DragRun::MoveTo(target, X, Y);
}

void DragPointerReleased(TControl* target, int X, int Y) {
  if (run.Source() == nullptr) return;
  if (!run.started) {
    run = DragRun{};
    return;
  }
  // A release at a new place is first reported as a move, so that acceptance is decided there and
  // not at the last position seen.
  if (target != run.Target() || X != run.at.X || Y != run.at.Y) DragRun::MoveTo(target, X, Y);
  // That move may have let a handler end the drag, so its state is read again.
  if (run.Source() != nullptr && run.started) DragRun::Finish(true);
}

}  // namespace dv
