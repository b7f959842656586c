#pragma once
// A directory search read on a worker thread while the caller handles the
// entries found so far: where the system's search costs microseconds per
// entry (Wine's looks at each entry's attributes on disk), a listing's own
// work on each entry and the reading of the next ones overlap, and a search
// stuck on a dead share holds only its worker. The entries come in the
// search's own order with the values it gives, then the error that ended it;
// an entry that does not come within the time limit ends it with
// ERROR_SEM_TIMEOUT (ERROR_OPERATION_ABORTED when a person stopped the
// work). The reading stops when this goes; the reader, which owns its search,
// goes at once when it is not inside a call, else when that call returns.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"

namespace dv {

class Win32SearchAhead {
 public:
  // The search's own next entry, as FindSearch::Next; called on the worker.
  using Reader = std::function<bool(FindData&, std::uint32_t&)>;
  explicit Win32SearchAhead(Reader read, std::chrono::milliseconds limit = kDefaultTimeLimit);
  ~Win32SearchAhead();
  Win32SearchAhead(const Win32SearchAhead&) = delete;
  Win32SearchAhead& operator=(const Win32SearchAhead&) = delete;

  // What read gives next, in turn.
  bool Next(FindData& data, std::uint32_t& error);

 private:
  struct Shared;  // what the worker hands over, under the system's own lock
  std::shared_ptr<Shared> shared_;
  std::chrono::milliseconds limit_;
  // The caller's own: taken from what was handed over, served in turn.
  std::vector<FindData> taken_;
  std::size_t served_ = 0;
  std::uint32_t gave_up_ = 0;  // the error of a wait that gave up, for good
};

}  // namespace dv
