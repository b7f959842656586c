#pragma once
// What every front end does around a call from its toolkit into the
// controls, whatever the toolkit: an error raised by the controls or their
// handlers reaches the application's error report and the program goes on
// (nothing is thrown into the toolkit), and posted calls can be held back
// while long work lets the windows paint. How a call is posted and when it
// runs belongs to each front end (QtDispatch.h, Win32Dispatch.h).

#include <utility>

namespace dv {

// Hands the error being handled (inside a catch block) to the application's
// error report; an error of the report itself goes no further.
void ReportCurrentError() noexcept;

namespace detail {
inline int guarded_calls = 0;  // the window thread's calls under Guarded
}  // namespace detail

// Runs call now, reporting any error.
template <class F>
void Guarded(F&& call) noexcept {
  struct Running {
    Running() { ++detail::guarded_calls; }
    ~Running() { --detail::guarded_calls; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  try {
    std::forward<F>(call)();
  } catch (...) {
    ReportCurrentError();
  }
}

// A call under Guarded is running (a front end's call into the controls).
inline bool GuardedCallRunning() { return detail::guarded_calls > 0; }

// Holds the posted calls back while the loop runs inside long work (or a
// posted call runs), so that calls into the controls never nest. Holds
// nest; the calls held run once the last is gone and the front end is told
// (RunHeldCallsLater in its own dispatch header).
class HoldPostedCalls {
 public:
  HoldPostedCalls();
  ~HoldPostedCalls();
  HoldPostedCalls(const HoldPostedCalls&) = delete;
  HoldPostedCalls& operator=(const HoldPostedCalls&) = delete;
};

// Some hold is in place: a posted call has to wait.
bool PostedCallsHeld();

}  // namespace dv
