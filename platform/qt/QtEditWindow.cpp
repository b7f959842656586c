/*
 * Carries text both ways between a TEdit and its QLineEdit. Typing reaches SetText through a
 * posted call, and text notices come back to ShowText, which does nothing when both already agree.
 */
#include "platform/qt/QtEditWindow.h"

#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtText.h"

namespace dv {

QtEditWindow::QtEditWindow(QtFrontEnd& front, TEdit& edit)
    : QtWindow(front, edit, new QLineEdit), edit_(edit) {
  ShowText();
  Line()->setReadOnly(edit.ReadOnly());
  // Typing is taken once Qt is done with the key; the text then is the one shown.
  typed_ = QObject::connect(Line(), &QLineEdit::textEdited, Line(), [this] {
    // One posted call covers a burst of keys: it reads the line when it runs, so edits made before
    // then are included.
    if (typing_posted_) return;
    typing_posted_ = true;
    Post(Line(), [this] {
      // Cleared before SetText, so that typing while its handlers run posts a new call.
      typing_posted_ = false;
      edit_.SetText(FromQString(Line()->text()));
    });
  });
}

void QtEditWindow::Detach() { QObject::disconnect(typed_); }

void QtEditWindow::ShowText() {
  const QString text = ToQString(edit_.Text());
  if (Line()->text() != text) Line()->setText(text);  // setText is not "edited"
}

void QtEditWindow::ApplyColor(const QColor& color) {
  QPalette palette = Line()->palette();
  palette.setColor(QPalette::Base, color);
  Line()->setPalette(palette);
}

void QtEditWindow::Handle(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::TextChanged:
      ShowText();
      break;
    case WindowChange::PropertyChanged:
      Line()->setReadOnly(edit_.ReadOnly());
      break;
    case WindowChange::SelectionChanged:
      Line()->selectAll();
      break;
    default:
      break;
  }
}

}  // namespace dv
