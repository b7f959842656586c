#pragma once
// Controls: a parent, bounds, alignment and tab order, and a window that exists
// only once it is needed. The window is the front end's mirror of the control;
// the control keeps all its state itself and tells the window what changed.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Component.h"
#include "platform/base/Event.h"
#include "platform/controls/Graphics.h"
#include "platform/controls/Input.h"

namespace dv {

class TWinControl;
class TForm;
class TPopupMenu;

// The frame around a control's window.
enum TBorderStyle { bsNone, bsSingle };

struct TPoint {
  int X = 0, Y = 0;
};

// The part of a hint shown as the tool tip: the text before any "|".
std::string GetShortHint(const std::string& hint);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Horizontal alignment of a text (labels, list columns).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// value * M / D, rounded half away from zero (the scaling of sizes).
int MulDiv(int value, int M, int D);

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// What a control tells its window. `item` is the node or row concerned (or
// null), `index`/`count` a position and extent where the change has one.
enum class WindowChange {
  Created,           // the window now exists
  Destroyed,         // the window is going
  BoundsChanged,     // position or size
  TextChanged,       // caption, simple text, edit text
  PropertyChanged,   // any other setting (read-only, view style, images ...)
  ItemsInserted,     // nodes or rows added: item = the new one (tree) or index/count (list)
  ItemsRemoved,      // nodes or rows removed: item = parent node (tree) or index/count (list)
  ItemChanged,       // one node or row's text, image or mark
  ItemsReset,        // all nodes or rows cleared or rebuilt
  ItemsSorted,       // order of children / rows changed: item = parent node or null
  ColumnsChanged,    // the list's columns
  SelectionChanged,  // the selected node / rows
  FocusChanged,      // the focused row
  Expanded,          // item = node
  Collapsed,         // item = node
  ScrolledTo,        // item = node or row made visible
  UpdatesHeld,       // BeginUpdate: hold repaints
  UpdatesReleased,   // EndUpdate: repaint once
  ItemsShown,        // while updates are held: count = the rows the window may show so far
  Repaint,           // paint now
  FocusTaken,        // the control took the keyboard focus: the window takes it too
};

struct WindowNotice {
  WindowChange change;
  const void* item = nullptr;
  int index = -1;
  int count = 0;
};

// What a notice asks of every window, before what its kind of window does
// with it: to be made or to go, to follow the control's own bounds, its own
// settings (a notice with an item is about a child, not the control), or to
// take the focus.
enum class EveryWindow { Nothing, Create, Destroy, Place, Restyle, TakeFocus };
constexpr EveryWindow WhatEveryWindowDoes(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::Created:
      return EveryWindow::Create;
    case WindowChange::Destroyed:
      return EveryWindow::Destroy;
    case WindowChange::BoundsChanged:
      return notice.item == nullptr ? EveryWindow::Place : EveryWindow::Nothing;
    case WindowChange::PropertyChanged:
      return notice.item == nullptr ? EveryWindow::Restyle : EveryWindow::Nothing;
    case WindowChange::FocusTaken:
      return EveryWindow::TakeFocus;
    default:
      return EveryWindow::Nothing;
  }
}

// The front end's side of one control's window.
class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  virtual void Notify(const WindowNotice& notice) = 0;
  // Where a menu opened from the keyboard appears: the focused node or row,
  // in client coordinates at 96 dpi. False when the window cannot tell.
  virtual bool FocusedItemPoint(TPoint& /*point*/) const { return false; }
  // The node or row shown at a point of the client area (96 dpi), or null.
  virtual const void* ItemAt(TPoint /*point*/) const { return nullptr; }
  // A list's window that shows the rows so far while the list holds its
  // updates (ItemsShown); the others wait for the reset at the end.
  virtual bool ShowsHeldRows() const { return false; }
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* value);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return bounds_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }

  // The background colour. While ParentColor is on, the control takes its
  // parent's colour (now and whenever the parent's changes); setting Color
  // turns ParentColor off.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value);
  // The font, following the parent's in the same way while ParentFont is on;
  // a change made to the font itself turns ParentFont off.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value);

  // The tool tip: shown while the pointer rests on the control when ShowHint
  // is on and Hint is not empty; the part before a "|" is shown. While
  // ParentShowHint is on, ShowHint follows the parent's; setting ShowHint
  // turns ParentShowHint off.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool value);
  // What assistive technology calls the control ("Folders"); empty leaves
  // the naming to the front end.
  const std::string& AccessibleName() const { return accessible_name_; }
  void SetAccessibleName(const std::string& value);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool value);

  // The menu a right-click or the menu key opens over the control (not
  // owned; forgotten when the menu is destroyed). Its short-cuts work while
  // the control has the focus.
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* value);

  // --- Dragging within one form (Drag.cpp) ---
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode value) { drag_mode_ = value; }
  // The pointer over a target that accepts the drop (crNoDrop elsewhere).
  TCursor DragCursor() const { return drag_cursor_; }
  void SetDragCursor(TCursor value) { drag_cursor_ = value; }
  // Begins dragging this control: at once when Immediate, otherwise once the
  // pointer has moved Threshold pixels (5 when negative) with the button held.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped on the target under the pointer when
  // Drop and the target accepts, otherwise cancelled.
  void EndDrag(bool Drop);
  // A drag of this control has started (not only been asked for).
  bool Dragging() const;

  // This point of the control's client area in its form's client area.
  TPoint ClientToForm(TPoint point) const;

  // --- What a person does: the front end calls these, with positions in
  // client coordinates at 96 dpi ---
  void UserMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  // A right button's release opens the popup menu after OnMouseUp.
  void UserMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void UserMouseMove(TShiftState Shift, int X, int Y);
  // Opens the popup menu of this control (or of the nearest parent that has
  // one) at the point; false when there is none to open.
  bool UserContextMenu(int X, int Y);

  // Paints the control at once (through its window, or its parent's for a
  // control without one).
  virtual void Repaint();
  // Scales position, size and font by M/D (a change of screen resolution).
  virtual void ScaleBy(int M, int D);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  TComponent* ParentComponent() const override;
  void SetParentComponent(TComponent* value) override;

 protected:
  // The hooks behind the events; derived controls extend them.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  // Fires OnStartDrag.
  virtual void DoStartDrag(TDragObject*& DragObject);
  // Fires OnDragOver; Accept starts true only when a handler is assigned.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  // Fires OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);
  // Fires OnEndDrag.
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  // Tells this control's window (when it has one) what changed.
  virtual void NotifyWindow(const WindowNotice& notice);
  // Visible changed (after the value is stored and the window told).
  virtual void VisibleChanged() {}
  // The parent's colour or font changed and this control follows it.
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();

 private:
  friend class TWinControl;
  friend struct DragRun;
  void FontChanged(TObject* Sender);
  void ParentShowHintChanged();

  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parent_color_ = true;
  TFont font_;
  bool parent_font_ = true;
  bool taking_parent_font_ = false;
  std::string hint_;
  std::string accessible_name_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  TPopupMenu* popup_menu_ = nullptr;
  TDragMode drag_mode_ = dmManual;
  TCursor drag_cursor_ = crDrag;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Child controls in insertion order (not owned: the owner owns them).
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int value);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool value) { tab_stop_ = value; }

  // The frame of the window.
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  // Sunken three-dimensional look; follows the parent's while ParentCtl3D
  // is on, and setting it turns ParentCtl3D off.
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return parent_ctl3d_; }
  void SetParentCtl3D(bool value);

  // --- The keyboard focus (one control per form, Focus.cpp) ---
  // This control has the focus of its form.
  bool Focused() const;
  // Visible and enabled, with all its parents.
  bool CanFocus() const;
  // Gives this control the focus: the control losing it hears OnExit first,
  // then this one OnEnter. EInvalidOperation when it cannot take the focus.
  void SetFocus();

  // --- What a person does: the front end calls these ---
  // The window got the keyboard focus.
  void UserFocus();
  // A key went down: a drag in progress ends with Escape, a popup menu's
  // short-cut runs its item, the menu key opens the popup menu; otherwise
  // KeyDown runs. Key comes back 0 when something used or swallowed it.
  void UserKeyDown(std::uint16_t& Key, TShiftState Shift);
  void UserKeyUp(std::uint16_t& Key, TShiftState Shift);
  // A character was typed (after its key went down); 0 when swallowed.
  void UserKeyPress(char& Key);
  // The key would take the person somewhere else (another folder, say):
  // pressed while long work runs, it stops that work and is taken after it.
  // Nothing here.
  virtual bool KeyChooses(std::uint16_t /*Key*/, TShiftState /*Shift*/) const { return false; }

  // The window: created on demand, re-created when a style change asks for it.
  bool HandleAllocated() const { return window_ != nullptr; }
  // Creates the window when there is none, the parent's first (a child
  // window lives inside its parent's).
  void HandleNeeded();
  // Creates the windows of this control and of every visible child control
  // below it, as showing the control does.
  void CreateWindows();
  // Destroys and creates the window again, and with it the windows of the
  // child controls that had one. Nothing happens without a window.
  void RecreateWnd();
  // Destroys the windows of the child controls, then this control's own.
  void DestroyHandle();
  ControlWindow* Window() const { return window_.get(); }
  // The window exists and the control and all its parents are visible.
  bool Showing() const;

  // A change of parent takes the window down (it lived in the old parent's);
  // under a parent that is showing, the control shows at once.
  void SetParent(TWinControl* value) override;

  // Lays out the aligned children in the client area (top, bottom, left,
  // right, then client), as the align layout does.
  void Realign();
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetBounds(int left, int top, int width, int height) override;
  void ScaleBy(int M, int D) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  // The focus arrived (fires OnEnter) or left (fires OnExit).
  virtual void DoEnter();
  virtual void DoExit();
  // A key went down: fires OnKeyDown, then, unless a handler swallowed the
  // key (set it to 0), runs the control's own handling (ControlKeyDown).
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  // A character: fires OnKeyPress, then ControlKeyPress unless swallowed.
  virtual void KeyPress(char& Key);
  // The control's own answer to a key or character that no handler
  // swallowed; set Key to 0 when used. Nothing here.
  virtual void ControlKeyDown(std::uint16_t& /*Key*/, TShiftState /*Shift*/) {}
  virtual void ControlKeyPress(char& /*Key*/) {}

  // Creates the window through the front end; derived controls extend it.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void NotifyWindow(const WindowNotice& notice) override;
  void VisibleChanged() override;

 private:
  friend class TControl;
  friend class TForm;  // moves the focus
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CollectWindowed(std::vector<TWinControl*>& out) const;
  void ParentCtl3DChanged();

  std::vector<TControl*> controls_;
  std::unique_ptr<ControlWindow> window_;
  int tab_order_ = -1;
  bool tab_stop_ = true;
  bool realigning_ = false;
  TBorderStyle border_style_ = bsSingle;
  bool ctl3d_ = true;
  bool parent_ctl3d_ = true;
};

}  // namespace dv
