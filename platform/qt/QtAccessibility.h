#pragma once
// What assistive technology (a screen reader, through the desktop's
// accessibility bus) learns of the windows beyond Qt's own answers: a form is
// a frame with its caption, a list view in report style a table whose cells
// and headers read their model's accessible texts, and a polite announcement
// of a text that tells what a view shows (its accessible description).

#include <QAccessible>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace dv {

// Installs the interfaces below into Qt's accessibility; once per process.
void InstallAccessibleInterfaces();

// The widget of a form: a frame named by its title.
void MarkAsFrame(QWidget& widget);
// An item view over a flat table model: a table with column headers. Its
// cells read Qt::AccessibleTextRole (else the display text), its headers
// the model's header data in the same roles, and their descriptions
// Qt::AccessibleDescriptionRole.
void MarkAsTable(QWidget& view);

// The accessible description of a widget, kept current at once, and told
// to assistive technology as a change when it becomes a new text: at most
// once in kInterval (a later text waits for the end of it; the last one
// always comes).
class QtAnnouncer {
 public:
  static constexpr int kInterval = 1000;  // milliseconds

  explicit QtAnnouncer(QWidget& widget);
  ~QtAnnouncer();
  QtAnnouncer(const QtAnnouncer&) = delete;
  QtAnnouncer& operator=(const QtAnnouncer&) = delete;

  void SetText(const QString& text);
  const QString& Text() const { return text_; }

 private:
  void Announce();

  QPointer<QWidget> widget_;
  QString text_;
  QString announced_;
  QElapsedTimer since_;
  QTimer later_;
};

}  // namespace dv
