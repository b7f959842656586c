#pragma once
// The Qt side of one control's window: a widget that follows the control's
// bounds (stored at 96 dots per inch, scaled to the screen) and sits inside
// its parent control's widget. Derived windows mirror the rest.

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/controls/Controls.h"
#include "platform/controls/NoticeEcho.h"

namespace dv {

class QtFrontEnd;

class QtWindow : public ControlWindow {
 public:
  QtWindow(QtFrontEnd& front, TWinControl& control, QWidget* widget);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  // Set on the widget of a control without a parent that a host program
  // placed inside a widget of its own: it keeps that parent.
  static constexpr const char* kHostedProperty = "dvHosted";

  // The window of control, when it has one made by this front end.
  static QtWindow* Of(const TControl* control);
  // The widget of control's window, or null.
  static QWidget* WidgetOf(const TControl* control);

  QWidget* Widget() const { return widget_.data(); }
  // The widget whose area is the control's client area (a scroll area's
  // viewport, otherwise the widget itself).
  QWidget* ClientWidget() const;
  // The innermost control shown at a point of the screen, with the point in
  // its client coordinates at 96 dpi; null when none is there.
  static TControl* ControlAt(QPoint global, TPoint& client);
  TWinControl& Control() const { return control_; }
  QtFrontEnd& Front() const { return front_; }

  void Notify(const WindowNotice& notice) final;
  bool FocusedItemPoint(TPoint& point) const override;

  // Puts the widget into its parent control's widget, places and shows it,
  // and does the same for the windows of the control's children.
  void AttachTree();

  // Bounds at 96 dots per inch as widget geometry on this screen.
  QRect Scaled(const TRect& bounds) const;

 protected:
  // The notices that are not common to every window.
  virtual void Handle(const WindowNotice& notice) = 0;
  // Follows the control's bounds (and visibility).
  virtual void Place();
  // The window is going: stop listening to the widget before it is deleted.
  virtual void Detach() {}
  // The control's font and colour on the widget.
  virtual void ApplyLook();
  // An explicit background colour (system colours keep the desktop's).
  virtual void ApplyColor(const QColor& color);

  // True while the window applies a notice: widget signals raised by that
  // are the window's own echo and must not go back to the control.
  bool Syncing() const { return echo_.Syncing(); }
  struct SyncScope : NoticeEcho::Scope {
    explicit SyncScope(QtWindow& w) : Scope(w.echo_) {}
  };

 private:
  void Attach();

  QtFrontEnd& front_;
  TWinControl& control_;
  QPointer<QWidget> widget_;
  bool gone_ = false;
  NoticeEcho echo_;
};

}  // namespace dv
