#pragma once
// Threads that run the system's file queries for the user's thread, which
// waits for each answer only as long as the time limit allows: a query stuck
// on a dead network share keeps its thread, never the caller. The threads
// wait for work between queries, so that a query costs no thread start.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/system/Waiting.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

// Runs job on a waiting thread, or on a new one when none waits. The job
// must own everything it touches: its caller may have given up on it.
void RunOnWorker(std::function<void()> job);

// Waits with lock held (exclusively) until ready() holds, the limit has
// passed or (when stoppable) a stop was asked for, giving the front end its
// turns meanwhile with the lock released, as WaitFor does.
WaitEnd WaitWithin(SRWLOCK& lock, CONDITION_VARIABLE& changed, const std::function<bool()>& ready,
                   std::chrono::milliseconds limit, bool stoppable = true);

// The system's slim lock, held while it lives.
class HeldLock {
 public:
  explicit HeldLock(SRWLOCK& lock) : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
  ~HeldLock() { ::ReleaseSRWLockExclusive(&lock_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  SRWLOCK& lock_;
};

// Runs query on a worker and waits for its answer within limit; a query
// that does not answer in time is left to finish alone. The answer is in
// answer when Ready.
template <class T>
WaitEnd AskWorker(std::function<T()> query, T& answer, std::chrono::milliseconds limit,
                  bool stoppable = true) {
  struct Shared {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    bool done = false;
    T result{};
  };
  auto shared = std::make_shared<Shared>();
  RunOnWorker([shared, query = std::move(query)]() mutable {
    T result = query();
    query = nullptr;  // what it holds goes before the waiter goes on
    {
      const HeldLock held(shared->lock);
      shared->result = std::move(result);
      shared->done = true;
    }
    ::WakeAllConditionVariable(&shared->changed);
  });
  const HeldLock held(shared->lock);
  const WaitEnd end = WaitWithin(
      shared->lock, shared->changed, [&] { return shared->done; }, limit, stoppable);
  if (end == WaitEnd::Ready) answer = std::move(shared->result);
  return end;
}

}  // namespace dv
