/*
 * Builds a QMessageBox from a dialog type and a set of button bits, runs it modally and translates
 * the pressed button back into a modal result. The kButtons table serves both directions, and its
 * order decides which button is the default.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

#include "platform/qt/QtText.h"

namespace dv {
namespace {

struct ButtonMap {
  TMsgDlgBtn button;
  QMessageBox::StandardButton qt;
  TModalResult result;
};

// In the platform's order of buttons.
constexpr std::array<ButtonMap, 9> kButtons = {{
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll},
    {mbHelp, QMessageBox::Help, mrNone},
}};

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString BoxCaption(TMsgDlgType type) {
  const std::string caption = DialogCaption(type);
  return caption.empty() ? QApplication::applicationName() : ToQString(caption);
}

int ShowMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  QMessageBox box(IconOf(type), BoxCaption(type), ToQString(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  QAbstractButton* first = nullptr;
  for (const ButtonMap& b : kButtons) {
    // For mbYes | mbNo | mbCancel three rows pass, and Yes, the earliest in the table, becomes the
    // default.
    if ((buttons & b.button) == 0) continue;
    QPushButton* button = box.addButton(b.qt);
    // Only the shown text changes; the button stays YesToAll for Qt, so the look-up after exec
    // still finds its row and returns mrAll.
    if (b.button == mbAll) button->setText(QStringLiteral("All"));
    if (first == nullptr) first = button;
  }
  // An empty set of buttons still gets an OK button, which also becomes the default and gives
  // mrOk.
  if (first == nullptr) first = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(static_cast<QPushButton*>(first));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return mrCancel;
  const QMessageBox::StandardButton pressed = box.standardButton(clicked);
  for (const ButtonMap& b : kButtons)
    if (b.qt == pressed) return b.result;
  return mrCancel;
}

}  // namespace dv
