#include "platform/host/HostReadAhead.h"

#include <dirent.h>
#include <fcntl.h>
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
  const char* name = entry.name.c_str();
  entry.follow_error = StatusOf(dir, name, 0, entry.status);
  if (entry.follow_error == 0) return;
  const int own = StatusOf(dir, name, AT_SYMLINK_NOFOLLOW, entry.status);
  if (own == 0) return;
  entry.follow_error = -1;
  if (own != ENOENT) entry.status_error = own;
}

struct Batch {
  explicit Batch(std::size_t n) : entries(n), done(n) {}
  std::vector<AheadEntry> entries;
  std::vector<std::atomic<bool>> done;
  std::size_t claimed = 0;  // under the state's lock
};

}  // namespace

struct HostReadAhead::State {
  HostDirReader reader;  // its descriptor serves the status queries too
  std::string pattern;
  bool dots = false;

  std::mutex mutex;
  // One condition per wait: the reader's for room ahead, the status
  // threads' for entries to claim, the consumer's for its next entry.
  std::condition_variable room, work, ready;
  std::deque<std::unique_ptr<Batch>> batches;  // the consumer's first
  std::size_t unclaimed = 0;                   // batches with entries to claim
  std::size_t unclaimed_entries = 0;           // their entries not yet claimed
  unsigned threads = 1;                        // asking statuses
  bool names_done = false;
  int read_error = 0;
  bool abandoned = false;
  bool consumer_waiting = false;

  int Fd() const { return reader.Fd(); }

  // With the lock held: the threads stop at their next look.
  void Abandon() {
    abandoned = true;
    room.notify_all();
    work.notify_all();
  }

  // Reads the names, a buffer of the folder at a time.
  void ReadNames() {
    std::vector<AheadEntry> found;
    if (dots) {
      for (const char* dot : {".", ".."})
        if (pattern.empty() || MatchesPattern(dot, pattern)) found.push_back({dot, DT_DIR});
    }
    int error = 0;
    for (;;) {
      const dirent64* e = reader.Next(error);
      if (e != nullptr) {
        const char* name = e->d_name;
        const std::size_t length = std::strlen(name);
        if (!IsDots(name) && std::memchr(name, '\\', length) == nullptr &&
            (pattern.empty() || MatchesPattern({name, length}, pattern)))
          found.push_back({std::string(name, length), e->d_type});
      }
      if (e != nullptr && !reader.BlockDone()) continue;
      if (!Publish(found, e == nullptr, error)) return;
      found.clear();
      if (e == nullptr) break;
    }
  }

  // Hands a buffer's entries to the status threads, the last with the
  // read's error; false when abandoned.
  bool Publish(std::vector<AheadEntry>& found, bool last, int error) {
    std::unique_lock lock(mutex);
    room.wait(lock, [&] { return abandoned || batches.size() < kMaxBatchesAhead; });
    if (abandoned) return false;
    if (!found.empty()) {
      auto batch = std::make_unique<Batch>(found.size());
      std::move(found.begin(), found.end(), batch->entries.begin());
      batches.push_back(std::move(batch));
      ++unclaimed;
      unclaimed_entries += found.size();
    }
    if (last) {
      names_done = true;
      read_error = error;
    }
    work.notify_all();
    ready.notify_all();
    return true;
  }

  // Asks statuses until the names are done and all are claimed.
  void AskStatuses() {
    for (;;) {
      Batch* batch = nullptr;
      std::size_t from = 0, to = 0;
      {
        std::unique_lock lock(mutex);
        work.wait(lock, [&] { return abandoned || unclaimed > 0 || names_done; });
        if (abandoned) return;
        for (const auto& b : batches) {
          if (b->claimed < b->entries.size()) {
            batch = b.get();
            break;
          }
        }
        if (batch == nullptr) {
          if (names_done) return;
          continue;
        }
        from = batch->claimed;
        const std::size_t share = std::clamp<std::size_t>(unclaimed_entries / threads, 1, kClaim);
        to = std::min(from + share, batch->entries.size());
        batch->claimed = to;
        unclaimed_entries -= to - from;
        if (to == batch->entries.size()) --unclaimed;
      }
      for (std::size_t i = from; i < to; ++i) {
        AskStatus(Fd(), batch->entries[i]);
        batch->done[i].store(true, std::memory_order_release);
      }
      const std::lock_guard lock(mutex);
      if (consumer_waiting) ready.notify_one();
    }
  }
};

HostReadAhead::HostReadAhead(UniqueFd dir, std::string pattern, bool dots,
                             std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()), limit_(limit) {
  // The names' reader and the status threads; one that the kernel holds
  // at the consumer's close is left behind.
  state_->pattern = pattern == "*" || pattern == "*.*" ? std::string() : std::move(pattern);
  state_->dots = dots;
  const unsigned threads = ThreadsFor(dir.Get());
  state_->threads = threads;
  state_->reader.Adopt(std::move(dir));
  workers_ = std::make_unique<Worker>(threads + 1, kLeaveBehindAfter);
  workers_->Post([self = state_](const WorkerSide&) { self->ReadNames(); });
  for (unsigned i = threads; i > 0; --i)
    workers_->Post([self = state_](const WorkerSide&) { self->AskStatuses(); });
}

int HostReadAhead::Fd() const { return state_->Fd(); }

HostReadAhead::~HostReadAhead() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->Abandon();
  }
  // Threads between two queries end at once and give the folder back; one
  // that the kernel holds is not waited for.
  if (workers_->Stop())
    state_->reader = HostDirReader();  // the folder is given back now, not by the last thread
}

const AheadEntry* HostReadAhead::Next(std::uint32_t& error) {
  if (failed_ != 0) {
    error = failed_;
    return nullptr;
  }
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  // The entry the last call gave is done with.
  while (!s.batches.empty() && consumed_ >= s.batches.front()->entries.size()) {
    s.batches.pop_front();
    consumed_ = 0;
    s.room.notify_one();
  }
  const auto ready = [&] {
    if (!s.batches.empty())
      return s.batches.front()->done[consumed_].load(std::memory_order_acquire);
    return s.names_done;
  };
  s.consumer_waiting = true;
  const WaitEnd end = WaitFor(lock, s.ready, ready, limit_);
  s.consumer_waiting = false;
  if (end != WaitEnd::Ready) {
    error = ErrorOf(end);
    return nullptr;
  }
  if (s.batches.empty()) {
    error = s.read_error != 0 ? ErrorFromErrno(s.read_error) : ERROR_NO_MORE_FILES;
    return nullptr;
  }
  const AheadEntry& entry = s.batches.front()->entries[consumed_++];
  if (entry.status_error != 0) {
    // The rest would be asked in vain.
    failed_ = error = ErrorFromErrno(entry.status_error);
    s.Abandon();
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return &entry;
}

unsigned HostReadAhead::ThreadsFor(int dir) {
  if (IsWaitingMount(dir)) return 32;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores, 1u, 4u);
}

}  // namespace dv
