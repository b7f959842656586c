#pragma once
// The window of a form: a top-level widget whose client area is the form's
// (its outer size less the frame and caption), captioned with the form's
// Caption. Closing it closes the form, which ends the loop for the main form;
// resizing it resizes the form, whose children then follow their alignment.

#include <QPoint>

#include "platform/controls/Forms.h"
#include "platform/qt/QtChildLabels.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtFormWindow final : public QtWindow {
 public:
  QtFormWindow(QtFrontEnd& front, TForm& form);

  TForm& Form() const { return form_; }
  QtChildLabels& Labels() { return labels_; }

  // Qt's tab order from the controls' TabOrder; the focus to the first.
  void ApplyTabOrder();
  // Grips beside the children aligned to the left or right of one that fills
  // the rest, so a person can widen them.
  void AddSplitters();

  // From the widget.
  bool UserClosed();
  void UserResized(QSize size);

 protected:
  void Handle(const WindowNotice& notice) override;
  void Place() override;
  void Detach() override;

 private:
  TForm& form_;
  QtChildLabels labels_;
  bool user_resizing_ = false;
  bool placed_ = false;
  bool closing_ = false;
  QPoint placed_at_;
};

}  // namespace dv
