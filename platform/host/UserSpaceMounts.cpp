#include "platform/host/UserSpaceMounts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostDirReader.h"
#include "platform/host/HostMounts.h"
#include "platform/host/HostPaths.h"

namespace dv {
namespace {

// How often the mount table is read again while queries are made: a
// volume mounted just now is known within this time.
constexpr std::chrono::milliseconds kRecheck{100};

bool IsUserSpaceType(std::string_view type) {
  return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.") ||
         type.starts_with("fuseblk.");
}

bool AtOrBelow(std::string_view path, std::string_view point) {
  if (point == "/") return true;
  return path.starts_with(point) && (path.size() == point.size() || path[point.size()] == '/');
}

// The status the kernel holds already: asks nothing of the file system.
bool CachedStatus(int dir, const char* path, int flags, struct statx& x) {
  return statx(dir, path, flags | AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_INO, &x) == 0;
}

// That of an open folder; without a path to copy and look up where the
// kernel takes none (since Linux 6.11), which is most of a query's cost.
bool CachedStatus(int dir, struct statx& x) {
  constexpr int kFlags = AT_EMPTY_PATH | AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT;
  static std::atomic<bool> takes_none{true};
  if (takes_none.load(std::memory_order_relaxed)) {
    // The C library's declaration wants a path.
    if (syscall(SYS_statx, dir, nullptr, kFlags, STATX_INO, &x) == 0) return true;
    if (errno != EFAULT) return false;
    takes_none.store(false, std::memory_order_relaxed);
  }
  return statx(dir, "", kFlags, STATX_INO, &x) == 0;
}

// Descriptors of ours closed so far.
std::atomic<std::uint64_t> closed_descriptors{0};

// A user-space mount point inside a folder of another file system.
struct MountPointIn {
  dev_t dev;
  ino_t ino;
  std::string name;
};

// What the mount table says, as it was read once; never changed after.
struct Table {
  std::vector<dev_t> devices;
  std::vector<dev_t> all_devices;  // of every mount, user-space or not
  std::vector<std::string> points;
  std::vector<MountPointIn> in_folders;

  bool Covers(std::string_view path) const {
    return std::any_of(points.begin(), points.end(),
                       [&](const std::string& p) { return AtOrBelow(path, p); });
  }
};

class Mounts {
 public:
  bool Reaches(int dir, const char* path) {
    Recheck();
    const Table& t = *current_.load(std::memory_order_acquire);
    if (t.points.empty()) return false;
    if (path[0] == '/') return ReachesByWay(t, ResolveDots(path));
    const std::string_view first(path, std::strcspn(path, "/"));
    if (dir == AT_FDCWD || first == ".." || first.size() != std::strlen(path))
      return ReachesByWay(t, FullPath(dir, path));
    const Folder* folder = FolderOf(dir, t);
    if (folder == nullptr || folder->on_mount) return true;
    if (first.empty()) return false;
    return std::any_of(t.in_folders.begin(), t.in_folders.end(), [&](const MountPointIn& m) {
      return m.dev == folder->dev && m.ino == folder->ino && m.name == first;
    });
  }

 private:
  // What was told of the open folder a thread asked of last: a listing's
  // status queries all name the same folder, and asking the kernel each
  // time would cost a listing of the own disk a tenth of its time. Good
  // until one of our descriptors closes (so the number may stand for
  // another folder) or the table changes.
  struct Folder {
    int fd = -1;
    std::uint64_t closed = 0;
    const Table* of = nullptr;
    dev_t dev = 0;
    ino_t ino = 0;
    bool on_mount = false;
  };

  static const Folder* FolderOf(int dir, const Table& t) {
    thread_local Folder known;
    const std::uint64_t closed = closed_descriptors.load(std::memory_order_acquire);
    if (known.fd == dir && known.closed == closed && known.of == &t) return &known;
    struct statx x;
    if (!CachedStatus(dir, x)) return nullptr;
    known.fd = dir;
    known.closed = closed;
    known.of = &t;
    known.dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    known.ino = x.stx_ino;
    known.on_mount = std::find(t.devices.begin(), t.devices.end(), known.dev) != t.devices.end();
    return &known;
  }

  void Recheck() {
    std::call_once(first_, [this] {
      Read();
      checked_.store(Now(), std::memory_order_relaxed);
    });
    const std::int64_t now = Now();
    std::int64_t last = checked_.load(std::memory_order_relaxed);
    if (now - last < std::chrono::nanoseconds(kRecheck).count()) return;
    if (checked_.compare_exchange_strong(last, now, std::memory_order_relaxed)) Read();
  }

  static std::int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

  // Reads the mount table, and makes a new table of it when it changed.
  void Read() {
    const std::lock_guard lock(mutex_);
    std::string text;
    {
      // No descriptor is kept open: the table is read again when due.
      const UniqueFd info(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
      char buffer[16 * 1024];
      ssize_t got = 0;
      while (info && (got = read(info.Get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (current_.load(std::memory_order_relaxed) != nullptr && text == text_) return;
    text_ = std::move(text);
    auto t = std::make_unique<Table>();
    for (const MountEntry& m : ParseMountInfo(text_)) {
      t->all_devices.push_back(makedev(m.dev_major, m.dev_minor));
      if (!IsUserSpaceType(m.fs_type)) continue;
      t->devices.push_back(makedev(m.dev_major, m.dev_minor));
      t->points.push_back(m.mount_point);
    }
    for (const std::string& point : t->points) {
      const auto slash = point.rfind('/');
      if (slash == std::string::npos || point.size() == 1) continue;
      const std::string folder = slash == 0 ? std::string("/") : point.substr(0, slash);
      // A folder on a user-space mount itself is told by its device.
      if (t->Covers(folder)) continue;
      struct statx x;
      if (CachedStatus(AT_FDCWD, folder.c_str(), 0, x))
        t->in_folders.push_back(
            {makedev(x.stx_dev_major, x.stx_dev_minor), x.stx_ino, point.substr(slash + 1)});
    }
    current_.store(t.get(), std::memory_order_release);
    // Kept: a query may still be reading an earlier one. A table is small,
    // and one is made only when the mounts change.
    tables_.push_back(std::move(t));
    others_.clear();
  }

  // Whether dev is a mount's of the table, or one found after a fresh read
  // not to be a mount's at all (a sub-volume's own number, say). A device
  // that is neither may be a mount made since the table was read: the way
  // would ask that file system next, so the table is read at once.
  bool KnownDevice(const Table*& t, dev_t dev) {
    if (std::find(t->all_devices.begin(), t->all_devices.end(), dev) != t->all_devices.end())
      return true;
    {
      const std::lock_guard lock(mutex_);
      if (std::find(others_.begin(), others_.end(), dev) != others_.end()) return true;
    }
    Read();
    checked_.store(Now(), std::memory_order_relaxed);
    t = current_.load(std::memory_order_acquire);
    if (std::find(t->all_devices.begin(), t->all_devices.end(), dev) != t->all_devices.end())
      return false;
    const std::lock_guard lock(mutex_);
    others_.push_back(dev);
    return true;
  }

  // Whether the way to path, links followed, enters a mount of the table:
  // a link on our own disk into a user-space mount leads there under
  // another name. Each folder on the way is asked for its own kind only
  // before the way enters such a mount, so only other file systems are asked.
  bool ReachesByWay(const Table& table, std::string way) {
    // The kernel's own bound on links followed in one lookup.
    constexpr int kMaxLinks = 40;
    const Table* t = &table;
    for (int links = 0; links <= kMaxLinks; ++links) {
      if (t->Covers(way)) return true;
      std::size_t end = 0;
      dev_t last_dev = 0;
      for (;;) {
        if (end >= way.size()) return false;
        end = way.find('/', end + 1);
        if (end == std::string::npos) end = way.size();
        const std::string step = way.substr(0, end);
        struct statx x;
        if (statx(AT_FDCWD, step.c_str(),
                  AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE, &x) != 0)
          return false;  // nothing there: the query fails alike on its own
        const dev_t dev = makedev(x.stx_dev_major, x.stx_dev_minor);
        if (dev != last_dev) {
          last_dev = dev;
          // A mount the table does not know yet: told by the table read now.
          if (!KnownDevice(t, dev)) {
            if (t->Covers(way)) return true;
            if (std::find(t->devices.begin(), t->devices.end(), dev) != t->devices.end())
              return true;
          }
        }
        if (!S_ISLNK(x.stx_mode)) continue;
        char target[PATH_MAX];
        const ssize_t n = readlink(step.c_str(), target, sizeof target - 1);
        if (n <= 0) return false;
        const std::string_view to(target, static_cast<std::size_t>(n));
        const std::string rest = way.substr(end);
        way = to.front() == '/' ? std::string(to)
                                : step.substr(0, step.rfind('/') + 1) + std::string(to);
        way = ResolveDots(way + rest);
        break;
      }
    }
    return true;  // a loop of links: the helper's query tells
  }

  // Where dir and path lead by their names, without asking the file system.
  static std::string FullPath(int dir, const char* path) {
    char buf[PATH_MAX];
    std::string full;
    if (dir == AT_FDCWD) {
      if (getcwd(buf, sizeof buf) == nullptr) return "/";
      full = buf;
    } else {
      const std::string link = "/proc/self/fd/" + std::to_string(dir);
      const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
      if (n <= 0) return "/";
      full.assign(buf, static_cast<std::size_t>(n));
    }
    return ResolveDots(full + '/' + path);
  }

  std::once_flag first_;
  std::string text_;  // the mount table as last read
  std::atomic<std::int64_t> checked_{0};
  // Read without a lock by every query: a status query per entry of a
  // listing must not wait on the others.
  std::atomic<const Table*> current_{nullptr};
  std::mutex mutex_;
  std::vector<std::unique_ptr<const Table>> tables_;
  std::vector<dev_t> others_;  // KnownDevice's finds since the table was last made
};

}  // namespace

void ClosingDescriptor() { closed_descriptors.fetch_add(1, std::memory_order_release); }

bool OnUserSpaceMount(int dir, const char* path) {
  // Never destroyed: threads left behind may still ask as the process ends.
  static Mounts* const mounts = new Mounts;
  return mounts->Reaches(dir, path);
}

}  // namespace dv
