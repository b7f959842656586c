#pragma once
// Every call from a window message into the controls goes through here: an
// error raised by the controls or their handlers reaches the application's
// error report and the program goes on; nothing is thrown into the system's
// window procedures.

#include <functional>
#include <utility>

namespace dv {

// Hands the error being handled (inside a catch block) to the application's
// error report; an error of the report itself goes no further.
void ReportCurrentError() noexcept;

namespace detail {
inline int running_calls = 0;  // the window thread's calls under Guarded
}

// Whether a call from a window message (or a posted call) into the controls
// is running: a window may then show only the end state of what the call
// does, once it is done.
inline bool CallRunning() { return detail::running_calls > 0; }

// Runs call now, reporting any error.
template <class F>
void Guarded(F&& call) noexcept {
  struct Running {
    Running() { ++detail::running_calls; }
    ~Running() { --detail::running_calls; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  try {
    std::forward<F>(call)();
  } catch (...) {
    ReportCurrentError();
  }
}

// Runs call (guarded) once the message being handled is done, so that the
// controls change the native windows only between the system's own steps.
// Calls run in the order they were posted.
void Post(std::function<void()> call);

// Holds the posted calls back while long work lets the windows paint; they
// run in order once the last hold is gone and RunHeldCallsLater is called.
class HoldPostedCalls {
 public:
  HoldPostedCalls();
  ~HoldPostedCalls();
  HoldPostedCalls(const HoldPostedCalls&) = delete;
  HoldPostedCalls& operator=(const HoldPostedCalls&) = delete;
};

// Runs the calls held back, once the message loop is back (none runs now).
void RunHeldCallsLater();

}  // namespace dv
