#include "platform/qt/QtWindow.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtText.h"

namespace dv {
namespace {

// Marks a widget as the one of a window, so that a parent being re-created
// can hand its children's widgets back instead of deleting them.
constexpr const char* kWindowProperty = "dvWindow";

// Every window that exists, for finding the control under the pointer.
std::vector<QtWindow*>& AllWindows() {
  static std::vector<QtWindow*> windows;
  return windows;
}

int Depth(const TControl& control) {
  int depth = 0;
  for (const TControl* c = control.Parent(); c != nullptr; c = c->Parent()) ++depth;
  return depth;
}

}  // namespace

QtWindow::QtWindow(QtFrontEnd& front, TWinControl& control, QWidget* widget)
    : front_(front), control_(control), widget_(widget) {
  widget->setProperty(kWindowProperty, true);
  auto* input = new QtInput(*this);
  widget->installEventFilter(input);
  if (QWidget* client = ClientWidget(); client != widget) client->installEventFilter(input);
  AllWindows().push_back(this);
}

QtWindow::~QtWindow() {
  auto& all = AllWindows();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Qt deletes the widget with its parent when the parent goes first.
  delete widget_.data();
}

QWidget* QtWindow::ClientWidget() const {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_.data())) return area->viewport();
  return widget_.data();
}

TControl* QtWindow::ControlAt(QPoint global, TPoint& client) {
  QtWindow* best = nullptr;
  for (QtWindow* w : AllWindows()) {
    if (w->gone_ || w->widget_.isNull()) continue;
    QWidget* area = w->ClientWidget();
    if (!area->isVisible() || !area->rect().contains(area->mapFromGlobal(global))) continue;
    if (best == nullptr || Depth(w->control_) > Depth(best->control_)) best = w;
  }
  if (best == nullptr) return nullptr;
  const QPoint local = best->ClientWidget()->mapFromGlobal(global);
  const double s = best->front_.Scale();
  client = {static_cast<int>(std::floor(local.x() / s)),
            static_cast<int>(std::floor(local.y() / s))};
  return &best->control_;
}

bool QtWindow::FocusedItemPoint(TPoint& point) const {
  auto* view = qobject_cast<QAbstractItemView*>(widget_.data());
  if (view == nullptr || !view->currentIndex().isValid()) return false;
  const QRect item = view->visualRect(view->currentIndex());
  if (!item.isValid()) return false;
  const double s = front_.Scale();
  point = {static_cast<int>(std::lround(item.left() / s)),
           static_cast<int>(std::lround(item.bottom() / s))};
  return true;
}

QtWindow* QtWindow::Of(const TControl* control) {
  const auto* win = dynamic_cast<const TWinControl*>(control);
  return win != nullptr ? dynamic_cast<QtWindow*>(win->Window()) : nullptr;
}

QWidget* QtWindow::WidgetOf(const TControl* control) {
  QtWindow* window = Of(control);
  return window != nullptr ? window->Widget() : nullptr;
}

void QtWindow::Notify(const WindowNotice& notice) {
  if (gone_ || widget_.isNull()) return;
  switch (WhatEveryWindowDoes(notice)) {
    case EveryWindow::Destroy: {
      // The control may be half destroyed: touch only the widgets from here on.
      gone_ = true;
      Detach();
      for (QObject* child : widget_->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w != nullptr && w->property(kWindowProperty).toBool()) {
          w->hide();
          w->setParent(nullptr);
        }
      }
      delete widget_.data();
      return;
    }
    case EveryWindow::Create:
      ApplyLook();
      AttachTree();
      break;
    case EveryWindow::Restyle:
      ApplyLook();
      [[fallthrough]];
    case EveryWindow::Place:
      Attach();
      break;
    case EveryWindow::TakeFocus:
      widget_->setFocus(Qt::OtherFocusReason);
      break;
    case EveryWindow::Nothing:
      break;
  }
  Handle(notice);
}

void QtWindow::AttachTree() {
  Attach();
  for (int i = 0; i < control_.ControlCount(); ++i)
    if (QtWindow* child = Of(control_.Controls(i))) child->AttachTree();
}

void QtWindow::Attach() {
  QWidget* const parent = WidgetOf(control_.Parent());
  const bool hosted = control_.Parent() == nullptr && widget_->property(kHostedProperty).toBool();
  if (!hosted && widget_->parentWidget() != parent) widget_->setParent(parent);
  Place();
}

void QtWindow::Place() {
  widget_->setGeometry(Scaled(control_.BoundsRect()));
  // Without a parent the widget would be a window of its own: it stays as
  // it is (hidden when made; forms show themselves when asked to).
  if (widget_->parentWidget() != nullptr) widget_->setVisible(control_.Visible());
}

void QtWindow::ApplyLook() {
  const QFont font = ToQFont(control_.Font(), front_.Scale());
  if (widget_->font() != font) widget_->setFont(font);
  if (const QString name = ToQString(control_.AccessibleName());
      !name.isEmpty() && name != widget_->accessibleName())
    widget_->setAccessibleName(name);
  if (const auto color = DrawnColor(control_.Color())) ApplyColor(*color);
  // The frame: none, or a panel sunk in while Ctl3D is on.
  if (auto* frame = qobject_cast<QFrame*>(widget_.data()); frame != nullptr && control_.Parent()) {
    frame->setFrameShape(control_.BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    frame->setFrameShadow(control_.Ctl3D() ? QFrame::Sunken : QFrame::Plain);
  }
}

void QtWindow::ApplyColor(const QColor& color) {
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, color);
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(true);
}

QRect QtWindow::Scaled(const TRect& bounds) const {
  // Edges are scaled, not sizes, so that neighbours still meet.
  const double s = front_.Scale();
  const int left = static_cast<int>(std::lround(bounds.Left * s));
  const int top = static_cast<int>(std::lround(bounds.Top * s));
  const int right = static_cast<int>(std::lround(bounds.Right * s));
  const int bottom = static_cast<int>(std::lround(bounds.Bottom * s));
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace dv
