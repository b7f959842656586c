#pragma once
// A QWidget that shows one control inside itself: the control sits on a form
// of its own without a frame, filling it, and the form's window is a child
// of this widget that follows its size. The form gives the control what it
// expects of one (the keyboard focus, popup menus, a parent to align in).

#include <QWidget>
#include <memory>

#include "platform/controls/Forms.h"

namespace dv {

class ControlHost : public QWidget {
 public:
  explicit ControlHost(QWidget* parent);
  ~ControlHost() override;
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  QSize sizeHint() const override;

 protected:
  // The form the control goes on, made with the widget.
  TForm& HostForm() const { return *form_; }
  // Puts the control on the form, aligned to fill it; then shows the form
  // inside this widget, which makes the windows.
  void Host(TWinControl& control);

  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowSize();

  std::unique_ptr<TForm> form_;
};

}  // namespace dv
