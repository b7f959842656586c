/*
 * Counts, for each host folder, the queries whose callers gave up on them, and tells whether a
 * path is such a folder or lies below one. A StuckQuery adds its folder at most once and takes it
 * out again when the query returns.
 */
#include "platform/host/HostStuckPaths.h"

namespace dv {

bool HostStuckPaths::Covers(std::string_view host) const {
  const std::lock_guard lock(mutex_);
  if (queries_.empty()) return false;
  // The path itself and each folder above it.
  for (std::string_view at = host; !at.empty();) {
    if (queries_.contains(std::string(at))) return true;
    const auto slash = at.find_last_of('/');
    if (slash == std::string_view::npos || slash == 0) break;
    at = at.substr(0, slash);
  }
  return false;
}

void HostStuckPaths::Add(const std::string& host) {
  const std::lock_guard lock(mutex_);
  ++queries_[host];
}

void HostStuckPaths::Remove(const std::string& host) {
  const std::lock_guard lock(mutex_);
  const auto it = queries_.find(host);
  if (it != queries_.end() && --it->second <= 0) queries_.erase(it);
}

void StuckQuery::LeftBehind() {
  const std::lock_guard lock(mutex_);
  // A query that has already returned is not added, as nothing would remove it later.
  if (returned_ || left_) return;
  left_ = true;
  paths_->Add(host_);
}

void StuckQuery::Returned() {
  const std::lock_guard lock(mutex_);
  returned_ = true;
  if (left_) paths_->Remove(host_);
  left_ = false;
}

}  // namespace dv
