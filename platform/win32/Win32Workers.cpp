#include "platform/win32/Win32Workers.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/system/Background.h"

namespace dv {
namespace {

// Threads kept waiting for work; more end after their job.
constexpr std::size_t kMostWaiting = 8;
// How often a wait looks at the clock and the stop request.
constexpr std::chrono::milliseconds kWaitSlice{10};

// One thread's mailbox: the job given to it while it waits.
struct Mailbox {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  std::function<void()> job;
};

struct Pool {
  SRWLOCK lock = SRWLOCK_INIT;
  std::vector<std::shared_ptr<Mailbox>> waiting;
};

// Never destroyed: threads left behind may still come back to it.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

void Serve(const std::shared_ptr<Mailbox>& box, std::function<void()> job) {
  for (;;) {
    try {
      job();
    } catch (...) {
      // A query reports through its own answer; nothing escapes a worker.
    }
    job = nullptr;
    Pool& pool = ThePool();
    {
      const HeldLock held(pool.lock);
      if (pool.waiting.size() >= kMostWaiting) return;
      pool.waiting.push_back(box);
    }
    const HeldLock held(box->lock);
    while (!box->job) ::SleepConditionVariableSRW(&box->changed, &box->lock, INFINITE, 0);
    job = std::move(box->job);
    box->job = nullptr;
  }
}

}  // namespace

void RunOnWorker(std::function<void()> job) {
  Pool& pool = ThePool();
  std::shared_ptr<Mailbox> box;
  {
    const HeldLock held(pool.lock);
    if (!pool.waiting.empty()) {
      box = std::move(pool.waiting.back());
      pool.waiting.pop_back();
    }
  }
  if (box != nullptr) {
    {
      const HeldLock held(box->lock);
      box->job = std::move(job);
    }
    ::WakeAllConditionVariable(&box->changed);
    return;
  }
  box = std::make_shared<Mailbox>();
  RunElsewhere([box, job = std::move(job)]() mutable { Serve(box, std::move(job)); });
}

WaitEnd WaitWithin(SRWLOCK& lock, CONDITION_VARIABLE& changed, const std::function<bool()>& ready,
                   std::chrono::milliseconds limit, bool stoppable) {
  const auto deadline = BusyClock::now() + limit;
  for (;;) {
    if (ready()) return WaitEnd::Ready;
    if (stoppable && StopRequested()) return WaitEnd::Stopped;
    const auto now = BusyClock::now();
    if (now >= deadline) return WaitEnd::TimedOut;
    // Outside long work nothing needs a turn: the wait sleeps until the
    // answer or the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    const auto slice = Busy() ? std::min(left, kWaitSlice) : left;
    ::SleepConditionVariableSRW(&changed, &lock, static_cast<DWORD>(slice.count()), 0);
    if (ready()) return WaitEnd::Ready;
    if (!Busy()) continue;
    ::ReleaseSRWLockExclusive(&lock);
    KeepAlive();
    ::AcquireSRWLockExclusive(&lock);
  }
}

}  // namespace dv
