#include "platform/host/HostQueries.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/host/HostQueryPool.h"
#include "platform/host/UserSpaceMounts.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

// What fstatfs tells of every user-space file system.
constexpr unsigned long kUserSpaceMagic = 0x65735546;

// The time beyond the file system's limit.
constexpr std::chrono::milliseconds kQueryMargin{500};

std::atomic<std::chrono::milliseconds::rep> query_limit{(kDefaultTimeLimit + kQueryMargin).count()};

// What the helper takes the path from: its own current directory is not ours.
std::string Absolute(int dir, const char* path) {
  if (dir != AT_FDCWD || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string full = cwd;
  if (path[0] != 0) {
    if (full.back() != '/') full += '/';
    full += path;
  }
  return full;
}

// The window's thread is the process's first one (the front ends run their
// loop there); the other threads' waits hold no window.
bool OnFirstThread() { return gettid() == getpid(); }

// While the window's thread waits for a helper, the window keeps its turns,
// a close ends the wait, and so does a stop of the long work it belongs to.
bool WindowTurn() {
  KeepAlive();
  return !StopRequested();
}

// Asks a helper; false (errno set) when the query failed or got no answer
// (ETIMEDOUT), or when the window's wait for it was stopped (ECANCELED).
bool AskHelper(Query query, QueryAnswer& answer, void* data = nullptr, std::size_t size = 0) {
  const std::string path = Absolute(query.folder, query.path);
  query.path = path.c_str();
  const auto deadline = std::chrono::steady_clock::now() + QueryTimeLimit();
  static const WaitingTurn kWindowTurn = WindowTurn;
  static const WaitingTurn kNoTurn;
  const QueryEnd end = HostQueryPool::Shared().Ask(query, answer, data, size, deadline,
                                                   OnFirstThread() ? kWindowTurn : kNoTurn);
  if (end != QueryEnd::Answered) {
    errno = end == QueryEnd::Stopped ? ECANCELED : ETIMEDOUT;
    return false;
  }
  if (answer.result < 0) {
    errno = answer.error;
    return false;
  }
  return true;
}

void FromStatx(const struct statx& x, struct stat& st) {
  st = {};
  st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
  st.st_ino = x.stx_ino;
  st.st_mode = x.stx_mode;
  st.st_nlink = x.stx_nlink;
  st.st_uid = x.stx_uid;
  st.st_gid = x.stx_gid;
  st.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
  st.st_size = static_cast<off_t>(x.stx_size);
  st.st_blksize = static_cast<blksize_t>(x.stx_blksize);
  st.st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
  st.st_atim = {x.stx_atime.tv_sec, x.stx_atime.tv_nsec};
  st.st_mtim = {x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec};
  st.st_ctim = {x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec};
}

}  // namespace

int QueryOpenAt(int dir, const char* path, int flags) {
  if (!OnUserSpaceMount(dir, path)) return openat(dir, path, flags);
  QueryAnswer answer;
  if (!AskHelper({QueryKind::Open, dir, path, flags, 0}, answer)) return -1;
  // The helper opens with O_CLOEXEC and the descriptor arrives with it.
  return answer.opened ? answer.opened.Release() : (errno = EMFILE, -1);
}

int QueryStatAt(int dir, const char* path, struct stat* st, int flags) {
  if (!OnUserSpaceMount(dir, path)) return fstatat(dir, path, st, flags);
  struct statx x;
  if (QueryStatx(dir, path, flags, STATX_BASIC_STATS, &x) != 0) return -1;
  FromStatx(x, *st);
  return 0;
}

int QueryStatx(int dir, const char* path, int flags, unsigned mask, struct statx* x) {
  if (!OnUserSpaceMount(dir, path)) return statx(dir, path, flags, mask, x);
  QueryAnswer answer;
  if (!AskHelper({QueryKind::Status, dir, path, flags, mask}, answer)) return -1;
  *x = answer.status;
  return 0;
}

ssize_t QueryReadFolder(int fd, void* buffer, std::size_t size) {
  if (!OnUserSpaceMount(fd, "")) return getdents64(fd, buffer, size);
  QueryAnswer answer;
  if (!AskHelper({QueryKind::ReadFolder, fd, "", 0, 0}, answer, buffer,
                 std::min(size, HostQueryProcess::kMaxRead)))
    return -1;
  return answer.result;
}

int QueryChangeFolder(int fd) {
  if (OnUserSpaceMount(fd, "")) {
    // The helper enters first, so that a folder that does not answer holds
    // the helper; ours follows right after the file system has answered.
    QueryAnswer answer;
    if (!AskHelper({QueryKind::ChangeFolder, fd, "", 0, 0}, answer)) return -1;
  }
  return fchdir(fd);
}

int QueryAddWatch(int inotify, const char* path, std::uint32_t mask) {
  if (!OnUserSpaceMount(AT_FDCWD, path)) return inotify_add_watch(inotify, path, mask);
  // The helper adds the watch to our own watching descriptor, handed over.
  const std::string full = Absolute(AT_FDCWD, path);
  QueryAnswer answer;
  if (!AskHelper({QueryKind::Watch, inotify, full.c_str(), 0, mask}, answer)) return -1;
  return answer.result;
}

int QueryStatFs(int fd, struct statfs* fs) {
  if (!OnUserSpaceMount(fd, "")) return fstatfs(fd, fs);
  *fs = {};
  fs->f_type = kUserSpaceMagic;
  return 0;
}

bool IsWaitingMount(int fd) {
  struct statfs fs;
  if (QueryStatFs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
      return true;
    default:
      return false;
  }
}

void SetQueryTimeLimit(std::chrono::milliseconds limit) {
  query_limit.store((limit + kQueryMargin).count(), std::memory_order_relaxed);
}

std::chrono::milliseconds QueryTimeLimit() {
  return std::chrono::milliseconds(query_limit.load(std::memory_order_relaxed));
}

}  // namespace dv
