/*
 * Ties controls to a parent, to front-end windows and to the aligned layout. Parenthood is
 * separate from ownership: a parent only points to its controls, so the destructors on both sides
 * cut the link. Changes to size, alignment, visibility or the list of controls lead to Realign,
 * which shares out the parent's client area.
 */
#include "platform/Controls.h"

#include <algorithm>

#include "platform/FrontEnd.h"
#include "platform/Services.h"

namespace dv {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == parent_) return;
  if (parent_ != nullptr) parent_->RemoveControl(this);
  // Set before InsertControl, whose Realign may already move this control and so consult its
  // parent.
  parent_ = value;
  if (parent_ != nullptr) parent_->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect next{left, top, left + width, top + height};
  if (next.Left == bounds_.Left && next.Top == bounds_.Top && next.Right == bounds_.Right &&
      next.Bottom == bounds_.Bottom)
    return;
  bounds_ = next;
  NotifyWindow({WindowChange::BoundsChanged});
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::NotifyWindow(const WindowNotice& notice) {
  // A control without a window of its own is drawn by its parent.
  if (parent_ != nullptr && parent_->Window() != nullptr && notice.Change != WindowChange::Created)
    parent_->Window()->Notify({notice.Change, this, notice.Index, notice.Count});
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// SetParent(nullptr) erases from controls_, so the loop walks a copy. Owned children die later, in
// the base destructor, and by then must not point to this parent.
TWinControl::~TWinControl() {
  // Children that outlive us (owned elsewhere) lose their parent.
  for (TControl* c : std::vector<TControl*>(controls_)) c->SetParent(nullptr);
  DestroyHandle();
}

void TWinControl::SetTabOrder(int value) { tab_order_ = value; }

// The window is made on first need. If the front end gives none, window_ stays null and the next
// call asks again.
void TWinControl::HandleNeeded() {
  if (window_ == nullptr) CreateWnd();
}

void TWinControl::CreateWnd() {
  window_ = Front().CreateWindow(*this);
  if (window_ != nullptr) window_->Notify({WindowChange::Created});
}

void TWinControl::DestroyWnd() {
  if (window_ == nullptr) return;
  window_->Notify({WindowChange::Destroyed});
  window_.reset();
}

void TWinControl::DestroyHandle() { DestroyWnd(); }

void TWinControl::RecreateWnd() {
  if (window_ == nullptr) return;
  DestroyWnd();
  CreateWnd();
}

void TWinControl::NotifyWindow(const WindowNotice& notice) {
  if (window_ != nullptr) window_->Notify(notice);
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (!HasState(csDestroying)) Realign();
}

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call overwrites the old size. A plain move needs no new layout, as
  // ClientRect starts at 0,0 whatever the position.
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) Realign();
}

void TWinControl::Realign() {
  // SetBounds on an aligned control calls back into its parent's Realign; the flag drops such
  // nested calls, which would otherwise restart the layout midway.
  if (realigning_) return;
  realigning_ = true;
  // In a 200 by 100 area, a top control 20 high leaves 200 by 80; a left one 50 wide then leaves
  // the client 150 by 80 at 50,20.
  TRect rest = ClientRect();
  // Each side in turn takes its controls in insertion order, then the client.
  for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != side || !c->Visible()) continue;
      switch (side) {
        case alTop:
          c->SetBounds(rest.Left, rest.Top, rest.Width(), c->Height());
          rest.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rest.Left, rest.Bottom - c->Height(), rest.Width(), c->Height());
          rest.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rest.Left, rest.Top, c->Width(), rest.Height());
          rest.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rest.Right - c->Width(), rest.Top, c->Width(), rest.Height());
          rest.Right -= c->Width();
          break;
        case alClient:
          c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
          break;
        case alNone:
          break;
      }
      // Keeps the rest from turning negative: in a height of 100, a top control of 70 and a bottom
      // one of 50 give Top 70 and Bottom 50, so Bottom is raised to 70 and later controls get no
      // height.
      rest.Right = std::max(rest.Right, rest.Left);
      rest.Bottom = std::max(rest.Bottom, rest.Top);
    }
  }
  realigning_ = false;
}

}  // namespace dv
