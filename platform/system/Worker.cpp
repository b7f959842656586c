#include "platform/system/Worker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/system/Background.h"

namespace dv {

struct WorkerSide::Block {
  std::mutex Mutex;
  std::condition_variable Work;   // waiting threads: a job came, or the stop
  std::condition_variable Ended;  // the owner: a job or a thread ended
  std::deque<Worker::Job> Queue;
  unsigned Most = 1;
  unsigned Threads = 0;  // started and not ended
  unsigned Waiting = 0;  // of those, waiting for a job
  unsigned Running = 0;  // jobs begun and not ended
  std::atomic<bool> Stop{false};
};

namespace {

using Block = WorkerSide::Block;

void Serve(const std::shared_ptr<Block>& block) {
  Block& b = *block;
  std::unique_lock lock(b.Mutex);
  for (;;) {
    ++b.Waiting;
    b.Work.wait(lock, [&] { return b.Stop.load() || !b.Queue.empty(); });
    --b.Waiting;
    if (b.Stop.load()) break;
    Worker::Job job = std::move(b.Queue.front());
    b.Queue.pop_front();
    ++b.Running;
    lock.unlock();
    try {
      job(WorkerSide(block));
    } catch (...) {
      // A job reports through what it owns; nothing escapes a thread.
    }
    job = nullptr;  // what it holds goes before the owner hears it ended
    lock.lock();
    --b.Running;
    b.Ended.notify_all();
  }
  --b.Threads;
  b.Ended.notify_all();
}

void Queue(const std::shared_ptr<Block>& block, Worker::Job job) {
  Block& b = *block;
  const std::lock_guard lock(b.Mutex);
  if (b.Stop.load()) return;
  b.Queue.push_back(std::move(job));
  // A waiting thread takes it unless the jobs queued before take them all.
  if (b.Waiting >= b.Queue.size() || b.Threads >= b.Most) {
    b.Work.notify_one();
    return;
  }
  ++b.Threads;
  try {
    RunElsewhere([block] { Serve(block); });
  } catch (...) {
    --b.Threads;
    if (b.Threads == 0) {
      b.Queue.pop_back();
      throw;
    }
  }
}

}  // namespace

bool WorkerSide::StopRequested() const { return block_->Stop.load(std::memory_order_acquire); }

void WorkerSide::Post(std::function<void(const WorkerSide&)> job) const {
  Queue(block_, std::move(job));
}

Worker::Worker(unsigned most_threads, std::chrono::milliseconds stop_wait)
    : block_(std::make_shared<Block>()), stop_wait_(stop_wait) {
  block_->Most = most_threads == 0 ? 1 : most_threads;
}

Worker::~Worker() { Stop(); }

void Worker::Post(Job job) { Queue(block_, std::move(job)); }

WaitEnd Worker::Finish(std::chrono::milliseconds limit, bool stoppable) {
  Block& b = *block_;
  std::unique_lock lock(b.Mutex);
  return WaitFor(
      lock, b.Ended, [&] { return b.Queue.empty() && b.Running == 0; }, limit, stoppable);
}

bool Worker::Stop() {
  Block& b = *block_;
  std::unique_lock lock(b.Mutex);
  const bool wait_for_jobs = stop_wait_ == kWaitForJobs;
  // Work that the end waits for is done in full, the jobs not begun too.
  if (wait_for_jobs) b.Ended.wait(lock, [&] { return b.Queue.empty() && b.Running == 0; });
  b.Stop.store(true, std::memory_order_release);
  b.Queue.clear();
  b.Work.notify_all();
  const auto gone = [&] { return b.Threads == 0; };
  if (wait_for_jobs) {
    b.Ended.wait(lock, gone);
    return true;
  }
  return b.Ended.wait_for(lock, stop_wait_, gone);
}

bool Worker::Stopped() const { return block_->Stop.load(std::memory_order_acquire); }

unsigned Worker::Threads() const {
  const std::lock_guard lock(block_->Mutex);
  return block_->Threads;
}

}  // namespace dv
