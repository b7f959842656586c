#include "platform/qt/QtFormWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/qt/QtAccessibility.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtSplitter.h"
#include "platform/qt/QtText.h"
#include "platform/system/Busy.h"

namespace dv {
namespace {

class FormWidget final : public QWidget {
 public:
  FormWidget() { MarkAsFrame(*this); }

  // Returns whether the window may close now.
  std::function<bool()> Closed;
  std::function<void(QSize)> Resized;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!Closed || Closed())
      event->accept();
    else
      event->ignore();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (Resized) Resized(event->size());
  }
};

}  // namespace

QtFormWindow::QtFormWindow(QtFrontEnd& front, TForm& form)
    : QtWindow(front, form, new FormWidget), form_(form), labels_(*this) {
  auto* widget = static_cast<FormWidget*>(Widget());
  widget->setWindowTitle(ToQString(form.Caption()));
  widget->Closed = [this] { return UserClosed(); };
  widget->Resized = [this](QSize size) { UserResized(size); };
}

// The callbacks hold this object's address, so they are emptied in case the widget outlives it.
void QtFormWindow::Detach() {
  if (auto* widget = static_cast<FormWidget*>(Widget())) {
    widget->Closed = nullptr;
    widget->Resized = nullptr;
  }
}

bool QtFormWindow::UserClosed() {
  if (Syncing() || !form_.Visible()) return true;
  if (Busy()) {
    // Long work is under way inside a call: the window goes now, and the
    // form closes once the work has unwound. Closing the main form ends the
    // program, so no wait of that work may hold it back (a folder that never
    // answers would hold it for the time limit, and again for the next).
    if (Application().MainForm() == &form_) EndAllWaits();
    closing_ = true;
    PostChoice(Widget(), [this] {
      closing_ = false;
      Guarded([this] {
        if (form_.Visible()) form_.Close();
      });
      if (Application().Terminated()) QCoreApplication::quit();
    });
    return true;
  }
  Guarded([this] { form_.Close(); });
  if (Application().Terminated()) QCoreApplication::quit();
  return true;
}

void QtFormWindow::UserResized(QSize size) {
  if (Syncing()) return;
  const double scale = Front().Scale();
  // Pixels go back to unscaled units, rounded to the nearest: at scale 1.5, 601 pixels are 400.67
  // units and become 401.
  const int width = static_cast<int>(std::lround(size.width() / scale));
  const int height = static_cast<int>(std::lround(size.height() / scale));
  if (width == form_.ClientWidth() && height == form_.ClientHeight()) return;
  // Rounding does not always lead back to the same pixels: 401 units at 1.5 are 601.5, not the 601
  // dragged. With the flag set, a Place during these calls leaves the window's size alone.
  user_resizing_ = true;
  Guarded([&] {
    form_.SetClientWidth(width);
    form_.SetClientHeight(height);
  });
  user_resizing_ = false;
}

void QtFormWindow::Place() {
  QWidget* widget = Widget();
  SyncScope sync(*this);
  // The form's outer size holds the frame and caption; Qt's window manager
  // draws its own around the client area.
  const TRect client = form_.ClientRect();
  const QRect size = Scaled({0, 0, client.Width(), client.Height()});
  if (!user_resizing_ && widget->size() != size.size()) widget->resize(size.size());
  const QPoint at = Scaled(form_.BoundsRect()).topLeft();
  if (!placed_ || at != placed_at_) {
    widget->move(at);
    placed_ = true;
    placed_at_ = at;
  }
  // A window the person closed stays closed while its form waits to close.
  widget->setVisible(form_.Visible() && !closing_);
  // The form closed by the program: the loop ends with it.
  if (!form_.Visible() && Application().Terminated() && Application().MainForm() == &form_)
    QCoreApplication::quit();
}

void QtFormWindow::AddSplitters() { dv::AddSplitters(Widget(), form_, Front().Scale()); }

void QtFormWindow::ApplyTabOrder() {
  std::vector<QWidget*> order;
  // TabOrder (a control without one keeps its place), then insertion.
  std::vector<std::pair<int, int>> keys;
  std::vector<QWidget*> widgets;
  for (int i = 0; i < form_.ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(form_.Controls(i));
    QWidget* w = QtWindow::WidgetOf(child);
    if (child == nullptr || w == nullptr || !child->TabStop()) continue;
    // Sorts by tab order, then by position among the children. A control at index 2 without a tab
    // order gets (2, 2) and follows one at index 0 with tab order 2, which gets (2, 0).
    keys.emplace_back(child->TabOrder() < 0 ? i : child->TabOrder(), i);
    widgets.push_back(w);
  }
  std::vector<std::size_t> index(widgets.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (std::size_t i : index) order.push_back(widgets[i]);
  // Qt takes the order as pairs, so it is chained from the first widget to the last.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  if (!order.empty()) order.front()->setFocus(Qt::OtherFocusReason);
}

void QtFormWindow::Handle(const WindowNotice& notice) {
  if (labels_.Handle(notice)) return;
  if (notice.change == WindowChange::TextChanged)
    Widget()->setWindowTitle(ToQString(form_.Caption()));
  else if (notice.change == WindowChange::Repaint)
    Widget()->repaint();
}

}  // namespace dv
