#pragma once
// The threads a long sort keys its runs on: a Worker as wide as the machine
// allows (at most 8), whose jobs end before the sort goes on.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/system/Worker.h"
#include "platform/text/RowSort.h"

namespace dv {

class RowSortJobs final : public SortJobs {
 public:
  RowSortJobs();
  void Post(std::function<void()> job) override;
  // Both wait with the front end's turns; once every wait was ended, Finish
  // waits without, and WaitBelow not at all.
  void Finish() override;
  void WaitBelow(unsigned most) override;
  unsigned Width() const override { return width_; }

 private:
  // The jobs not yet ended, shared with them.
  struct Pending {
    std::mutex mutex;
    std::condition_variable ended;
    unsigned count = 0;
  };
  unsigned width_;
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
  Worker worker_;
};

}  // namespace dv
