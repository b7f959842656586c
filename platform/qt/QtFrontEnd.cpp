/*
 * Joins the controls to Qt's application services: windows, message boxes, the override cursor,
 * the clipboard, text measuring and the event loop. Sizes cross between two units here: the
 * controls count at 96 dots per inch, Qt counts its own pixels, and scale_ is the factor between
 * them. Message boxes and exception reports go to answer_ when a hook is set and otherwise to real
 * boxes. Folder changes take a separate path: a timer calls DeliverChanges, which posts the
 * delivery and arms the timer again.
 */
#include "platform/qt/QtFrontEnd.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/controls/Forms.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/WindowKinds.h"
#include "platform/qt/QtContainerWindow.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtEditWindow.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtOfferedFiles.h"
#include "platform/qt/QtStatusBarWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTreeWindow.h"
#include "platform/system/FolderWatch.h"

namespace dv {
namespace {

constexpr int kWatchDeliveryMs = 300;

}  // namespace

QtFrontEnd::QtFrontEnd() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double dpi = screen->logicalDotsPerInchX();
    // A screen at 144 dots per inch gives 1.5. Without a screen, or with a reading of 0, the
    // factor stays 1.0, so later divisions by scale_ hold.
    if (dpi > 0) scale_ = dpi / 96.0;
  }
  TellScreen();
  watch_pump_ = std::make_unique<QTimer>();
  // Single-shot: DeliverChanges starts it again at its end, so the 300 ms run from there and not
  // from the previous timeout.
  watch_pump_->setSingleShot(true);
  watch_pump_->setInterval(kWatchDeliveryMs);
  QObject::connect(watch_pump_.get(), &QTimer::timeout, watch_pump_.get(),
                   [this] { DeliverChanges(); });
  watch_pump_->start();
}

void QtFrontEnd::DeliverChanges() {
  // Not while a message box is open: the delivery waits for it, once.
  if (!delivery_owed_) {
    // Set before RunPosted, which may run the call at once; set afterwards, the flag would stay
    // true and block every later delivery.
    delivery_owed_ = true;
    RunPosted(watch_pump_.get(), [this] {
      // Cleared before Deliver, so an exception thrown there cannot leave a delivery owed for
      // good.
      delivery_owed_ = false;
      pacer_.Deliver(FolderWatchService());
    });
  }
  watch_pump_->start();
}

void QtFrontEnd::SetScale(double scale) {
  scale_ = scale;
  // The cache's keys hold no scale, so icons from before the change would otherwise be handed out
  // again. TellScreen comes after scale_ is set because it divides by it.
  icons_.Clear();
  TellScreen();
}

void QtFrontEnd::TellScreen() const {
  // The controls keep their sizes at 96 dots per inch and the windows scale
  // them, so forms need no scaling of their own; the screen's size is given
  // in the same units, for centring.
  Screen().SetPixelsPerInch(96);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // An available width of 1920 at a factor of 1.5 is told to the controls as 1280.
    Screen().SetSize(static_cast<int>(area.width() / scale_),
                     static_cast<int>(area.height() / scale_));
  }
}

QtFrontEnd::~QtFrontEnd() {
  // Qt's override cursors belong to the application, so a wait cursor left pushed would outlive
  // this object.
  if (hourglass_) QGuiApplication::restoreOverrideCursor();
}

std::unique_ptr<ControlWindow> QtFrontEnd::CreateWindow(TWinControl& control) {
  return WindowClasses<QtFormWindow, QtTreeWindow, QtListWindow, QtStatusBarWindow, QtEditWindow,
                       QtContainerWindow>::Make(*this, control);
}

int QtFrontEnd::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (answer_) return answer_({text, FromQString(BoxCaption(type)), type, buttons, false});
  // The hourglass must not stand over a question.
  const bool hourglass = hourglass_;
  // The arrow goes on top of the wait cursor, and the restore below uncovers it again. The local
  // copy keeps push and pop paired even if hourglass_ changes while the box is open.
  if (hourglass) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int result = ShowMessageBox(text, type, buttons);
  if (hourglass) QGuiApplication::restoreOverrideCursor();
  return result;
}

void QtFrontEnd::CursorChanged(TCursor cursor) {
  const bool wait = cursor == crHourGlass;
  // Qt stacks override cursors: a second push for the same state would need a second restore.
  // Changes between two shapes other than the hourglass end here too.
  if (wait == hourglass_) return;
  hourglass_ = wait;
  if (wait)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void QtFrontEnd::ShowException(const std::string& message) {
  if (answer_) {
    // The last field is true for an exception report and false for a MessageDlg question; the
    // hook's result is not used here.
    answer_({message, FromQString(QApplication::applicationName()), mtError, mbOK, true});
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ToQString(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtFrontEnd::Run(TForm& main_form) {
  // Closing the main form ends the loop (Close terminates the application).
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    main_form.Show();
  } catch (...) {
    // A failing Show is reported, not passed on; the check before exec then decides whether there
    // is anything left to run for.
    Application().HandleException(&main_form);
  }
  if (auto* window = dynamic_cast<QtFormWindow*>(main_form.Window())) {
    window->ApplyTabOrder();
    window->AddSplitters();
  }
  // Show may have ended the application or left the form hidden. With quitting on the last closed
  // window turned off, the loop would then have no visible main form whose closing could end it.
  if (Application().Terminated() || !main_form.Visible()) return;
  QApplication::exec();
}

void QtFrontEnd::SetClipboardText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQString(text));
}

int QtFrontEnd::TextWidth(const TControl& control, std::string_view text) {
  const QWidget* widget = QtWindow::WidgetOf(&control);
  const QFontMetrics metrics(widget != nullptr ? widget->font() : QApplication::font());
  // A string_view need not end in a null, so its length is passed along.
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Rounded up so the text still fits: 101 pixels at a factor of 1.5 are 67.3 units and give 68.
  return static_cast<int>(std::ceil(metrics.horizontalAdvance(shown) / scale_));
}

void QtFrontEnd::SetClipboardPath(const std::string& native_path) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // The clipboard takes each copy over.
  clipboard->setMimeData(OfferedFiles({native_path}).release(), QClipboard::Clipboard);
  if (clipboard->supportsSelection())
    clipboard->setMimeData(OfferedFiles({native_path}).release(), QClipboard::Selection);
}

}  // namespace dv
