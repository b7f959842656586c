#pragma once
// A folder read ahead of its consumer: one thread reads the names and kinds
// with the directory read the serial search uses, a few more ask each
// entry's status (only the fields a listing needs), and the consumer takes
// the entries in the folder's own order with the values the serial search
// would have found. A consumer that gets no answer within the time limit
// gives up; threads stuck in the kernel are left behind, owning all they
// touch, and end when the kernel lets them go (or with the process).

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/HostDirReader.h"

namespace dv {

class Worker;

// One entry read ahead.
struct AheadEntry {
  std::string name;
  unsigned char type = 0;  // as the folder lists it (DT_*)
  // 0, or the errno of following a link whose own status was taken
  // instead; -1 when the entry has no status (it went, or status_error).
  int follow_error = 0;
  // The errno of a status query that failed for another reason than the
  // entry having gone (the folder closed to us meanwhile, a failing disk).
  int status_error = 0;
  struct stat status {};
};

class HostReadAhead {
 public:
  // dir: the open folder, read from its start; pattern: names to deliver
  // (empty: all but "." and ".."); dots: deliver "." and ".." first, with
  // the statuses of the folder and its parent.
  HostReadAhead(UniqueFd dir, std::string pattern, bool dots, std::chrono::milliseconds limit);
  ~HostReadAhead();
  HostReadAhead(const HostReadAhead&) = delete;
  HostReadAhead& operator=(const HostReadAhead&) = delete;

  // The next entry (valid until the next call), or null at the end with
  // error ERROR_NO_MORE_FILES, or on a failure with error the platform's code (a read error,
  // an entry whose status could not be had, ERROR_SEM_TIMEOUT,
  // ERROR_OPERATION_ABORTED on a person's stop). A failure is final: the
  // entries after it are not given, so what was given is never taken for
  // the whole folder.
  const AheadEntry* Next(std::uint32_t& error);
  // The folder, open while this lasts.
  int Fd() const;

  // Threads asking statuses for one folder: a few on a local disk, many on
  // a network or user-space file system, whose queries mostly wait.
  static unsigned ThreadsFor(int dir);

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<Worker> workers_;
  std::chrono::milliseconds limit_;
  std::size_t consumed_ = 0;  // entries of the first batch given
  std::uint32_t failed_ = 0;  // the failure that ended the read
};

}  // namespace dv
