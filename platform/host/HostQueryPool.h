#pragma once
// Helper processes for queries that may never be answered (HostQueryProcess),
// started as they are first needed and kept for the next queries. Each runs
// one query at a time, so a slow file system's queries still run many at
// once on as many helpers; one that does not answer in time is abandoned
// and one that died is replaced.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/host/HostQueryProcess.h"

namespace dv {

class HostQueryPool {
 public:
  explicit HostQueryPool(std::size_t most_helpers);
  HostQueryPool(const HostQueryPool&) = delete;
  HostQueryPool& operator=(const HostQueryPool&) = delete;

  // The pool of the host file system's queries, for the process's life.
  static HostQueryPool& Shared();

  // Asks the query of an idle helper (starting one when none is idle and
  // fewer than the most are alive, waiting for one otherwise) and waits for
  // the answer until deadline, giving turn its calls meanwhile. Answered,
  // NoAnswer when the time ran out or no helper could be had, or Stopped
  // when turn gave the wait up.
  QueryEnd Ask(const Query& query, QueryAnswer& answer, void* data, std::size_t size,
               std::chrono::steady_clock::time_point deadline, const WaitingTurn& turn = {});

  // The helpers waiting for a query, for the tests.
  std::vector<pid_t> IdlePids();

 private:
  std::unique_ptr<HostQueryProcess> Take(std::chrono::steady_clock::time_point deadline,
                                         const WaitingTurn& turn, QueryEnd& failed);
  void Give(std::unique_ptr<HostQueryProcess> helper);
  void Drop();

  const std::size_t most_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<HostQueryProcess>> idle_;
  std::size_t alive_ = 0;  // idle or asked
};

}  // namespace dv
