#pragma once
// Controls: a parent, bounds, alignment and tab order, and a window that exists
// only once it is needed. The window is the front end's mirror of the control;
// the control keeps all its state itself and tells the window what changed.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Graphics.h"
#include "platform/model/Component.h"
#include "platform/model/Event.h"

namespace dv {

class TWinControl;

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
  Repaint,           // paint now
};

struct WindowNotice {
  WindowChange Change;
  const void* Item = nullptr;
  int Index = -1;
  int Count = 0;
};

// The front end's side of one control's window.
class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  virtual void Notify(const WindowNotice& notice) = 0;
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

  // Paints the control at once (through its window, or its parent's for a
  // control without one).
  virtual void Repaint();
  // Scales position, size and font by M/D (a change of screen resolution).
  virtual void ScaleBy(int M, int D);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  // Tells this control's window (when it has one) what changed.
  virtual void NotifyWindow(const WindowNotice& notice);
  // Visible changed (after the value is stored and the window told).
  virtual void VisibleChanged() {}
  // The parent's colour or font changed and this control follows it.
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();

 private:
  friend class TWinControl;
  void FontChanged(TObject* Sender);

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

 protected:
  // Creates the window through the front end; derived controls extend it.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void NotifyWindow(const WindowNotice& notice) override;
  void VisibleChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CollectWindowed(std::vector<TWinControl*>& out) const;

  std::vector<TControl*> controls_;
  std::unique_ptr<ControlWindow> window_;
  int tab_order_ = -1;
  bool tab_stop_ = true;
  bool realigning_ = false;
};

}  // namespace dv
