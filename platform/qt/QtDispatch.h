#pragma once
// Every call from a Qt event into the controls goes through here: an error
// raised by the controls or their handlers reaches the application's error
// report and the program goes on; nothing is thrown into Qt.

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <utility>

namespace dv {

// Hands the error being handled (inside a catch block) to the application's
// error report; an error of the report itself goes no further.
void ReportCurrentError() noexcept;

// Runs call now, reporting any error.
template <class F>
void Guarded(F&& call) noexcept {
  try {
    std::forward<F>(call)();
  } catch (...) {
    ReportCurrentError();
  }
}

// Runs call once Qt has finished with the event being handled, so that the
// controls change the model only between Qt's own steps; skipped when
// context has gone by then.
template <class F>
void Post(QObject* context, F call) {
  QMetaObject::invokeMethod(
      context, [call = std::move(call)]() mutable { Guarded(call); }, Qt::QueuedConnection);
}

}  // namespace dv
