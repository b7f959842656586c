/*
 * Keeps the state of controls and mirrors it into windows made on demand through the front end. A
 * setter typically leaves early when nothing changes, else stores the value, tells the window, and
 * then passes it to children that follow their parent or has the parent lay out again. The link
 * between parent_ and the parent's controls_ is made in SetParent and undone there or in the
 * destructors. Windows are created parents first and taken down children first, because a child's
 * window lives inside its parent's.
 */
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/base/WindowThread.h"
#include "platform/controls/Forms.h"
#include "platform/controls/FrontEnd.h"
#include "platform/controls/Menus.h"
#include "platform/controls/PlatformClasses.h"

namespace dv {

int MulDiv(int value, int M, int D) {
  if (D == 0) return value;
  // The product is taken in 64 bits, since two ints can overflow an int. MulDiv(5, 3, 2) gives 15,
  // plus half of 1, over 2, so 8; with -5 it gives -16 / 2 = -8. A zero D returns value unchanged.
  const long long product = static_cast<long long>(value) * M;
  // Rounded half away from zero, as the system's MulDiv does.
  const long long half = (D > 0 ? D : -D) / 2;
  return static_cast<int>(product >= 0 ? (product + half) / D : (product - half) / D);
}

// Without a "|", find returns npos and substr keeps the whole text; "Open|Opens a file" gives
// "Open".
std::string GetShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  CheckWindowThread("a control");
  RegisterPlatformClasses();
  font_.OnChange = TNotifyEvent::Bind(this, &TControl::FontChanged);
}

// Leaving the parent's list here is also what shrinks controls_ when a parent being destroyed
// frees its children.
TControl::~TControl() {
  Destroying();
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == parent_) return;
  if (parent_ != nullptr) parent_->RemoveControl(this);
  // parent_ is set before the Parent...Changed calls, which read from it, and the insertion comes
  // last, so the parent lays out a control that already has its inherited settings. With a null
  // parent the control keeps the settings it had.
  parent_ = value;
  if (parent_ == nullptr) return;
  if (parent_color_) ParentColorChanged();
  if (parent_font_) ParentFontChanged();
  if (parent_show_hint_) ParentShowHintChanged();
  if (auto* self = dynamic_cast<TWinControl*>(this); self != nullptr && self->parent_ctl3d_)
    self->ParentCtl3DChanged();
  parent_->InsertControl(this);
}

TComponent* TControl::ParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* value) {
  // A null or a component that is not a TWinControl leaves the present parent in place.
  if (auto* parent = dynamic_cast<TWinControl*>(value)) SetParent(parent);
}

void TControl::SetHint(const std::string& value) {
  if (value == hint_) return;
  hint_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
}

void TControl::SetAccessibleName(const std::string& value) {
  if (value == accessible_name_) return;
  accessible_name_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
}

void TControl::SetShowHint(bool value) {
  // Cleared before the comparison, so that setting even the present value stops the control
  // following its parent.
  parent_show_hint_ = false;
  if (value == show_hint_) return;
  show_hint_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->controls_)
      if (c->parent_show_hint_) c->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool value) {
  if (value == parent_show_hint_) return;
  parent_show_hint_ = value;
  if (value && parent_ != nullptr) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  if (parent_ == nullptr) return;
  SetShowHint(parent_->ShowHint());
  // SetShowHint has just cleared the flag as if the value were the control's own, so it is set
  // again here.
  parent_show_hint_ = true;
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == popup_menu_) return;
  if (popup_menu_ != nullptr) RemoveFreeNotification(popup_menu_);
  popup_menu_ = value;
  // The free notification is what lets Notification clear popup_menu_ when the menu goes; without
  // it the pointer would dangle.
  if (value != nullptr) FreeNotification(value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent != nullptr && AComponent == popup_menu_)
    popup_menu_ = nullptr;
}

TPoint TControl::ClientToForm(TPoint point) const {
  // Stops at the control without a parent, whose own position is not added. Point (3, 4) in a
  // button at (10, 20) on a panel at (100, 50) of the form becomes (113, 74).
  for (const TControl* c = this; c->parent_ != nullptr; c = c->parent_) {
    point.X += c->Left();
    point.Y += c->Top();
  }
  return point;
}

// --- The mouse (what a person does with it is in Drag.cpp) ---

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

bool TControl::UserContextMenu(int X, int Y) {
  // A control without a menu of its own offers its parent's.
  TControl* c = this;
  TPoint at{X, Y};
  // A menu with AutoPopup off is passed over like a missing one. Each step up adds the position of
  // the control left behind, so the point stays in c's client coordinates.
  while (c != nullptr && (c->popup_menu_ == nullptr || !c->popup_menu_->AutoPopup())) {
    at.X += c->Left();
    at.Y += c->Top();
    c = c->parent_;
  }
  if (c == nullptr) return false;
  c->popup_menu_->PopupOver(*c, at.X, at.Y);
  return true;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect next{left, top, left + width, top + height};
  if (next.Left == bounds_.Left && next.Top == bounds_.Top && next.Right == bounds_.Right &&
      next.Bottom == bounds_.Bottom)
    return;
  bounds_ = next;
  NotifyWindow({WindowChange::BoundsChanged});
  // While the parent is itself laying out, its realigning_ flag turns this call into nothing. An
  // unaligned control takes no room from the others, so it needs no new layout.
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
  // Comes after the layout, so that windows created here start with the aligned bounds.
  VisibleChanged();
}

void TControl::SetColor(TColor value) {
  parent_color_ = false;
  if (value == color_) return;
  color_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
  // Each follower runs SetColor in turn, so the colour travels down the tree until it meets a
  // control with its own colour or one that has the value already.
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->controls_)
      if (c->parent_color_) c->ParentColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == parent_color_) return;
  parent_color_ = value;
  if (value && parent_ != nullptr) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (parent_ == nullptr) return;
  SetColor(parent_->Color());
  parent_color_ = true;
}

void TControl::SetParentFont(bool value) {
  if (value == parent_font_) return;
  parent_font_ = value;
  if (value && parent_ != nullptr) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (parent_ == nullptr) return;
  // Tells FontChanged, which runs through font_.OnChange during Assign, that this change comes
  // from the parent and must not turn ParentFont off.
  taking_parent_font_ = true;
  font_.Assign(parent_->Font());
  taking_parent_font_ = false;
}

void TControl::FontChanged(TObject* /*Sender*/) {
  if (!taking_parent_font_) parent_font_ = false;
  NotifyWindow({WindowChange::PropertyChanged});
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->controls_)
      if (c->parent_font_) c->ParentFontChanged();
}

void TControl::Repaint() {
  if (visible_) NotifyWindow({WindowChange::Repaint});
}

void TControl::ScaleBy(int M, int D) {
  SetBounds(MulDiv(Left(), M, D), MulDiv(Top(), M, D), MulDiv(Width(), M, D),
            MulDiv(Height(), M, D));
  // A font that follows the parent's is scaled through the parent. Scaling it here too would take
  // a height of 12 at 3/2 to 27 instead of 18.
  if (!parent_font_) font_.SetHeight(MulDiv(font_.Height(), M, D));
}

void TControl::NotifyWindow(const WindowNotice& notice) {
  // A control without a window of its own is drawn by its parent.
  if (parent_ != nullptr && parent_->Window() != nullptr && notice.change != WindowChange::Created)
    parent_->Window()->Notify({notice.change, this, notice.index, notice.count});
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  Destroying();
  // The focus of a control that goes stays with its container.
  if (TForm* form = GetParentForm(*this); form != nullptr && form != this) form->ControlGoing(this);
  // The child controls go first, last inserted first, while this control is
  // still whole (their windows live inside ours). One without an owner is
  // not ours to destroy: it only loses its parent.
  while (!controls_.empty()) {
    // The last child is looked up afresh each round, because freeing it can change controls_ and
    // leave an index or iterator stale.
    TControl* c = controls_.back();
    if (c->Owner() != nullptr)
      c->Owner()->FreeComponent(c);
    else
      c->SetParent(nullptr);
    // A control that stays (FreeComponent found it elsewhere) must not loop.
    if (!controls_.empty() && controls_.back() == c) c->SetParent(nullptr);
  }
  DestroyHandle();
}

void TWinControl::SetTabOrder(int value) { tab_order_ = value; }

void TWinControl::SetBorderStyle(TBorderStyle value) {
  if (value == border_style_) return;
  border_style_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
}

void TWinControl::SetCtl3D(bool value) {
  parent_ctl3d_ = false;
  if (value == ctl3d_) return;
  ctl3d_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
  for (TControl* c : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(c); child != nullptr && child->parent_ctl3d_)
      child->ParentCtl3DChanged();
}

void TWinControl::SetParentCtl3D(bool value) {
  if (value == parent_ctl3d_) return;
  parent_ctl3d_ = value;
  if (value && Parent() != nullptr) ParentCtl3DChanged();
}

void TWinControl::ParentCtl3DChanged() {
  if (Parent() == nullptr) return;
  SetCtl3D(Parent()->Ctl3D());
  parent_ctl3d_ = true;
}

// One missing window or one hidden control on the way up is enough for false.
bool TWinControl::Showing() const {
  for (const TWinControl* c = this; c != nullptr; c = c->Parent())
    if (c->window_ == nullptr || !c->Visible()) return false;
  return true;
}

void TWinControl::HandleNeeded() {
  if (window_ != nullptr) return;
  if (Parent() != nullptr) Parent()->HandleNeeded();
  // The parent's window creation may have made ours already.
  if (window_ == nullptr) CreateWnd();
}

void TWinControl::CreateWindows() {
  HandleNeeded();
  // Hidden children are skipped with everything below them; VisibleChanged creates their windows
  // once they are shown. An index stays usable should controls_ grow meanwhile, where an iterator
  // might not.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(controls_[i]);
        child != nullptr && child->Visible())
      child->CreateWindows();
}

void TWinControl::CreateWnd() {
  window_ = Front().CreateWindow(*this);
  // Sent once window_ is set, so the control already counts as having a window while the notice is
  // handled. The front end may return no window, and then nothing is sent.
  if (window_ != nullptr) window_->Notify({WindowChange::Created});
}

void TWinControl::DestroyWnd() {
  if (window_ == nullptr) return;
  // The window hears of its end while it still exists; only then is it released.
  window_->Notify({WindowChange::Destroyed});
  window_.reset();
}

void TWinControl::DestroyHandle() {
  // The test comes before the decrement, so three children are visited as 2, 1, 0 and an empty
  // list is not entered.
  for (std::size_t i = controls_.size(); i-- > 0;)
    if (auto* child = dynamic_cast<TWinControl*>(controls_[i]); child != nullptr)
      child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::CollectWindowed(std::vector<TWinControl*>& out) const {
  for (TControl* c : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(c); child != nullptr && child->window_) {
      out.push_back(child);
      child->CollectWindowed(out);
    }
}

void TWinControl::RecreateWnd() {
  if (window_ == nullptr) return;
  std::vector<TWinControl*> had;
  // The list has to be taken before DestroyHandle, which empties every window_ it is built from.
  // Restoring just these leaves children that had no window without one.
  CollectWindowed(had);
  DestroyHandle();
  HandleNeeded();
  // Parents come before their children in the list.
  for (TWinControl* c : had) c->HandleNeeded();
}

void TWinControl::SetParent(TWinControl* value) {
  if (value == Parent()) return;
  // Goes first, while the control is still under the old parent. The inherited settings taken next
  // then find no window to notify, and the new window is made from the finished state.
  if (window_ != nullptr) DestroyHandle();
  TControl::SetParent(value);
  if (value != nullptr && Visible() && value->Showing()) CreateWindows();
}

void TWinControl::VisibleChanged() {
  // Showing a control without a parent creates windows only if it has one itself already. Hiding
  // destroys none.
  if (Visible() && (Parent() == nullptr ? window_ != nullptr : Parent()->Showing()))
    CreateWindows();
}

void TWinControl::NotifyWindow(const WindowNotice& notice) {
  CheckWindowThread("a control's window");
  // Without a window the notice is dropped, and unlike in TControl the parent's window is not
  // told.
  if (window_ != nullptr) window_->Notify(notice);
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // A parent being destroyed skips the layout, which would only move children about to go.
  if (!HasState(csDestroying)) Realign();
}

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call overwrites the old size. A mere move leaves the children's
  // layout as it is, since their bounds are relative to this control.
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) Realign();
}

void TWinControl::ScaleBy(int M, int D) {
  // The base goes first, so children with ParentFont on receive the scaled font before they are
  // scaled themselves.
  TControl::ScaleBy(M, D);
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->ScaleBy(M, D);
  Realign();
}

void TWinControl::Realign() {
  // SetBounds on an aligned child calls back here; the flag ends that recursion, and a call made
  // during a layout is not repeated afterwards.
  if (realigning_) return;
  realigning_ = true;
  // What is still free. In a 200 by 100 client area, a top control 20 high leaves 200 by 80, a
  // left one 50 wide then leaves 150 by 80 at (50, 20), and the client control gets that.
  TRect rest = ClientRect();
  // Each side in turn takes its controls in insertion order, then the client.
  for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != side || !c->Visible()) continue;
      switch (side) {
        case alTop:
          c->SetBounds(rest.Left, rest.Top, rest.Width(), c->Height());
          // The height is read again after SetBounds, so the space taken matches what the control
          // really has.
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
          // Takes nothing from rest, so several client controls get the same bounds and lie over
          // each other.
          c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
          break;
        case alNone:
          break;
      }
      // Keeps rest from turning negative: two top controls 60 high in a height of 100 put Top at
      // 120, and Bottom is raised to 120, leaving height 0 for the others.
      rest.Right = std::max(rest.Right, rest.Left);
      rest.Bottom = std::max(rest.Bottom, rest.Top);
    }
  }
  realigning_ = false;
}

}  // namespace dv
