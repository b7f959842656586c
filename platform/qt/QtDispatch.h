#pragma once
// Every call from a Qt event into the controls goes through here: guarded
// (platform/controls/Dispatch.h), and posted so that it runs between Qt's
// own steps.

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

#include "platform/controls/Dispatch.h"

namespace dv {

// Runs a posted call unless another one is still running (a message box it
// showed runs Qt's loop inside it) or long work is giving the windows a turn:
// then it waits until that one is done, so calls into the controls never
// nest. A call that chooses (ends_long_work) and has to wait for long work
// asks that work to stop.
void RunPosted(QPointer<QObject> context, std::function<void()> call, bool ends_long_work = false);

// A call into the controls is running (or held back by long work): a call
// made now would have to wait.
bool CallRunning();

// Runs the calls held back, once Qt's loop is back (none runs now).
void RunHeldCallsLater();

// Runs call once Qt has finished with the event being handled, so that the
// controls change the models only between Qt's own steps; skipped when
// context has gone by then.
template <class F>
void Post(QObject* context, F call, bool ends_long_work = false) {
  QMetaObject::invokeMethod(
      context,
      [context = QPointer<QObject>(context), call = std::move(call), ends_long_work]() mutable {
        RunPosted(context, std::move(call), ends_long_work);
      },
      Qt::QueuedConnection);
}

// A person's choice (another folder, a double click, a header click, the
// close box): a listing or expansion under way ends, then it is taken.
template <class F>
void PostChoice(QObject* context, F call) {
  Post(context, std::move(call), true);
}

}  // namespace dv
