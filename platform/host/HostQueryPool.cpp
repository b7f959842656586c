#include "platform/host/HostQueryPool.h"

#include <algorithm>

namespace dv {
namespace {

// As many as the read-ahead's threads on a slow file system.
constexpr std::size_t kSharedHelpers = 32;

// How often a wait for a helper with a turn gives it.
constexpr std::chrono::milliseconds kTurnSlice{10};

}  // namespace

HostQueryPool::HostQueryPool(std::size_t most_helpers) : most_(most_helpers) {}

HostQueryPool& HostQueryPool::Shared() {
  // Never destroyed: threads left behind may still ask as the process ends.
  static HostQueryPool* const pool = new HostQueryPool(kSharedHelpers);
  return *pool;
}

std::unique_ptr<HostQueryProcess> HostQueryPool::Take(
    std::chrono::steady_clock::time_point deadline, const WaitingTurn& turn, QueryEnd& failed) {
  failed = QueryEnd::NoAnswer;
  std::unique_lock lock(mutex_);
  // poll, not the condition's wait, is where a thread may stay long; this
  // wait is bounded by the deadline too, and gives the turns as that one.
  while (idle_.empty() && alive_ >= most_) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return nullptr;
    changed_.wait_until(lock, turn ? std::min(deadline, now + kTurnSlice) : deadline);
    if (!idle_.empty() || alive_ < most_ || !turn) continue;
    lock.unlock();
    const bool go_on = turn();
    lock.lock();
    if (!go_on) {
      failed = QueryEnd::Stopped;
      return nullptr;
    }
  }
  if (!idle_.empty()) {
    auto helper = std::move(idle_.back());
    idle_.pop_back();
    return helper;
  }
  ++alive_;
  lock.unlock();
  auto helper = HostQueryProcess::Start();
  if (helper == nullptr) Drop();
  return helper;
}

void HostQueryPool::Give(std::unique_ptr<HostQueryProcess> helper) {
  const std::lock_guard lock(mutex_);
  idle_.push_back(std::move(helper));
  changed_.notify_one();
}

void HostQueryPool::Drop() {
  const std::lock_guard lock(mutex_);
  --alive_;
  changed_.notify_one();
}

QueryEnd HostQueryPool::Ask(const Query& query, QueryAnswer& answer, void* data, std::size_t size,
                            std::chrono::steady_clock::time_point deadline,
                            const WaitingTurn& turn) {
  // A helper that died (killed from outside, say) is replaced, once per idle
  // helper at most: a query that kills every helper fails.
  for (std::size_t tries = 0; tries <= most_; ++tries) {
    QueryEnd failed = QueryEnd::NoAnswer;
    std::unique_ptr<HostQueryProcess> helper = Take(deadline, turn, failed);
    if (helper == nullptr) return failed;
    const QueryEnd end = helper->Ask(query, answer, data, size, deadline, turn);
    if (end == QueryEnd::Answered) {
      Give(std::move(helper));
      return end;
    }
    // One given up still owes its answer: it cannot take another query.
    const bool owes = end == QueryEnd::NoAnswer || end == QueryEnd::Stopped;
    if (owes) helper->Abandon();
    helper.reset();
    Drop();
    if (owes) return end;
  }
  return QueryEnd::NoAnswer;
}

std::vector<pid_t> HostQueryPool::IdlePids() {
  const std::lock_guard lock(mutex_);
  std::vector<pid_t> pids;
  for (const auto& helper : idle_) pids.push_back(helper->Pid());
  return pids;
}

}  // namespace dv
