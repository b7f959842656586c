#include "platform/host/HostProbe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostDirReader.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostQueries.h"
#include "platform/host/HostStuckPaths.h"
#include "platform/system/Background.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

// Threads for one expansion's probes: mostly waiting on the disk or the
// network, so more than the cores; many more once a slow mount leaves
// entries that only a status query can tell.
constexpr std::size_t kProbeThreads = 8;
constexpr std::size_t kSlowMountThreads = 32;
// Entries of unknown type handed to a thread at once, and read before they
// are handed over.
constexpr std::size_t kStatusBatch = 8;
constexpr std::size_t kHandOver = 32;

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Whether the entry name of the open folder at is a folder, links followed
// (a dangling link is a file, an entry gone is nothing). Only the type is
// asked, and of what the lookup just brought: the type of a file never
// changes, so a second query for fresh attributes would only wait.
bool IsFolderEntry(int at, const char* name) {
  struct statx sx;
  if (QueryStatx(at, name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0 &&
      (sx.stx_mask & STATX_TYPE) != 0)
    return S_ISDIR(sx.stx_mode);
  struct stat st;
  return QueryStatAt(at, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

class ProbeRun : public std::enable_shared_from_this<ProbeRun> {
 public:
  ProbeRun(const std::vector<ProbeFolder>& folders, std::uint32_t exclude,
           std::shared_ptr<HostStuckPaths> stuck)
      : exclude_(exclude), stuck_(std::move(stuck)), left_(folders.size()) {
    folders_.reserve(folders.size());
    for (const ProbeFolder& f : folders) {
      folders_.emplace_back();
      folders_.back().where = f;
    }
  }

  std::vector<ProbeAnswer> Run(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // A folder that a query is stuck in gets no second thread stuck there.
    for (Folder& f : folders_)
      if (stuck_->Covers(f.where.host)) Answer(f, ProbeAnswer::NoAnswer);
    StartThreads(std::min(kProbeThreads, folders_.size()));
    // Esc or another choice ends the wait too: what has not answered keeps
    // its mark, as at the limit, so a walk through many folders stops at once.
    WaitFor(
        lock, changed_, [&] { return left_ == 0; }, limit, true);
    abandoned_ = true;
    changed_.notify_all();
    std::vector<ProbeAnswer> answers;
    for (Folder& f : folders_) {
      answers.push_back(f.answer.value_or(ProbeAnswer::NoAnswer));
      // A query that has waited long keeps its folder out of later queries
      // until it returns; one that is only slow in coming does not.
      if (!f.answer && !f.since.empty() && BusyClock::now() - *f.since.begin() >= limit / 2) {
        f.marked = true;
        stuck_->Add(f.where.host);
      }
    }
    return answers;
  }

 private:
  struct Folder {
    ProbeFolder where;
    std::optional<ProbeAnswer> answer;
    std::shared_ptr<const UniqueFd> fd;  // for the status queries, once open
    std::deque<std::string> unknown;     // names only a status query can tell
    bool read = false;                   // every name has been read
    // When each query under way began (its thread's slot).
    std::multiset<BusyClock::time_point> since;
    bool marked = false;  // in the stuck paths
  };

  // With the lock held.
  void StartThreads(std::size_t count) {
    for (; count > 0 && threads_ < max_threads_; --count) {
      ++threads_;
      RunElsewhere([self = shared_from_this()] { self->Work(); });
    }
  }

  void Answer(Folder& f, ProbeAnswer answer) {
    if (f.answer) return;
    f.answer = answer;
    f.unknown.clear();
    --left_;
    changed_.notify_all();
  }

  using Slot = std::multiset<BusyClock::time_point>::iterator;

  // With the lock held: a thread begins a query on f, or its next one.
  static Slot Begin(Folder& f) { return f.since.insert(BusyClock::now()); }
  static Slot Again(Folder& f, Slot slot) {
    f.since.erase(slot);
    return Begin(f);
  }

  void Done(Folder& f, Slot slot) {
    f.since.erase(slot);
    if (f.read && f.since.empty() && f.unknown.empty()) Answer(f, ProbeAnswer::None);
    if (f.marked && f.since.empty()) {
      f.marked = false;
      stuck_->Remove(f.where.host);
    }
  }

  bool Qualifies(std::uint32_t attributes) const {
    return (attributes & exclude_) == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  void Work() {
    std::unique_lock lock(mutex_);
    while (!abandoned_ && left_ > 0) {
      if (next_ < folders_.size()) {
        Folder& f = folders_[next_++];
        if (f.answer) continue;
        Slot slot = Begin(f);
        lock.unlock();
        ReadFolder(f, slot);
        lock.lock();
        Done(f, slot);
        continue;
      }
      const auto waiting = std::find_if(folders_.begin(), folders_.end(), [](const Folder& f) {
        return !f.answer && !f.unknown.empty();
      });
      if (waiting == folders_.end()) {
        changed_.wait(lock);
        continue;
      }
      Folder& f = *waiting;
      std::vector<std::string> names;
      while (names.size() < kStatusBatch && !f.unknown.empty()) {
        names.push_back(std::move(f.unknown.front()));
        f.unknown.pop_front();
      }
      const std::shared_ptr<const UniqueFd> fd = f.fd;
      Slot slot = Begin(f);
      lock.unlock();
      bool found = false;
      for (const std::string& name : names) {
        if (IsFolderEntry(fd->Get(), name.c_str())) {
          found = true;
          break;
        }
        const std::lock_guard look(mutex_);
        if (abandoned_ || f.answer) break;
        slot = Again(f, slot);
      }
      lock.lock();
      if (found) Answer(f, ProbeAnswer::SubFolder);
      Done(f, slot);
    }
  }

  // Reads one folder's names, judging those whose type is listed; the rest
  // go to the threads for their statuses.
  void ReadFolder(Folder& f, Slot& slot) {
    HostDirReader reader;
    int error = reader.Open(f.where.host);
    if (error == ENOENT && !f.where.base.empty()) {
      const CaseLookup found = LookupIgnoringCase(f.where.base, f.where.rest);
      if (found.error == 0) error = reader.Open(found.path);
    }
    // A folder that may be read but not entered has no sub-folder to
    // offer: looking up "." in it needs the right to enter it.
    const bool entered =
        error == 0 &&
        UniqueFd(QueryOpenAt(reader.Fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC)).Get() >= 0;
    if (!entered) {
      const std::lock_guard lock(mutex_);
      Answer(f, ProbeAnswer::None);
      return;
    }
    auto fd = std::make_shared<UniqueFd>(fcntl(reader.Fd(), F_DUPFD_CLOEXEC, 0));
    const bool waiting_mount = IsWaitingMount(reader.Fd());
    std::vector<std::string> unknown;
    const auto hand_over = [&](bool last) {
      const std::lock_guard lock(mutex_);
      if (f.answer || abandoned_) return false;
      if (!unknown.empty() && !*fd) {
        Answer(f, ProbeAnswer::NoAnswer);  // no descriptor left to ask with
        return false;
      }
      f.fd = fd;
      for (std::string& name : unknown) f.unknown.push_back(std::move(name));
      unknown.clear();
      if (last) f.read = true;
      if (!f.unknown.empty()) {
        // On a mount whose queries wait, they are asked many at once.
        if (waiting_mount) max_threads_ = std::max(max_threads_, kSlowMountThreads);
        StartThreads((f.unknown.size() + kStatusBatch - 1) / kStatusBatch);
        changed_.notify_all();
      }
      return true;
    };
    for (;;) {
      if (reader.BlockDone()) {
        const std::lock_guard lock(mutex_);
        slot = Again(f, slot);
      }
      const dirent64* e = reader.Next(error);
      if (e == nullptr) break;
      const char* name = e->d_name;
      const std::size_t length = std::strlen(name);
      if (IsDots(name) || std::memchr(name, '\\', length) != nullptr) continue;
      const std::uint32_t attributes = KindAttributesOf({name, length}, e->d_type);
      if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (Qualifies(attributes)) {
          const std::lock_guard lock(mutex_);
          Answer(f, ProbeAnswer::SubFolder);
          return;
        }
        continue;
      }
      // A link or an unlisted type. Should it be a folder, it counts only
      // with the bits its name gives it.
      const std::uint32_t as_folder = KindAttributesOf({name, length}, DT_DIR);
      if (!Qualifies(as_folder)) continue;
      unknown.emplace_back(name, length);
      if (unknown.size() >= kHandOver && !hand_over(false)) return;
    }
    // A read that fails halfway ends the probe with what was found.
    hand_over(true);
  }

  const std::uint32_t exclude_;
  const std::shared_ptr<HostStuckPaths> stuck_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Folder> folders_;
  std::size_t next_ = 0;  // the first folder no thread has taken
  std::size_t left_;      // folders without an answer
  std::size_t threads_ = 0;
  std::size_t max_threads_ = kProbeThreads;
  bool abandoned_ = false;
};

}  // namespace

std::vector<ProbeAnswer> ProbeHostFolders(const std::vector<ProbeFolder>& folders,
                                          std::uint32_t exclude, std::chrono::milliseconds limit,
                                          const std::shared_ptr<HostStuckPaths>& stuck) {
  if (folders.empty()) return {};
  return std::make_shared<ProbeRun>(folders, exclude, stuck)->Run(limit);
}

}  // namespace dv
