#include "platform/system/Worker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/system/Background.h"

namespace dv {

struct WorkerSide::Block {
  std::mutex mutex;
  std::condition_variable work;   // waiting threads: a job came, or the stop
  std::condition_variable ended;  // the owner: a job or a thread ended
  std::deque<Worker::Job> queue;
  unsigned most = 1;
  unsigned threads = 0;  // started and not ended
  unsigned waiting = 0;  // of those, waiting for a job
  unsigned running = 0;  // jobs begun and not ended
  std::atomic<bool> stop{false};
};

namespace {

using Block = WorkerSide::Block;

void Serve(const std::shared_ptr<Block>& block) {
  Block& b = *block;
  std::unique_lock lock(b.mutex);
  for (;;) {
    ++b.waiting;
    b.work.wait(lock, [&] { return b.stop.load() || !b.queue.empty(); });
    --b.waiting;
    if (b.stop.load()) break;
    Worker::Job job = std::move(b.queue.front());
    b.queue.pop_front();
    ++b.running;
    lock.unlock();
    try {
      job(WorkerSide(block));
    } catch (...) {
      // A job reports through what it owns; nothing escapes a thread.
    }
    job = nullptr;  // what it holds goes before the owner hears it ended
    lock.lock();
    --b.running;
    b.ended.notify_all();
  }
  --b.threads;
  b.ended.notify_all();
}

void Queue(const std::shared_ptr<Block>& block, Worker::Job job) {
  Block& b = *block;
  const std::lock_guard lock(b.mutex);
  if (b.stop.load()) return;
  b.queue.push_back(std::move(job));
  // A waiting thread takes it unless the jobs queued before take them all.
  if (b.waiting >= b.queue.size() || b.threads >= b.most) {
    b.work.notify_one();
    return;
  }
  ++b.threads;
  try {
    RunElsewhere([block] { Serve(block); });
  } catch (...) {
    --b.threads;
    if (b.threads == 0) {
      b.queue.pop_back();
      throw;
    }
  }
}

}  // namespace

bool WorkerSide::StopRequested() const { return block_->stop.load(std::memory_order_acquire); }

void WorkerSide::Post(std::function<void(const WorkerSide&)> job) const {
  Queue(block_, std::move(job));
}

Worker::Worker(unsigned most_threads, std::chrono::milliseconds stop_wait)
    : block_(std::make_shared<Block>()), stop_wait_(stop_wait) {
  block_->most = most_threads == 0 ? 1 : most_threads;
}

Worker::~Worker() { Stop(); }

void Worker::Post(Job job) { Queue(block_, std::move(job)); }

WaitEnd Worker::Finish(std::chrono::milliseconds limit, bool stoppable) {
  Block& b = *block_;
  std::unique_lock lock(b.mutex);
  return WaitFor(
      lock, b.ended, [&] { return b.queue.empty() && b.running == 0; }, limit, stoppable);
}

bool Worker::Stop() {
  Block& b = *block_;
  std::unique_lock lock(b.mutex);
  const bool wait_for_jobs = stop_wait_ == kWaitForJobs;
  // Work that the end waits for is done in full, the jobs not begun too.
  if (wait_for_jobs) b.ended.wait(lock, [&] { return b.queue.empty() && b.running == 0; });
  b.stop.store(true, std::memory_order_release);
  b.queue.clear();
  b.work.notify_all();
  const auto gone = [&] { return b.threads == 0; };
  if (wait_for_jobs) {
    b.ended.wait(lock, gone);
    return true;
  }
  return b.ended.wait_for(lock, stop_wait_, gone);
}

bool Worker::Stopped() const { return block_->stop.load(std::memory_order_acquire); }

unsigned Worker::Threads() const {
  const std::lock_guard lock(block_->mutex);
  return block_->threads;
}

}  // namespace dv
