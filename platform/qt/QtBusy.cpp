/*
 * Gives Qt's loop short turns from inside long work, through hooks that live as long as this
 * object, and watches the application's key events during those turns. Calls posted meanwhile wait
 * in the queue of QtDispatch.
 */
#include "platform/qt/QtBusy.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/qt/QtDispatch.h"
#include "platform/system/Busy.h"

namespace dv {
namespace {

// The longest a turn runs Qt's loop.
constexpr int kTurnMilliseconds = 20;

}  // namespace

QtBusy::QtBusy() {
  QCoreApplication::instance()->installEventFilter(this);
  SetBusyHooks({[this] { Turn(); }, [] { RunHeldCallsLater(); }});
}

QtBusy::~QtBusy() {
  SetBusyHooks({});
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void QtBusy::Turn() {
  // Held for the whole turn, so that RunPosted queues what processEvents delivers instead of
  // running it inside the work.
  const HoldPostedCalls hold;
  in_turn_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents, kTurnMilliseconds);
  in_turn_ = false;
}

bool QtBusy::eventFilter(QObject* watched, QEvent* event) {
  if (in_turn_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    RequestStop();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace dv
