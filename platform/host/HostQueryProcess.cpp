#include "platform/host/HostQueryProcess.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

namespace dv {
namespace {

// The helper's descriptor for its socket, once it has closed all others.
constexpr int kHelperSocket = 3;
// How long a new helper may take to report.
constexpr std::chrono::seconds kStartLimit{5};

struct WireQuery {
  std::uint32_t kind;
  std::int32_t flags;
  std::uint32_t mask;
  std::uint32_t size;
  char path[PATH_MAX];
};

struct WireAnswer {
  std::int32_t result;
  std::int32_t error;
  struct statx status;
};

union FdMessage {
  cmsghdr Header;
  char Space[CMSG_SPACE(sizeof(int))];
};

void AttachFd(msghdr& msg, FdMessage& control, int fd) {
  msg.msg_control = control.Space;
  msg.msg_controllen = sizeof control.Space;
  cmsghdr* c = CMSG_FIRSTHDR(&msg);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
}

int AttachedFd(msghdr& msg) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS &&
        c->cmsg_len >= CMSG_LEN(sizeof(int))) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
      return fd;
    }
  }
  return -1;
}

// The helper's whole life. Only async-signal-safe system calls from here
// on: another thread of the parent may have held any lock at the fork.
[[noreturn]] void Serve(int socket) {
  // Nothing of the parent's stays open: a pipe the shell reads reaches its
  // end when the parent ends, even while this helper is held by the kernel.
  const int kept = fcntl(socket, F_DUPFD, 10);
  const int null = open("/dev/null", O_RDWR);
  if (kept < 0 || null < 0) _exit(1);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  dup2(kept, kHelperSocket);
  close_range(kHelperSocket + 1, ~0U, 0);
  // The parent's handlers are not for this process; a signal does to it
  // what it does by default.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  const pid_t self = getpid();
  if (send(kHelperSocket, &self, sizeof self, MSG_NOSIGNAL) != sizeof self) _exit(1);

  static WireQuery query;
  static WireAnswer answer;
  static char data[HostQueryProcess::kMaxRead];
  for (;;) {
    iovec in{&query, sizeof query};
    FdMessage control;
    msghdr msg{};
    msg.msg_iov = &in;
    msg.msg_iovlen = 1;
    msg.msg_control = control.Space;
    msg.msg_controllen = sizeof control.Space;
    const ssize_t got = recvmsg(kHelperSocket, &msg, MSG_CMSG_CLOEXEC);
    if (got < 0 && errno == EINTR) continue;
    if (got < static_cast<ssize_t>(offsetof(WireQuery, path))) _exit(0);  // the parent has gone
    query.path[sizeof query.path - 1] = 0;
    const int given = AttachedFd(msg);
    const int folder = given >= 0 ? given : AT_FDCWD;
    int opened = -1;
    std::size_t length = 0;
    answer.error = 0;
    switch (static_cast<QueryKind>(query.kind)) {
      case QueryKind::Open:
        answer.result = opened = openat(folder, query.path, query.flags | O_CLOEXEC);
        break;
      case QueryKind::Status:
        answer.result = statx(folder, query.path, query.flags, query.mask, &answer.status);
        break;
      case QueryKind::ReadFolder: {
        const std::size_t size = query.size < sizeof data ? query.size : sizeof data;
        const ssize_t read = getdents64(folder, data, size);
        answer.result = static_cast<int>(read);
        if (read > 0) length = static_cast<std::size_t>(read);
        break;
      }
      case QueryKind::ChangeFolder:
        answer.result = fchdir(folder);
        break;
      case QueryKind::Watch:
        answer.result = inotify_add_watch(folder, query.path, query.mask);
        break;
      default:
        answer.result = -1;
        errno = EINVAL;
        break;
    }
    if (answer.result < 0) answer.error = errno;
    iovec out[2] = {{&answer, sizeof answer}, {data, length}};
    msghdr reply{};
    reply.msg_iov = out;
    reply.msg_iovlen = length > 0 ? 2 : 1;
    FdMessage reply_control;
    if (opened >= 0) AttachFd(reply, reply_control, opened);
    const ssize_t sent = sendmsg(kHelperSocket, &reply, MSG_NOSIGNAL);
    if (opened >= 0) close(opened);
    if (given >= 0) close(given);
    if (sent < 0) _exit(0);
  }
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), INT_MAX));
}

// How often a wait with a turn gives it.
constexpr int kTurnSliceMs = 10;

enum class Wait { Readable, TimedOut, Stopped };

// Waits in poll, which a signal or the process's exit ends, never in the
// kernel's wait on a file system; with a turn, in slices between its calls.
Wait Readable(int fd, std::chrono::steady_clock::time_point deadline,
              const WaitingTurn& turn = {}) {
  for (;;) {
    const int left = MillisecondsUntil(deadline);
    const int wait = turn ? std::min(left, kTurnSliceMs) : left;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, wait);
    if (ready > 0) return Wait::Readable;
    if (ready < 0 && errno != EINTR) return Wait::Readable;  // the read tells what is wrong
    if (left == 0) return Wait::TimedOut;
    if (ready == 0 && turn && !turn()) return Wait::Stopped;
  }
}

}  // namespace

HostQueryProcess::HostQueryProcess(UniqueFd socket, pid_t pid, UniqueFd pidfd)
    : socket_(std::move(socket)), pid_(pid), pidfd_(std::move(pidfd)) {}

HostQueryProcess::~HostQueryProcess() = default;

std::unique_ptr<HostQueryProcess> HostQueryProcess::Start() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  UniqueFd ours(ends[0]), theirs(ends[1]);
  // Forked twice, so that init reaps the helper: nothing of ours ever waits
  // for a helper the kernel holds.
  const pid_t middle = _Fork();
  if (middle < 0) return nullptr;
  if (middle == 0) {
    if (_Fork() == 0) Serve(theirs.Get());
    _exit(0);
  }
  theirs = UniqueFd();
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_t pid = 0;
  if (Readable(ours.Get(), std::chrono::steady_clock::now() + kStartLimit) != Wait::Readable ||
      recv(ours.Get(), &pid, sizeof pid, MSG_DONTWAIT) != sizeof pid || pid <= 0)
    return nullptr;
  UniqueFd pidfd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  return std::unique_ptr<HostQueryProcess>(
      new HostQueryProcess(std::move(ours), pid, std::move(pidfd)));
}

QueryEnd HostQueryProcess::Ask(const Query& query, QueryAnswer& answer, void* data,
                               std::size_t size, std::chrono::steady_clock::time_point deadline,
                               const WaitingTurn& turn) {
  WireQuery wire;
  wire.kind = static_cast<std::uint32_t>(query.kind);
  wire.flags = query.flags;
  wire.mask = query.mask;
  wire.size = static_cast<std::uint32_t>(std::min(size, kMaxRead));
  const std::size_t length = std::strlen(query.path);
  if (length >= sizeof wire.path) {
    answer.result = -1;
    answer.error = ENAMETOOLONG;
    return QueryEnd::Answered;
  }
  std::memcpy(wire.path, query.path, length + 1);
  iovec out{&wire, offsetof(WireQuery, path) + length + 1};
  msghdr msg{};
  msg.msg_iov = &out;
  msg.msg_iovlen = 1;
  FdMessage control;
  if (query.folder >= 0) AttachFd(msg, control, query.folder);
  if (sendmsg(socket_.Get(), &msg, MSG_NOSIGNAL) < 0) return QueryEnd::Gone;
  switch (Readable(socket_.Get(), deadline, turn)) {
    case Wait::Readable:
      break;
    case Wait::TimedOut:
      return QueryEnd::NoAnswer;
    case Wait::Stopped:
      return QueryEnd::Stopped;
  }

  WireAnswer wire_answer;
  iovec in[2] = {{&wire_answer, sizeof wire_answer}, {data, data != nullptr ? wire.size : 0}};
  FdMessage in_control;
  msghdr reply{};
  reply.msg_iov = in;
  reply.msg_iovlen = data != nullptr ? 2 : 1;
  reply.msg_control = in_control.Space;
  reply.msg_controllen = sizeof in_control.Space;
  const ssize_t got = recvmsg(socket_.Get(), &reply, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  if (got < static_cast<ssize_t>(sizeof wire_answer)) return QueryEnd::Gone;
  answer.opened = UniqueFd(AttachedFd(reply));
  answer.result = wire_answer.result;
  answer.error = wire_answer.error;
  answer.status = wire_answer.status;
  return QueryEnd::Answered;
}

void HostQueryProcess::Abandon() {
  if (pidfd_) syscall(SYS_pidfd_send_signal, pidfd_.Get(), SIGKILL, nullptr, 0);
  socket_ = UniqueFd();
}

}  // namespace dv
