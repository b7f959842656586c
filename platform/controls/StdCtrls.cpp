/*
 * Keeps the state of the simple controls and tells their windows when it changes. Every setter
 * returns early on an equal value, and otherwise stores first and notifies second, so that a
 * window reading the control back finds the new value. Panels have no window: they report through
 * their bar, which answers any panel change with one general PropertyChanged notice.
 */
#include "platform/controls/StdCtrls.h"

namespace dv {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 65, 13); }

void TLabel::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  NotifyWindow({WindowChange::TextChanged});
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
}

void TEdit::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  NotifyWindow({WindowChange::TextChanged});
  // Comes last, so a handler sees the text already stored and announced. A handler that sets the
  // same text again stops at the comparison above.
  if (OnChange) OnChange(this);
}

void TEdit::SelectAll() { NotifyWindow({WindowChange::SelectionChanged}); }

void TEdit::SetReadOnly(bool value) {
  if (value == read_only_) return;
  read_only_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
}

void TStatusPanel::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  bar_->PanelsChanged();
}

void TStatusPanel::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  bar_->PanelsChanged();
}

TStatusPanel& TStatusPanels::Add() {
  // TStatusPanel's constructor is private and open to this class as a friend; std::make_unique
  // could not call it.
  panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(bar_)));
  bar_->PanelsChanged();
  return *panels_.back();
}

void TStatusPanels::Clear() {
  if (panels_.empty()) return;
  panels_.clear();
  bar_->PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), panels_(*this) {
  SetBounds(0, 0, 0, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
  SetTabStop(false);
}

void TStatusBar::SetSimplePanel(bool value) {
  if (value == simple_panel_) return;
  simple_panel_ = value;
  NotifyWindow({WindowChange::PropertyChanged});
}

void TStatusBar::SetSimpleText(const std::string& value) {
  if (value == simple_text_) return;
  simple_text_ = value;
  NotifyWindow({WindowChange::TextChanged});
}

void TStatusBar::PanelsChanged() { NotifyWindow({WindowChange::PropertyChanged}); }

}  // namespace dv
