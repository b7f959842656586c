#include "widgets/ControlHost.h"

#include <QResizeEvent>
#include <cmath>

#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtWindow.h"
#include "widgets/WidgetServices.h"

namespace dv {
namespace {

// The size of the form's window in stored units (96 dots per inch).
int Unscaled(int pixels) {
  const auto* front = dynamic_cast<QtFrontEnd*>(&Front());
  const double scale = front != nullptr ? front->Scale() : 1.0;
  return static_cast<int>(std::lround(pixels / scale));
}

}  // namespace

ControlHost::ControlHost(QWidget* parent) : QWidget(parent) {
  EnsureWidgetServices();
  form_ = std::make_unique<TForm>(nullptr);
  form_->SetBounds(0, 0, 200, 200);
  form_->SetClientWidth(200);
  form_->SetClientHeight(200);
}

ControlHost::~ControlHost() {
  // The control's windows go with the form, before this widget's children.
  form_.reset();
}

QSize ControlHost::sizeHint() const { return {200, 300}; }

void ControlHost::Host(TWinControl& control) {
  control.SetParent(form_.get());
  control.SetAlign(alClient);
  form_->Show();
  if (QWidget* window = QtWindow::WidgetOf(form_.get())) {
    // A child widget now, not a window of its own; the form's window keeps
    // this parent from here on.
    window->setProperty(QtWindow::kHostedProperty, true);
    window->setParent(this);
    window->setGeometry(rect());
    window->show();
  }
  FollowSize();
}

void ControlHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowSize();
}

void ControlHost::FollowSize() {
  if (QWidget* window = QtWindow::WidgetOf(form_.get())) window->setGeometry(rect());
  form_->SetClientWidth(Unscaled(width()));
  form_->SetClientHeight(Unscaled(height()));
}

}  // namespace dv
