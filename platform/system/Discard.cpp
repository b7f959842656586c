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
  static Discarder& Instance() {
    static Discarder discarder;
    return discarder;
  }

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

  void Hold(int change) {
    bool released = false;
    {
      const std::lock_guard lock(mutex_);
      held_ += change;
      released = held_ == 0;
    }
    if (released) changed_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    auto may_free = [this] { return ending_ || held_ == 0; };
    for (;;) {
      changed_.wait(lock, [&] { return ending_ || (!queue_.empty() && may_free()); });
      if (queue_.empty()) return;
      std::unique_ptr<Discarded> next = std::move(queue_.front());
      queue_.pop_front();
      for (;;) {
        lock.unlock();
        const bool done = next->FreeSome();
        lock.lock();
        if (done) break;
        // A pause between slices, so the user's thread gets the allocator.
        changed_.wait_for(lock, kPause, [this] { return ending_; });
        changed_.wait(lock, may_free);
      }
      lock.unlock();
      next.reset();
      lock.lock();
    }
  }

  static constexpr std::chrono::milliseconds kPause{1};

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Discarded>> queue_;
  int held_ = 0;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace

void DiscardLater(std::unique_ptr<Discarded> held) { Discarder::Instance().Take(std::move(held)); }

}  // namespace dv::detail

namespace dv {

DiscardsHeld::DiscardsHeld() { detail::Discarder::Instance().Hold(1); }

DiscardsHeld::~DiscardsHeld() { detail::Discarder::Instance().Hold(-1); }

}  // namespace dv
