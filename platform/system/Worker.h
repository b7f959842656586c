#pragma once
// Threads that work through one queue for their owner, with the queue, its
// lock and the stop flag in one block that the threads share with it. Its
// phases:
//  - start: Post queues a job and starts a thread (through RunElsewhere)
//    when no thread waits for work and fewer than the most run;
//  - take work: each thread takes the oldest job queued, runs it, and waits
//    for the next one; jobs begin in the order they were posted;
//  - finish on the loop: the owner, on the window's thread, waits for the
//    jobs with the front end's turns and within a time limit (Finish), or
//    for what they hand over through its own state with WaitFor;
//  - stop: Stop (and the destructor) sets the stop flag that the jobs read,
//    drops the jobs not begun, wakes the waiting threads and waits for the
//    running jobs only as long as the owner said (stop_wait);
//  - left behind when stuck: a thread whose job is still inside a call then
//    is never joined; it keeps the block and whatever its job holds, and
//    ends when the call returns, or with the process.
// A job owns (or shares) everything it touches, since its owner may have
// given up on it.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/system/Waiting.h"

namespace dv {

// What a job sees of its worker: whether the owner stopped the work, and
// more work posted beside its own (valid while the job runs, also after
// its owner has gone).
class WorkerSide {
 public:
  struct Block;  // the worker's shared block
  explicit WorkerSide(const std::shared_ptr<Block>& block) : block_(block) {}
  bool StopRequested() const;
  void Post(std::function<void(const WorkerSide&)> job) const;

 private:
  const std::shared_ptr<Block>& block_;  // the thread holds it while the job runs
};

class Worker {
 public:
  using Job = std::function<void(const WorkerSide&)>;
  // Stops only once every job posted has run, as long as that takes: for
  // work that never waits on a disk or a network (the start-up loads),
  // which the end must see finished.
  static constexpr std::chrono::milliseconds kWaitForJobs = std::chrono::milliseconds::max();

  explicit Worker(unsigned most_threads = 1,
                  std::chrono::milliseconds stop_wait = std::chrono::milliseconds::zero());
  ~Worker();  // Stop()
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Queues job; throws std::system_error when it would need a thread and
  // the system gives none while no thread of this worker runs. Ignored
  // once stopped.
  void Post(Job job);
  // Waits with the front end's turns until every job posted has ended, as
  // WaitFor does.
  WaitEnd Finish(std::chrono::milliseconds limit, bool stoppable = true);
  // Stops as the phases above say; true when no thread is left behind.
  bool Stop();
  bool Stopped() const;
  // Threads started and not yet ended (idle, working or stuck).
  unsigned Threads() const;

 private:
  std::shared_ptr<WorkerSide::Block> block_;
  std::chrono::milliseconds stop_wait_;
};

}  // namespace dv
