#pragma once
// Waits for other threads that keep the window alive meanwhile
// (platform/system/Busy.h): a wait ends when its answer is there, at its
// time limit, at a person's stop or when the program ends, and it never
// joins a thread that does not answer.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/system/Busy.h"

namespace dv {

// How a wait for another thread ended.
enum class WaitEnd { Ready, Stopped, TimedOut };

// Waits with lock held until ready() is true, the time limit has passed,
// (when stoppable) a stop was asked for or every wait was ended, keeping the
// window alive meanwhile.
// The lock is released while the front end has its turn.
WaitEnd WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                const std::function<bool()>& ready, std::chrono::milliseconds limit,
                bool stoppable = true);

// Runs query on a thread of its own and waits for it as WaitFor does; a
// query that does not answer in time is left to finish (or hang) alone, so
// it must own everything it touches. Its result is in answer when Ready.
template <class T>
WaitEnd AskWithin(std::function<T()> query, T& answer, std::chrono::milliseconds limit,
                  bool stoppable = true);

// The error code of a query that gave up: ERROR_SEM_TIMEOUT or
// ERROR_OPERATION_ABORTED (0 when it answered).
std::uint32_t ErrorOf(WaitEnd end);

// The time limit a backend starts with.
inline constexpr std::chrono::milliseconds kDefaultTimeLimit{10'000};

namespace detail {
// Starts work on a detached thread.
void RunDetached(std::function<void()> work);
}  // namespace detail

template <class T>
WaitEnd AskWithin(std::function<T()> query, T& answer, std::chrono::milliseconds limit,
                  bool stoppable) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    T result{};
  };
  auto shared = std::make_shared<Shared>();
  detail::RunDetached([shared, query = std::move(query)]() mutable {
    T result = query();
    query = nullptr;  // what it holds goes before the waiter goes on
    const std::lock_guard lock(shared->mutex);
    shared->result = std::move(result);
    shared->done = true;
    shared->changed.notify_all();
  });
  std::unique_lock lock(shared->mutex);
  const WaitEnd end = WaitFor(
      lock, shared->changed, [&] { return shared->done; }, limit, stoppable);
  if (end == WaitEnd::Ready) answer = std::move(shared->result);
  return end;
}

}  // namespace dv
