#pragma once
// The host folders in which a query is still waiting for the kernel after
// its caller gave up on it. A later query there or below gives up at once
// instead of waiting out its own time limit again, so that a dead mount
// costs one time limit, not one per query; a folder leaves the set as soon
// as the query that stayed behind in it returns.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dv {

class HostStuckPaths {
 public:
  // Whether host is a folder left stuck, or lies below one.
  bool Covers(std::string_view host) const;
  // One more query left behind in host, and one fewer (when it returns).
  void Add(const std::string& host);
  void Remove(const std::string& host);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, int> queries_;  // host path: queries still there
};

// One query on a host folder that its caller may give up on: the folder is
// in the set from the caller's LeftBehind until the query's Returned.
class StuckQuery {
 public:
  StuckQuery(std::shared_ptr<HostStuckPaths> paths, std::string host)
      : paths_(std::move(paths)), host_(std::move(host)) {}
  void LeftBehind();
  void Returned();

 private:
  const std::shared_ptr<HostStuckPaths> paths_;
  const std::string host_;
  std::mutex mutex_;
  bool returned_ = false, left_ = false;
};

}  // namespace dv
