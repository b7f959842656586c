/*
 * Waits in slices of at most 10 ms, so a stop or the deadline is noticed even when nothing
 * notifies the condition variable.
 */
#include "platform/system/Waiting.h"

#include <algorithm>
#include <utility>

#include "platform/system/FileSystem.h"

namespace dv {
namespace {

// How often a wait looks at the clock and the stop request.
constexpr std::chrono::milliseconds kWaitSlice{10};

}  // namespace

WaitEnd WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                const std::function<bool()>& ready, std::chrono::milliseconds limit,
                bool stoppable) {
  const auto deadline = BusyClock::now() + limit;
  for (;;) {
    // Tested first, so an answer already there wins over a stop or a zero limit.
    if (ready()) return WaitEnd::Ready;
    if (WaitsEnded() || (stoppable && StopRequested())) return WaitEnd::Stopped;
    const auto now = BusyClock::now();
    if (now >= deadline) return WaitEnd::TimedOut;
    // With 4 ms left, the wait ends at the deadline, not after 10 ms.
    changed.wait_until(lock, std::min(deadline, now + kWaitSlice));
    if (ready()) return WaitEnd::Ready;
    // Unlocked so that other threads can take the mutex while KeepAlive runs.
    lock.unlock();
    KeepAlive();
    lock.lock();
  }
}

std::uint32_t ErrorOf(WaitEnd end) {
  switch (end) {
    case WaitEnd::Ready:
      break;
    case WaitEnd::Stopped:
      return ERROR_OPERATION_ABORTED;
    case WaitEnd::TimedOut:
      return ERROR_SEM_TIMEOUT;
  }
  return 0;
}

}  // namespace dv
