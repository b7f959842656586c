#pragma once
// The rest of a folder read ahead for a search that needs only the entries'
// names and kinds, once the folder turns out to list entries without their
// type: one thread goes on reading where the search stood, entries whose
// type is listed are ready at once, the others get a query for their type
// alone, many at once on a mount whose queries wait. The search takes them
// in the folder's order, each within the time limit and with the window
// kept alive; threads that the kernel holds are left behind, owning all
// they touch.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/HostDirReader.h"

namespace dv {

class Worker;

struct KindsEntry {
  std::string name;
  std::uint32_t attributes = 0;  // as KindAttributesOf gives them
  bool is_folder = false;
  // What a status query of its path finds too: not a link that cannot be
  // followed (one that leads nowhere is found as itself).
  bool as_queried = true;
};

class HostKindsAhead {
 public:
  // reader: the folder, read up to the entry first (its name and listed
  // type), which comes first.
  HostKindsAhead(HostDirReader reader, std::string first, unsigned char first_type,
                 std::chrono::milliseconds limit);
  ~HostKindsAhead();
  HostKindsAhead(const HostKindsAhead&) = delete;
  HostKindsAhead& operator=(const HostKindsAhead&) = delete;

  // The next entry (valid until the next call), or null at the end with
  // error ERROR_NO_MORE_FILES, or on a failure with the platform's code (a
  // read error, an entry's type query that failed otherwise than by its
  // going, ERROR_SEM_TIMEOUT).
  const KindsEntry* Next(std::uint32_t& error);
  // The folder, open while this lasts.
  int Fd() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<Worker> workers_;
  std::chrono::milliseconds limit_;
  KindsEntry current_;
};

}  // namespace dv
