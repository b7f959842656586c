/*
 * Menus as trees of items, plus shortcuts packed into one value with the key in the low byte and
 * modifier flags beside it. Items link to parent and children by plain pointers, and inserting or
 * removing one keeps both ends in step. A popup menu holds a root item of its own that points back
 * to it, so climbing from an item to the top finds its menu. A choice made with the mouse or by
 * shortcut ends in the item's Click, which runs the handler only while the item is enabled.
 */
#include "platform/controls/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Exceptions.h"
#include "platform/controls/FrontEnd.h"
#include "platform/controls/PlatformClasses.h"
#include "platform/controls/VirtualKeys.h"

namespace dv {

// A key code above 255 gives scNone, because ShortCutToKey reads the key back from the low byte
// alone.
TShortCut ShortCut(std::uint16_t Key, TShiftState Shift) {
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut result = Key;
  if ((Shift & ssShift) != 0) result |= scShift;
  if ((Shift & ssCtrl) != 0) result |= scCtrl;
  if ((Shift & ssAlt) != 0) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, std::uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = 0;
  if ((ShortCut & scShift) != 0) Shift |= ssShift;
  if ((ShortCut & scCtrl) != 0) Shift |= ssCtrl;
  if ((ShortCut & scAlt) != 0) Shift |= ssAlt;
}

namespace {

std::string KeyName(std::uint16_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return std::string(1, static_cast<char>(key));
  // Counts from the first function key: VK_F1 + 4 gives "F5", and the range ends at "F24".
  if (key >= VK_F1 && key <= VK_F1 + 23) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
  switch (key) {
    case VK_BACK:
      return "BkSp";
    case VK_TAB:
      return "Tab";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Esc";
    case VK_SPACE:
      return "Space";
    case VK_PRIOR:
      return "PgUp";
    case VK_NEXT:
      return "PgDn";
    case VK_END:
      return "End";
    case VK_HOME:
      return "Home";
    case VK_LEFT:
      return "Left";
    case VK_UP:
      return "Up";
    case VK_RIGHT:
      return "Right";
    case VK_DOWN:
      return "Down";
    case VK_INSERT:
      return "Ins";
    case VK_DELETE:
      return "Del";
    default:
      return {};
  }
}

}  // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  std::string name = KeyName(ShortCut & 0xFF);
  // A key without a name gives an empty text, not a dangling "Ctrl+".
  if (name.empty()) return {};
  std::string text;
  if ((ShortCut & scShift) != 0) text += "Shift+";
  if ((ShortCut & scCtrl) != 0) text += "Ctrl+";
  if ((ShortCut & scAlt) != 0) text += "Alt+";
  return text + name;
}

// Drops each single '&' and keeps one of a doubled pair: "&Save && E&xit" becomes "Save & Exit". A
// lone '&' at the end vanishes.
std::string StripHotkey(const std::string& caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') text += '&';
      ++i;
      if (i < caption.size() && caption[i] != '&') text += caption[i];
      continue;
    }
    text += caption[i];
  }
  return text;
}

char GetHotkey(const std::string& caption) {
  // Stops one short of the end so that caption[i + 1] exists; a trailing '&' therefore marks no
  // hotkey.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      // Skips both halves of "&&", so "A && &b" yields 'B' and not a blank.
      ++i;
      continue;
    }
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 127 can be.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// --- TMenuItem ---------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { RegisterPlatformClasses(); }

TMenuItem::~TMenuItem() {
  Destroying();
  if (parent_ != nullptr) parent_->Remove(this);
  // Children are detached, not deleted. Without this, a child destroyed later would call Remove on
  // a parent that is gone.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<std::size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item == nullptr) return;
  // Climbs from this item to the root; meeting the new item there would close a loop, and the
  // walks up and down the tree would not end.
  for (const TMenuItem* p = this; p != nullptr; p = p->parent_)
    if (p == item) throw EInvalidOperation("A menu item cannot hold itself");
  // Must come before the clamp, since a move within the same parent shrinks Count(). With three
  // items, moving the first to index 3 leaves two, so the index becomes 2 and the item lands last.
  if (item->parent_ != nullptr) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

TPopupMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top->menu_;
}

void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

TComponent* TMenuItem::ParentComponent() const {
  // Top-level items name the menu as their parent, not its root item; SetParentComponent accepts
  // the menu in the same way.
  if (parent_ != nullptr && parent_->menu_ != nullptr) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  if (auto* item = dynamic_cast<TMenuItem*>(value))
    item->Add(this);
  else if (auto* menu = dynamic_cast<TPopupMenu*>(value))
    menu->Items().Add(this);
}

// --- TPopupMenu --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TPopupMenu::~TPopupMenu() { Destroying(); }

void TPopupMenu::SetPopupComponent(TComponent* value) {
  if (value == popup_component_) return;
  // Ends the notice from the old component before asking for one from the new, whose removal
  // clears the pointer in Notification.
  if (popup_component_ != nullptr) RemoveFreeNotification(popup_component_);
  popup_component_ = value;
  if (value != nullptr) FreeNotification(value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == popup_component_)
    popup_component_ = nullptr;
}

void TPopupMenu::PopupOver(TControl& control, int X, int Y) {
  // Component and point are set before Show, so an OnPopup handler already finds them.
  SetPopupComponent(&control);
  popup_point_ = {X, Y};
  Show(&control, X, Y);
}

void TPopupMenu::Popup(int X, int Y) { Show(nullptr, X, Y); }

void TPopupMenu::Show(TControl* control, int X, int Y) {
  // OnPopup may destroy this menu. The token outlives it on the stack and tells, after the handler
  // and again after tracking, whether members may still be touched.
  const auto alive = LifetimeToken();
  if (OnPopup) OnPopup(this);
  if (alive.expired()) return;
  TMenuItem* chosen = Front().TrackPopupMenu(*this, control, X, Y);
  // The menu has closed: the item runs now, as after any other click.
  if (chosen != nullptr && !alive.expired()) chosen->Click();
}

namespace {

// Depth first, an item before its sub-items, so the first match in menu order wins. A skipped item
// hides its whole branch: a visible entry under an invisible one is not found.
TMenuItem* FindShortCut(const TMenuItem& parent, TShortCut short_cut, bool enabled_only) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible() || (enabled_only && !item->Enabled())) continue;
    if (item->ShortCut() == short_cut && !item->IsLine()) return item;
    if (TMenuItem* below = FindShortCut(*item, short_cut, enabled_only)) return below;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TPopupMenu::FindItem(TShortCut ShortCut) const {
  if (ShortCut == scNone) return nullptr;
  // Disabled items count here, unlike in IsShortCut.
  return FindShortCut(*items_, ShortCut, false);
}

bool TPopupMenu::IsShortCut(std::uint16_t Key, TShiftState Shift) {
  const TShortCut wanted = ShortCut(Key, Shift);
  if (wanted == scNone) return false;
  // Passing over disabled items lets a later enabled one with the same shortcut run. True tells
  // the caller that an item was clicked.
  TMenuItem* item = FindShortCut(*items_, wanted, true);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

}  // namespace dv
