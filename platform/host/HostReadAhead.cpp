#include "platform/host/HostReadAhead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host/HostDirReader.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostQueries.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"
#include "platform/system/Waiting.h"
#include "platform/system/Worker.h"

namespace dv {
namespace {

// Entries read ahead of the consumer before the reader waits: bounds the
// memory of a huge folder.
constexpr std::size_t kMaxBatchesAhead = 16;
// How long an ending consumer waits for the threads to leave.
constexpr std::chrono::milliseconds kLeaveBehindAfter{100};
// Entries a status thread takes at a time at most: fewer when there are
// not that many for each thread, so that a small folder on a slow mount
// keeps every thread asking.
constexpr std::size_t kClaim = 16;

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The status fields a listing reads, as fstatat would give them.
int StatusOf(int dir, const char* name, int flags, struct stat& st) {
  struct statx x;
  constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;
  if (QueryStatx(dir, name, flags | AT_NO_AUTOMOUNT, kMask, &x) != 0) return errno;
  st = {};
  st.st_mode = x.stx_mode;
  st.st_size = static_cast<off_t>(x.stx_size);
  st.st_mtim.tv_sec = x.stx_mtime.tv_sec;
  st.st_mtim.tv_nsec = x.stx_mtime.tv_nsec;
  st.st_ino = x.stx_ino;
  st.st_nlink = x.stx_nlink;
  st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
  return 0;
}

// Links are followed; a dangling link is described by itself (as the
// serial search does). Only an entry that went has no status quietly.
void AskStatus(int dir, AheadEntry& entry) {
  const char* name = entry.Name.c_str();
  entry.FollowError = StatusOf(dir, name, 0, entry.Status);
  if (entry.FollowError == 0) return;
  const int own = StatusOf(dir, name, AT_SYMLINK_NOFOLLOW, entry.Status);
  if (own == 0) return;
  entry.FollowError = -1;
  if (own != ENOENT) entry.StatusError = own;
}

struct Batch {
  explicit Batch(std::size_t n) : Entries(n), Done(n) {}
  std::vector<AheadEntry> Entries;
  std::vector<std::atomic<bool>> Done;
  std::size_t Claimed = 0;  // under the state's lock
};

}  // namespace

struct HostReadAhead::State {
  HostDirReader Reader;  // its descriptor serves the status queries too
  std::string Pattern;
  bool Dots = false;

  std::mutex Mutex;
  // One condition per wait: the reader's for room ahead, the status
  // threads' for entries to claim, the consumer's for its next entry.
  std::condition_variable Room, Work, Ready;
  std::deque<std::unique_ptr<Batch>> Batches;  // the consumer's first
  std::size_t Unclaimed = 0;                   // batches with entries to claim
  std::size_t UnclaimedEntries = 0;            // their entries not yet claimed
  unsigned Threads = 1;                        // asking statuses
  bool NamesDone = false;
  int ReadError = 0;
  bool Abandoned = false;
  bool ConsumerWaiting = false;

  int Fd() const { return Reader.Fd(); }

  // With the lock held: the threads stop at their next look.
  void Abandon() {
    Abandoned = true;
    Room.notify_all();
    Work.notify_all();
  }

  // Reads the names, a buffer of the folder at a time.
  void ReadNames() {
    std::vector<AheadEntry> found;
    if (Dots) {
      for (const char* dot : {".", ".."})
        if (Pattern.empty() || MatchesPattern(dot, Pattern)) found.push_back({dot, DT_DIR});
    }
    int error = 0;
    for (;;) {
      const dirent64* e = Reader.Next(error);
      if (e != nullptr) {
        const char* name = e->d_name;
        const std::size_t length = std::strlen(name);
        if (!IsDots(name) && std::memchr(name, '\\', length) == nullptr &&
            (Pattern.empty() || MatchesPattern({name, length}, Pattern)))
          found.push_back({std::string(name, length), e->d_type});
      }
      if (e != nullptr && !Reader.BlockDone()) continue;
      if (!Publish(found, e == nullptr, error)) return;
      found.clear();
      if (e == nullptr) break;
    }
  }

  // Hands a buffer's entries to the status threads, the last with the
  // read's error; false when abandoned.
  bool Publish(std::vector<AheadEntry>& found, bool last, int error) {
    std::unique_lock lock(Mutex);
    Room.wait(lock, [&] { return Abandoned || Batches.size() < kMaxBatchesAhead; });
    if (Abandoned) return false;
    if (!found.empty()) {
      auto batch = std::make_unique<Batch>(found.size());
      std::move(found.begin(), found.end(), batch->Entries.begin());
      Batches.push_back(std::move(batch));
      ++Unclaimed;
      UnclaimedEntries += found.size();
    }
    if (last) {
      NamesDone = true;
      ReadError = error;
    }
    Work.notify_all();
    Ready.notify_all();
    return true;
  }

  // Asks statuses until the names are done and all are claimed.
  void AskStatuses() {
    for (;;) {
      Batch* batch = nullptr;
      std::size_t from = 0, to = 0;
      {
        std::unique_lock lock(Mutex);
        Work.wait(lock, [&] { return Abandoned || Unclaimed > 0 || NamesDone; });
        if (Abandoned) return;
        for (const auto& b : Batches) {
          if (b->Claimed < b->Entries.size()) {
            batch = b.get();
            break;
          }
        }
        if (batch == nullptr) {
          if (NamesDone) return;
          continue;
        }
        from = batch->Claimed;
        const std::size_t share = std::clamp<std::size_t>(UnclaimedEntries / Threads, 1, kClaim);
        to = std::min(from + share, batch->Entries.size());
        batch->Claimed = to;
        UnclaimedEntries -= to - from;
        if (to == batch->Entries.size()) --Unclaimed;
      }
      for (std::size_t i = from; i < to; ++i) {
        AskStatus(Fd(), batch->Entries[i]);
        batch->Done[i].store(true, std::memory_order_release);
      }
      const std::lock_guard lock(Mutex);
      if (ConsumerWaiting) Ready.notify_one();
    }
  }
};

HostReadAhead::HostReadAhead(UniqueFd dir, std::string pattern, bool dots,
                             std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()), limit_(limit) {
  // The names' reader and the status threads; one that the kernel holds
  // at the consumer's close is left behind.
  state_->Pattern = pattern == "*" || pattern == "*.*" ? std::string() : std::move(pattern);
  state_->Dots = dots;
  const unsigned threads = ThreadsFor(dir.Get());
  state_->Threads = threads;
  state_->Reader.Adopt(std::move(dir));
  workers_ = std::make_unique<Worker>(threads + 1, kLeaveBehindAfter);
  workers_->Post([self = state_](const WorkerSide&) { self->ReadNames(); });
  for (unsigned i = threads; i > 0; --i)
    workers_->Post([self = state_](const WorkerSide&) { self->AskStatuses(); });
}

int HostReadAhead::Fd() const { return state_->Fd(); }

HostReadAhead::~HostReadAhead() {
  {
    const std::lock_guard lock(state_->Mutex);
    state_->Abandon();
  }
  // Threads between two queries end at once and give the folder back; one
  // that the kernel holds is not waited for.
  if (workers_->Stop())
    state_->Reader = HostDirReader();  // the folder is given back now, not by the last thread
}

const AheadEntry* HostReadAhead::Next(std::uint32_t& error) {
  if (failed_ != 0) {
    error = failed_;
    return nullptr;
  }
  State& s = *state_;
  std::unique_lock lock(s.Mutex);
  // The entry the last call gave is done with.
  while (!s.Batches.empty() && consumed_ >= s.Batches.front()->Entries.size()) {
    s.Batches.pop_front();
    consumed_ = 0;
    s.Room.notify_one();
  }
  const auto ready = [&] {
    if (!s.Batches.empty())
      return s.Batches.front()->Done[consumed_].load(std::memory_order_acquire);
    return s.NamesDone;
  };
  s.ConsumerWaiting = true;
  const WaitEnd end = WaitFor(lock, s.Ready, ready, limit_);
  s.ConsumerWaiting = false;
  if (end != WaitEnd::Ready) {
    error = ErrorOf(end);
    return nullptr;
  }
  if (s.Batches.empty()) {
    error = s.ReadError != 0 ? ErrorFromErrno(s.ReadError) : ERROR_NO_MORE_FILES;
    return nullptr;
  }
  const AheadEntry& entry = s.Batches.front()->Entries[consumed_++];
  if (entry.StatusError != 0) {
    // The rest would be asked in vain.
    failed_ = error = ErrorFromErrno(entry.StatusError);
    s.Abandon();
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return &entry;
}

unsigned HostReadAhead::ThreadsFor(int dir) {
  struct statfs fs;
  bool remote = false;
  if (QueryStatFs(dir, &fs) == 0) {
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0x6969:      // NFS
      case 0x517B:      // SMB
      case 0xFF534D42:  // CIFS
      case 0xFE534D42:  // SMB2
      case 0x65735546:  // FUSE (sshfs and the like)
      case 0x00C36400:  // Ceph
      case 0x01021997:  // 9P
      case 0x5346414F:  // AFS
        remote = true;
        break;
      default:
        break;
    }
  }
  if (remote) return 32;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores, 1u, 4u);
}

}  // namespace dv
