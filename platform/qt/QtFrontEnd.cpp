#include "platform/qt/QtFrontEnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "platform/qt/QtContainerWindow.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTreeWindow.h"

namespace dv {

QtFrontEnd::QtFrontEnd() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double dpi = screen->logicalDotsPerInchX();
    if (dpi > 0) scale_ = dpi / 96.0;
  }
}

QtFrontEnd::~QtFrontEnd() {
  if (hourglass_) QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<ControlWindow> QtFrontEnd::CreateWindow(TWinControl& control) {
  if (auto* tree = dynamic_cast<TCustomTreeView*>(&control))
    return std::make_unique<QtTreeWindow>(*this, *tree);
  if (auto* list = dynamic_cast<TCustomListView*>(&control))
    return std::make_unique<QtListWindow>(*this, *list);
  return std::make_unique<QtContainerWindow>(*this, control);
}

int QtFrontEnd::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (answer_) return answer_({text, type, buttons, false});
  // The hourglass must not stand over a question.
  const bool hourglass = hourglass_;
  if (hourglass) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int result = ShowMessageBox(text, type, buttons);
  if (hourglass) QGuiApplication::restoreOverrideCursor();
  return result;
}

void QtFrontEnd::CursorChanged(TCursor cursor) {
  const bool wait = cursor == crHourGlass;
  if (wait == hourglass_) return;
  hourglass_ = wait;
  if (wait)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void QtFrontEnd::ShowException(const std::string& message) {
  if (answer_) {
    answer_({message, mtError, mbOK, true});
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ToQString(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtFrontEnd::Run(TForm&) { QApplication::exec(); }

}  // namespace dv
