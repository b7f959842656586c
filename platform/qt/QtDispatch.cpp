/*
 * Runs posted calls one at a time. While one runs, or a HoldPostedCalls object exists, later ones
 * join a queue; the outermost RunPosted empties it in order of arrival. The flag and queue have no
 * lock, so all of this belongs on one thread.
 */
#include "platform/qt/QtDispatch.h"

#include <QCoreApplication>
#include <deque>

#include "platform/controls/Forms.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

struct Waiting {
  QPointer<QObject> Context;
  std::function<void()> Call;
};

bool running = false;
std::deque<Waiting> waiting;

}  // namespace

void ReportCurrentError() noexcept {
  try {
    Application().HandleException(nullptr);
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

void RunPosted(QPointer<QObject> context, std::function<void()> call, bool ends_long_work) {
  if (running) {
    waiting.push_back({std::move(context), std::move(call)});
    if (ends_long_work) RequestStop();
    return;
  }
  running = true;
  if (!context.isNull()) Guarded(call);
  while (!waiting.empty()) {
    Waiting next = std::move(waiting.front());
    waiting.pop_front();
    // Tested just before the call, because an earlier call in the queue may have destroyed its
    // context.
    if (!next.Context.isNull()) Guarded(next.Call);
  }
  running = false;
}

bool CallRunning() { return running; }

// The former state is kept, so ending a hold inside a running call does not let others in.
HoldPostedCalls::HoldPostedCalls() : was_running_(running) { running = true; }

HoldPostedCalls::~HoldPostedCalls() { running = was_running_; }

void RunHeldCallsLater() {
  if (running || waiting.empty()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        // The empty call is there to start RunPosted's loop over the queue. The queue is tested
        // again because another posted call may have emptied it meanwhile.
        if (!waiting.empty()) RunPosted(QCoreApplication::instance(), [] {});
      },
      Qt::QueuedConnection);
}

}  // namespace dv
