#pragma once
// The one way work leaves the window's thread: RunElsewhere starts it on a
// thread of its own that nobody joins, and AskWithin runs a query so and
// finishes on the loop, waiting for its answer with the front end's turns
// (WaitFor) only as long as the time limit allows. A query stuck in the
// kernel or on a dead share keeps its thread, never the window: the thread
// owns everything it touches and ends when the query returns, or with the
// process. Work that runs as several threads over one queue uses a Worker
// (Worker.h), which starts its threads here.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/system/Waiting.h"

namespace dv {

// Starts work on a thread of its own, detached; throws std::system_error
// when the system gives no thread. Nothing escapes work: an exception it
// lets out is dropped (it reports through what it owns).
void RunElsewhere(std::function<void()> work);

// Runs query elsewhere and waits for it as WaitFor does; a query that does
// not answer in time is left to finish (or hang) alone, so it must own
// everything it touches. Its result is in answer when Ready.
template <class T>
WaitEnd AskWithin(std::function<T()> query, T& answer, std::chrono::milliseconds limit,
                  bool stoppable = true) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    T result{};
  };
  auto shared = std::make_shared<Shared>();
  RunElsewhere([shared, query = std::move(query)]() mutable {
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
