// The keyboard focus and the keys: which control of a form has the focus,
// the order of OnExit and OnEnter when it moves, and the road of a key from
// the front end to the handlers and the control's own handling.

#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/VirtualKeys.h"

namespace dv {

TForm* GetParentForm(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent() != nullptr) top = top->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

TWinControl* TForm::ActiveControl() const { return active_alive_.expired() ? nullptr : active_; }

namespace {

// control and its containers below the form, the innermost first.
std::vector<TWinControl*> Chain(TWinControl* control, const TForm* form) {
  std::vector<TWinControl*> chain;
  for (TWinControl* c = control; c != nullptr && c != form; c = c->Parent()) chain.push_back(c);
  return chain;
}

bool Holds(const std::vector<TWinControl*>& chain, const TWinControl* c) {
  for (const TWinControl* x : chain)
    if (x == c) return true;
  return false;
}

}  // namespace

void TForm::SetActiveControl(TWinControl* control) {
  TWinControl* old = ActiveControl();
  if (control == old) return;
  const std::vector<TWinControl*> leaving = Chain(old, this);
  const std::vector<TWinControl*> entering = Chain(control, this);
  active_ = control;
  active_alive_ = control != nullptr ? control->LifetimeToken() : std::weak_ptr<void>();
  // Each handler may destroy what comes after it: keep watching.
  for (TWinControl* c : leaving) {
    if (Holds(entering, c)) break;
    const auto alive = c->LifetimeToken();
    c->DoExit();
    if (alive.expired()) break;
  }
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    if (Holds(leaving, *it)) continue;
    const auto alive = (*it)->LifetimeToken();
    (*it)->DoEnter();
    if (alive.expired()) break;
  }
}

void TForm::ControlGoing(const TWinControl* control) {
  if (active_ != control || HasState(csDestroying)) return;
  TWinControl* container = control->Parent();
  active_ = container == this ? nullptr : container;
  active_alive_ = active_ != nullptr ? active_->LifetimeToken() : std::weak_ptr<void>();
}

bool TWinControl::Focused() const {
  const TForm* form = GetParentForm(*this);
  return form != nullptr && form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const {
  for (const TWinControl* c = this; c != nullptr; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (TForm* form = GetParentForm(*this); form != nullptr && form != this)
    form->SetActiveControl(this);
  NotifyWindow({WindowChange::FocusTaken});
}

void TWinControl::UserFocus() {
  if (TForm* form = GetParentForm(*this); form != nullptr && form != this)
    form->SetActiveControl(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// --- Keys ---

void TWinControl::UserKeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Key == 0) return;
  if (Key == VK_ESCAPE && Dragging()) {
    EndDrag(false);
    Key = 0;
    return;
  }
  // A menu's short-cut goes first: this control's menu, then its parents'.
  for (TControl* c = this; c != nullptr; c = c->Parent())
    if (c->PopupMenu() != nullptr && c->PopupMenu()->IsShortCut(Key, Shift)) {
      Key = 0;
      return;
    }
  const auto alive = LifetimeToken();
  KeyDown(Key, Shift);
  if (alive.expired() || Key == 0) return;
  // The menu key, or Shift+F10, opens the popup menu at the focused item.
  if (Key == VK_APPS || (Key == VK_F10 && (Shift & (ssShift | ssCtrl | ssAlt)) == ssShift)) {
    TPoint at;
    if (Window() == nullptr || !Window()->FocusedItemPoint(at)) at = {0, 0};
    if (UserContextMenu(at.X, at.Y)) Key = 0;
  }
}

void TWinControl::UserKeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (Key != 0) KeyUp(Key, Shift);
}

void TWinControl::UserKeyPress(char& Key) {
  if (Key != 0) KeyPress(Key);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const auto alive = LifetimeToken();
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (!alive.expired() && Key != 0) ControlKeyDown(Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  const auto alive = LifetimeToken();
  if (OnKeyPress) OnKeyPress(this, Key);
  if (!alive.expired() && Key != 0) ControlKeyPress(Key);
}

}  // namespace dv
