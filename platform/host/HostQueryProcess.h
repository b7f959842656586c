#pragma once
// A helper process that makes file-system queries for this one and sends the
// answers back over a socket. A query that its file system never answers
// holds the helper, never a thread of ours: the asking thread waits in
// poll, which the process's exit ends at once, and abandons the helper when
// time runs out. The helper is forked without exec from a process that may
// have other threads, so it runs only raw system calls on fixed buffers; it
// keeps no descriptor of ours but its socket (a shell's pipe reaches its end
// when we end), and it is reaped by init, never waited for by us.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/host/HostDirReader.h"

namespace dv {

// What a helper does: openat, statx, getdents64, fchdir or
// inotify_add_watch (on the watching descriptor handed over as the folder).
enum class QueryKind : std::uint32_t { Open, Status, ReadFolder, ChangeFolder, Watch };

struct Query {
  QueryKind kind = QueryKind::Status;
  // The open folder the path is taken from (handed to the helper with the
  // query), or the descriptor read or entered; AT_FDCWD: none.
  int folder = AT_FDCWD;
  const char* path = "";  // absolute unless folder is given
  int flags = 0;
  unsigned mask = 0;  // the fields a status query asks for, the events a watch
};

struct QueryAnswer {
  int result = -1;  // what the call returned (the bytes a folder read gave)
  int error = 0;    // and its errno, when it failed
  struct statx status {};
  UniqueFd opened;  // the descriptor an Open opened, ours now
};

// How an exchange with a helper ended: Stopped when the waiter's own test
// (below) gave up before the deadline.
enum class QueryEnd { Answered, NoAnswer, Gone, Stopped };

// Called now and then while an answer is awaited, on the waiting thread;
// false gives the wait up. Empty: the wait only ends at the deadline.
using WaitingTurn = std::function<bool()>;

class HostQueryProcess {
 public:
  // The most a folder read gives at a time.
  static constexpr std::size_t kMaxRead = 32 * 1024;

  // Forks a helper; null when none can be made.
  static std::unique_ptr<HostQueryProcess> Start();
  // An idle helper ends when its socket closes.
  ~HostQueryProcess();
  HostQueryProcess(const HostQueryProcess&) = delete;
  HostQueryProcess& operator=(const HostQueryProcess&) = delete;

  // Sends the query and waits until deadline for the answer; a folder read's
  // bytes go to data (at most size, which is at most kMaxRead). Gone when
  // the helper has died.
  QueryEnd Ask(const Query& query, QueryAnswer& answer, void* data, std::size_t size,
               std::chrono::steady_clock::time_point deadline, const WaitingTurn& turn = {});
  // Kills a helper that did not answer: it goes when the kernel lets it.
  void Abandon();

  pid_t Pid() const { return pid_; }

 private:
  HostQueryProcess(UniqueFd socket, pid_t pid, UniqueFd pidfd);

  UniqueFd socket_;
  pid_t pid_;
  UniqueFd pidfd_;  // signals reach this helper even after its pid is reused
};

}  // namespace dv
