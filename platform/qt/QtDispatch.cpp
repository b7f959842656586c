/*
 * Runs posted calls one at a time: those that arrive while one runs, or while long work holds
 * them, go to a queue, which the running call empties in order of arrival before it returns.
 */
#include "platform/qt/QtDispatch.h"

#include <QCoreApplication>
#include <deque>

#include "platform/base/WindowThread.h"
#include "platform/system/Busy.h"

namespace dv {
namespace {

struct Waiting {
  QPointer<QObject> context;
  std::function<void()> call;
};

std::deque<Waiting> waiting;

}  // namespace

void RunPosted(QPointer<QObject> context, std::function<void()> call, bool ends_long_work) {
  CheckWindowThread("the posted calls");
  if (PostedCallsHeld()) {
    waiting.push_back({std::move(context), std::move(call)});
    if (ends_long_work) RequestStop();
    return;
  }
  const HoldPostedCalls running;
  if (!context.isNull()) Guarded(call);
  while (!waiting.empty()) {
    // Taken out before it runs, because the call may run Qt's loop and so append to the queue.
    Waiting next = std::move(waiting.front());
    waiting.pop_front();
    if (!next.context.isNull()) Guarded(next.call);
  }
}

bool CallRunning() { return PostedCallsHeld(); }

void RunHeldCallsLater() {
  if (PostedCallsHeld() || waiting.empty()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        if (!waiting.empty()) RunPosted(QCoreApplication::instance(), [] {});
      },
      Qt::QueuedConnection);
}

}  // namespace dv
