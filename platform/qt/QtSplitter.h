#pragma once
// A grip at the inner edge of a control aligned to the left (or right) of its
// parent, which a person drags to widen or narrow it; the control gets the
// new width and its parent lays the others out again. The grip follows the
// control's window wherever the layout puts it.

#include <QPointer>
#include <QWidget>

namespace dv {

class TControl;

class QtSplitter final : public QWidget {
 public:
  // control is aligned alLeft or alRight; its window is a child of parent.
  QtSplitter(QWidget* parent, TControl& control, QWidget* control_widget, double scale);

  // The control's width a drag to the grip's x (in the parent) gives.
  int WidthFor(int parent_x) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Follow();

  TControl& control_;
  QPointer<QWidget> control_widget_;
  double scale_;
  bool dragging_ = false;
};

// Adds a grip to each child of parent_control that is aligned left or right
// beside a child that fills the rest; none where there is one already.
void AddSplitters(QWidget* parent, const class TWinControl& parent_control, double scale);

}  // namespace dv
