#pragma once
// The window of a status bar: with SimplePanel one text across the whole
// width (SimpleText), otherwise a text per panel at the panel's width.

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <vector>

#include "platform/controls/StdCtrls.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtStatusBarWindow final : public QtWindow {
 public:
  QtStatusBarWindow(QtFrontEnd& front, TStatusBar& bar);

  QStatusBar* Bar() const { return static_cast<QStatusBar*>(Widget()); }
  // What the bar shows, panel by panel (one text with SimplePanel).
  QStringList Texts() const;

 protected:
  void Handle(const WindowNotice& notice) override;

 private:
  void Rebuild();
  void ShowTexts();

  TStatusBar& bar_;
  std::vector<QPointer<QLabel>> labels_;
};

}  // namespace dv
