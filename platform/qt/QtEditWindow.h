#pragma once
// The window of an edit box: a QLineEdit. What a person types becomes the
// control's Text (and fires its OnChange); the control's text is shown.

#include <QLineEdit>
#include <QMetaObject>

#include "platform/controls/StdCtrls.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtEditWindow final : public QtWindow {
 public:
  QtEditWindow(QtFrontEnd& front, TEdit& edit);

  QLineEdit* Line() const { return static_cast<QLineEdit*>(Widget()); }

 protected:
  void Handle(const WindowNotice& notice) override;
  void Detach() override;
  void ApplyColor(const QColor& color) override;

 private:
  void ShowText();

  TEdit& edit_;
  QMetaObject::Connection typed_;
  bool typing_posted_ = false;
};

}  // namespace dv
