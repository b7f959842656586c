#include "platform/system/Discard.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace dv::detail {
namespace {

// One thread, started with the first hand-over; it frees what it is given
// and, at exit, what is still queued before it is joined.
class Discarder {
 public:
  ~Discarder() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Take(std::unique_ptr<Discarded> held) {
    {
      const std::lock_guard lock(mutex_);
      if (!ending_) {
        queue_.push_back(std::move(held));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      }
    }
    changed_.notify_all();
    // held is still set only when the program is ending: freed here.
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      if (queue_.empty()) return;
      std::unique_ptr<Discarded> next = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      while (!next->FreeSome())
        if (!Ending()) std::this_thread::sleep_for(kPause);
      next.reset();
      lock.lock();
    }
  }

  bool Ending() {
    const std::lock_guard lock(mutex_);
    return ending_;
  }

  // Between slices, so the user's thread gets the allocator.
  static constexpr std::chrono::milliseconds kPause{1};

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Discarded>> queue_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace

void DiscardLater(std::unique_ptr<Discarded> held) {
  static Discarder discarder;
  discarder.Take(std::move(held));
}

}  // namespace dv::detail
