#pragma once
// The rest of an open directory search, read on a thread of its own while the
// caller handles the entries found so far: where the system's search costs
// microseconds per entry (Wine's looks at each entry's attributes on disk), a
// listing's own work on each entry and the reading of the next ones overlap.
// The entries come in the search's own order with the values it gives, then
// the error that ended it. The reading stops, and its thread ends, when this
// goes, so the search it reads must outlive it.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/system/FileSystem.h"

namespace dv {

class Win32SearchAhead {
 public:
  // The search's own next entry, as FindSearch::Next; called on the thread.
  using Reader = std::function<bool(FindData&, std::uint32_t&)>;
  explicit Win32SearchAhead(Reader read);
  ~Win32SearchAhead();
  Win32SearchAhead(const Win32SearchAhead&) = delete;
  Win32SearchAhead& operator=(const Win32SearchAhead&) = delete;

  // What read gives next, in turn.
  bool Next(FindData& data, std::uint32_t& error);

 private:
  struct Shared;  // what the thread hands over, under the system's own lock
  std::unique_ptr<Shared> shared_;
  // The caller's own: taken from what was handed over, served in turn.
  std::vector<FindData> taken_;
  std::size_t served_ = 0;
  std::thread reader_;  // last: it starts when everything else is made
};

}  // namespace dv
