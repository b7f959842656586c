/*
 * Shows the control's panels as a row of plain-text labels in a QStatusBar. A text change refills
 * the labels that are there, while a property change that names no item deletes them and builds
 * new ones, because the panel count, the widths or the simple mode may differ. Both paths end in
 * ShowTexts, which also renews the accessible name.
 */
#include "platform/qt/QtStatusBarWindow.h"

#include <cmath>

#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtText.h"

namespace dv {

QtStatusBarWindow::QtStatusBarWindow(QtFrontEnd& front, TStatusBar& bar)
    : QtWindow(front, bar, new QStatusBar), bar_(bar) {
  Bar()->setSizeGripEnabled(bar.Align() == alBottom);
  Rebuild();
}

QStringList QtStatusBarWindow::Texts() const {
  QStringList texts;
  for (const auto& label : labels_)
    if (!label.isNull()) texts.push_back(label->text());
  return texts;
}

void QtStatusBarWindow::Rebuild() {
  // The labels are held by QPointer, so one that Qt has already destroyed reads as null and
  // deleting it does nothing.
  for (auto& label : labels_) delete label.data();
  labels_.clear();
  const int panels = bar_.SimplePanel() ? 1 : bar_.Panels().Count();
  for (int i = 0; i < panels; ++i) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    if (bar_.SimplePanel()) {
      Bar()->addWidget(label, 1);
    } else {
      const int width = bar_.Panels().Items(i).Width();
      // Panel widths are in the control's unscaled units: 50 at a scale of 1.5 gives 75 pixels.
      label->setFixedWidth(static_cast<int>(std::lround(width * Front().Scale())));
      Bar()->addWidget(label, i + 1 == panels ? 1 : 0);
    }
    // Position i in labels_ must stay panel i, since ShowTexts looks up the panel's text by that
    // position.
    labels_.emplace_back(label);
  }
  ShowTexts();
}

void QtStatusBarWindow::ShowTexts() {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].isNull()) continue;
    const std::string& text =
        bar_.SimplePanel() ? bar_.SimpleText() : bar_.Panels().Items(static_cast<int>(i)).Text();
    labels_[i]->setText(ToQString(text));
  }
  // Named by what it shows: reading the status bar says the folder.
  const QString name = Texts().join(QLatin1Char(' '));
  if (name != Bar()->accessibleName()) Bar()->setAccessibleName(name);
}

void QtStatusBarWindow::Handle(const WindowNotice& notice) {
  switch (notice.change) {
    case WindowChange::TextChanged:
      ShowTexts();
      break;
    case WindowChange::PropertyChanged:
      if (notice.item == nullptr) {
        Bar()->setSizeGripEnabled(bar_.Align() == alBottom);
        Rebuild();
      }
      break;
    case WindowChange::Repaint:
      Bar()->repaint();
      break;
    default:
      break;
  }
}

}  // namespace dv
