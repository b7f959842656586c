#include "platform/host/HostKindsAhead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostQueries.h"
#include "platform/host/HostReadAhead.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"
#include "platform/system/Worker.h"

namespace dv {
namespace {

// Entries of unknown type handed to a thread at once; entries read but not
// yet taken before the reading waits for the search.
constexpr std::size_t kBatch = 8;
constexpr std::size_t kMostAhead = 1 << 16;

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

unsigned char TypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return DT_DIR;
  if (S_ISREG(mode)) return DT_REG;
  if (S_ISSOCK(mode)) return DT_SOCK;
  if (S_ISFIFO(mode)) return DT_FIFO;
  if (S_ISCHR(mode)) return DT_CHR;
  if (S_ISBLK(mode)) return DT_BLK;
  return DT_REG;  // a link that leads nowhere is a file
}

struct Kind {
  unsigned char type = DT_UNKNOWN;  // DT_UNKNOWN: the entry went, or error
  bool as_queried = true;
  int error = 0;  // the errno of a query that failed otherwise
};

// The type of the entry name of the folder at, links followed (a link that
// cannot be followed is described by itself, as a file). Only the type is
// asked, of what the lookup brings: it never changes, so fresh attributes
// would only be waited for.
Kind KindAt(int at, const char* name) {
  struct statx sx;
  if (QueryStatx(at, name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0 &&
      (sx.stx_mask & STATX_TYPE) != 0)
    return {TypeOfMode(sx.stx_mode), true};
  struct stat st;
  if (QueryStatAt(at, name, &st, 0) == 0) return {TypeOfMode(st.st_mode), true};
  const int error = errno;
  if (QueryStatAt(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0) return {DT_REG, error == ENOENT};
  // Gone since the folder was read; any other failure ends the search.
  return {DT_UNKNOWN, true, errno == ENOENT ? 0 : errno};
}

}  // namespace

struct HostKindsAhead::State {
  struct Slot {
    KindsEntry entry;
    bool known = false;
    bool gone = false;
    int error = 0;
  };

  HostDirReader reader;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Slot> slots;           // from the first entry not yet taken
  std::size_t taken = 0;            // entries taken before slots.front()
  std::deque<std::size_t> unknown;  // entries (by number) waiting for their type
  bool read = false;
  int read_error = 0;
  bool abandoned = false;
  unsigned threads = 0, most_threads = 1;

  Slot& At(std::size_t number) { return slots[number - taken]; }

  void Add(std::string name, unsigned char type) {
    Slot slot;
    const std::uint32_t attributes = KindAttributesOf(name, type);
    slot.entry.name = std::move(name);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      slot.entry.attributes = attributes;
      slot.entry.is_folder = type == DT_DIR;
      slot.known = true;
    } else {
      unknown.push_back(taken + slots.size());
    }
    slots.push_back(std::move(slot));
  }

  // With the lock held: one more thread per batch of entries waiting,
  // posted by the owner's worker or from the reader's side of it.
  template <class Poster>
  void StartThreads(const std::shared_ptr<State>& self, Poster& to) {
    while (threads < most_threads && unknown.size() > threads * kBatch) {
      ++threads;
      to.Post([self](const WorkerSide&) { self->AskTypes(); });
    }
  }

  void ReadNames(const std::shared_ptr<State>& self, const WorkerSide& side) {
    std::unique_lock lock(mutex);
    while (!abandoned) {
      // The search takes what is read; far ahead of it, the reading waits.
      if (slots.size() >= kMostAhead) {
        changed.wait(lock);
        continue;
      }
      lock.unlock();
      std::vector<std::pair<std::string, unsigned char>> block;
      int error = 0;
      bool end = false;
      do {
        const dirent64* e = reader.Next(error);
        if (e == nullptr) {
          end = true;
          break;
        }
        const std::size_t length = std::strlen(e->d_name);
        if (IsDots(e->d_name) || std::memchr(e->d_name, '\\', length) != nullptr) continue;
        block.emplace_back(std::string(e->d_name, length), e->d_type);
      } while (!reader.BlockDone());
      lock.lock();
      for (auto& [name, type] : block) Add(std::move(name), type);
      if (end) {
        read = true;
        read_error = error;
      }
      StartThreads(self, side);
      changed.notify_all();
      if (end) return;
    }
  }

  void AskTypes() {
    std::unique_lock lock(mutex);
    for (;;) {
      while (!abandoned && unknown.empty() && !read) changed.wait(lock);
      if (abandoned || unknown.empty()) {
        --threads;
        return;
      }
      std::vector<std::pair<std::size_t, std::string>> batch;
      while (batch.size() < kBatch && !unknown.empty()) {
        const std::size_t number = unknown.front();
        unknown.pop_front();
        batch.emplace_back(number, At(number).entry.name);
      }
      lock.unlock();
      std::vector<Kind> kinds;
      for (const auto& [number, name] : batch) kinds.push_back(KindAt(reader.Fd(), name.c_str()));
      lock.lock();
      for (std::size_t i = 0; i < batch.size(); ++i) {
        Slot& slot = At(batch[i].first);
        slot.known = true;
        slot.gone = kinds[i].type == DT_UNKNOWN;
        slot.error = kinds[i].error;
        slot.entry.attributes = KindAttributesOf(slot.entry.name, kinds[i].type);
        slot.entry.is_folder = kinds[i].type == DT_DIR;
        slot.entry.as_queried = kinds[i].as_queried;
      }
      changed.notify_all();
    }
  }
};

HostKindsAhead::HostKindsAhead(HostDirReader reader, std::string first, unsigned char first_type,
                               std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()), limit_(limit) {
  State& s = *state_;
  s.reader = std::move(reader);
  s.Add(std::move(first), first_type);
  // Many at once where queries wait on a network or another process.
  s.most_threads = HostReadAhead::ThreadsFor(s.reader.Fd());
  // The reader and the type threads, which the close does not wait for.
  workers_ = std::make_unique<Worker>(s.most_threads + 1);
  const std::lock_guard lock(s.mutex);
  s.StartThreads(state_, *workers_);
  workers_->Post([self = state_](const WorkerSide& side) { self->ReadNames(self, side); });
}

HostKindsAhead::~HostKindsAhead() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    state_->changed.notify_all();
  }
  workers_->Stop();
}

int HostKindsAhead::Fd() const { return state_->reader.Fd(); }

const KindsEntry* HostKindsAhead::Next(std::uint32_t& error) {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  for (;;) {
    const auto ready = [&] {
      return (!s.slots.empty() && s.slots.front().known) || (s.slots.empty() && s.read);
    };
    // Opening a branch only waits: the search is not stopped by a person.
    const WaitEnd end = WaitFor(lock, s.changed, ready, limit_, false);
    if (end != WaitEnd::Ready) {
      error = ErrorOf(end);
      return nullptr;
    }
    if (s.slots.empty()) {
      error = s.read_error != 0 ? ErrorFromErrno(s.read_error) : ERROR_NO_MORE_FILES;
      return nullptr;
    }
    State::Slot slot = std::move(s.slots.front());
    if (slot.error != 0) {
      error = ErrorFromErrno(slot.error);
      return nullptr;
    }
    s.slots.pop_front();
    ++s.taken;
    s.changed.notify_all();
    if (slot.gone) continue;  // removed since the folder was read
    current_ = std::move(slot.entry);
    return &current_;
  }
}

}  // namespace dv
