#include "platform/controls/RowSortJobs.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

namespace dv {
namespace {
// More threads gain little: the merge on the calling thread is left.
constexpr unsigned kMostThreads = 8;
// The jobs only compute: they end soon, and the sort needs them.
constexpr std::chrono::hours kNoLimit{1};
}  // namespace

RowSortJobs::RowSortJobs()
    : width_(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads)),
      worker_(width_, Worker::kWaitForJobs) {}

void RowSortJobs::Post(std::function<void()> job) {
  {
    const std::lock_guard lock(pending_->mutex);
    ++pending_->count;
  }
  const auto shared = std::make_shared<std::function<void()>>(std::move(job));
  const auto ended = [pending = pending_] {
    const std::lock_guard lock(pending->mutex);
    --pending->count;
    pending->ended.notify_all();
  };
  try {
    worker_.Post([shared, ended](const WorkerSide&) {
      (*shared)();
      ended();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the sort keys this run itself, as a short sort does.
    (*shared)();
    ended();
  }
}

void RowSortJobs::Finish() {
  if (worker_.Finish(kNoLimit, false) != WaitEnd::Ready) worker_.Stop();
}

void RowSortJobs::WaitBelow(unsigned most) {
  std::unique_lock lock(pending_->mutex);
  WaitFor(
      lock, pending_->ended, [&] { return pending_->count < most; }, kNoLimit, false);
}

}  // namespace dv
