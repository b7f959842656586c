/*
 * Lays a thin grip over the edge of a side-aligned control and turns drags on it into new widths.
 * Mouse moves are converted to the control's unscaled units and posted; when the control's widget
 * then moves or resizes, the event filter places the grip anew. The grip thus never moves itself
 * during a drag.
 */
#include "platform/qt/QtSplitter.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "platform/controls/Controls.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtWindow.h"

namespace dv {
namespace {

constexpr int kGripWidth = 5;    // pixels at 96 dots per inch
constexpr int kLeastWidth = 20;  // what a drag leaves each side

}  // namespace

QtSplitter::QtSplitter(QWidget* parent, TControl& control, QWidget* control_widget, double scale)
    : QWidget(parent), control_(control), control_widget_(control_widget), scale_(scale) {
  setCursor(Qt::SplitHCursor);
  setObjectName(QStringLiteral("splitter"));
  control_widget->installEventFilter(this);
  Follow();
  show();
  raise();
}

void QtSplitter::Follow() {
  if (control_widget_.isNull()) return;
  const QRect at = control_widget_->geometry();
  // At least one pixel, however small the scale.
  const int width = std::max(1, static_cast<int>(std::lround(kGripWidth * scale_)));
  // On a left-aligned control the grip straddles the edge: with width 5 and the edge at 200 it
  // starts at 197 and covers 197 to 201. On a right-aligned one it lies just inside the left edge.
  const int x = control_.Align() == alRight ? at.left() : at.right() + 1 - width / 2 - width % 2;
  setGeometry(x, at.top(), width, at.height());
  setVisible(control_widget_->isVisible());
  raise();
}

bool QtSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_widget_ &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
       event->type() == QEvent::Show || event->type() == QEvent::Hide))
    Follow();
  return QWidget::eventFilter(watched, event);
}

int QtSplitter::WidthFor(int parent_x) const {
  const auto* parent_control = control_.Parent();
  const int client = parent_control != nullptr ? parent_control->ClientWidth() : 0;
  const int x = static_cast<int>(std::lround(parent_x / scale_));
  const int width =
      control_.Align() == alRight ? control_.Left() + control_.Width() - x : x - control_.Left();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // forbids. In a parent 500 wide the result stays within 20 to 480.
  return std::clamp(width, kLeastWidth, std::max(kLeastWidth, client - kLeastWidth));
}

void QtSplitter::mousePressEvent(QMouseEvent* event) {
  dragging_ = event->button() == Qt::LeftButton;
}

void QtSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || parentWidget() == nullptr) return;
  const int width = WidthFor(mapToParent(event->position().toPoint()).x());
  // The control may be gone when this runs, so its lifetime token is checked before the pointer is
  // used.
  Post(this, [control = &control_, alive = control_.LifetimeToken(), width] {
    if (!alive.expired()) control->SetWidth(width);
  });
}

void QtSplitter::mouseReleaseEvent(QMouseEvent* event) {
  // Applies the final position before the drag ends.
  mouseMoveEvent(event);
  dragging_ = false;
}

void AddSplitters(QWidget* parent, const TWinControl& parent_control, double scale) {
  // Without a child that fills the rest there is nothing to share the width with, so no grips are
  // added.
  bool fills = false;
  for (int i = 0; i < parent_control.ControlCount(); ++i)
    fills = fills || parent_control.Controls(i)->Align() == alClient;
  if (!fills || parent == nullptr) return;
  for (int i = 0; i < parent_control.ControlCount(); ++i) {
    TControl* child = parent_control.Controls(i);
    if (child->Align() != alLeft && child->Align() != alRight) continue;
    QWidget* widget = QtWindow::WidgetOf(child);
    if (widget == nullptr || widget->parentWidget() != parent) continue;
    bool present = false;
    for (QObject* o : parent->children())
      if (auto* s = dynamic_cast<QtSplitter*>(o); s != nullptr && s->property("for") == i)
        present = true;
    if (present) continue;
    auto* splitter = new QtSplitter(parent, *child, widget, scale);
    splitter->setProperty("for", i);
  }
}

}  // namespace dv
