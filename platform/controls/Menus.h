#pragma once
// Popup menus: a tree of menu items with captions ("&" marks the accelerator,
// "-" makes a separator), short-cuts, enabled, checked and visible states,
// and OnClick. Menus and items are components stored in forms; an item read
// inside another (or inside a menu) becomes its sub-item.
//
//   TPopupMenu& menu = MakeComponent<TPopupMenu>(form);
//   TMenuItem& open = MakeComponent<TMenuItem>(form);
//   open.SetCaption("&Open");
//   open.SetShortCut(ShortCut(VK_RETURN, 0));
//   open.OnClick = TNotifyEvent::Bind(&form, &TMyForm::OpenClick);
//   menu.Items().Add(&open);
//   list.SetPopupMenu(&menu);
//
// A menu shows through the front end (FrontEnd::TrackPopupMenu); the item
// chosen runs its OnClick after the menu has closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Component.h"
#include "platform/base/Event.h"
#include "platform/controls/Controls.h"

namespace dv {

class TPopupMenu;

// A key with its shift keys, as menus store it: the virtual key code in the
// low byte, scShift, scCtrl and scAlt above.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(std::uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, std::uint16_t& Key, TShiftState& Shift);
// "Ctrl+O", "Shift+F10", "Del"; empty for scNone.
std::string ShortCutToText(TShortCut ShortCut);

// The caption of a separator item.
inline constexpr const char* cLineCaption = "-";
// The caption without its accelerator marks ("&&" stands for one "&").
std::string StripHotkey(const std::string& caption);
// The accelerator's character, upper-cased; 0 when there is none.
char GetHotkey(const std::string& caption);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Leaves its parent item; its sub-items lose their parent.
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  // A separator line: the caption "-".
  bool IsLine() const { return caption_ == cLineCaption; }
  TShortCut ShortCut() const { return short_cut_; }
  void SetShortCut(TShortCut value) { short_cut_ = value; }
  // Disabled items show greyed and cannot be chosen.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Checked() const { return checked_; }
  void SetChecked(bool value) { checked_ = value; }
  // Hidden items are not shown and their short-cuts do nothing.
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }

  // --- Sub-items (not owned: their owner destroys them) ---
  int Count() const { return static_cast<int>(items_.size()); }
  // EListError "List index out of bounds (n)" when out of range.
  TMenuItem* Items(int index) const;
  int IndexOf(const TMenuItem* item) const;
  // Appends item, taking it from any item it was under.
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  // The item this one is under (a menu's own root item for a top item).
  TMenuItem* Parent() const { return parent_; }
  // The menu this item is in, or null.
  TPopupMenu* GetParentMenu() const;

  // Runs OnClick while the item is enabled.
  virtual void Click();

  TNotifyEvent OnClick;

  TComponent* ParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

 private:
  friend class TPopupMenu;

  std::string caption_;
  TShortCut short_cut_ = scNone;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  TPopupMenu* menu_ = nullptr;  // set on a menu's root item only
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The root item: its sub-items are the menu's items.
  TMenuItem& Items() { return *items_; }
  const TMenuItem& Items() const { return *items_; }

  // A right-click or the menu key opens the menu only while on.
  bool AutoPopup() const { return auto_popup_; }
  void SetAutoPopup(bool value) { auto_popup_ = value; }
  // The control the menu was last opened over.
  TComponent* PopupComponent() const { return popup_component_; }
  void SetPopupComponent(TComponent* value);
  // Where the menu was last opened over a control, in its client coordinates.
  TPoint PopupPoint() const { return popup_point_; }

  // Opens the menu over control at (X, Y) in its client coordinates: fires
  // OnPopup, shows the menu until a person chooses or closes it, then runs
  // the chosen item's Click.
  void PopupOver(TControl& control, int X, int Y);
  // The same at a point of the screen.
  void Popup(int X, int Y);

  // Runs the item with this short-cut (visible and enabled, under visible
  // and enabled items); false when there is none.
  bool IsShortCut(std::uint16_t Key, TShiftState Shift);
  // The visible item with this short-cut, or null.
  TMenuItem* FindItem(TShortCut ShortCut) const;

  TNotifyEvent OnPopup;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Show(TControl* control, int X, int Y);

  std::unique_ptr<TMenuItem> items_;
  bool auto_popup_ = true;
  TComponent* popup_component_ = nullptr;
  TPoint popup_point_{};
};

}  // namespace dv
