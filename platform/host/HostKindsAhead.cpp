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
  unsigned char Type = DT_UNKNOWN;  // DT_UNKNOWN: the entry went, or Error
  bool AsQueried = true;
  int Error = 0;  // the errno of a query that failed otherwise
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
    KindsEntry Entry;
    bool Known = false;
    bool Gone = false;
    int Error = 0;
  };

  HostDirReader Reader;
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<Slot> Slots;           // from the first entry not yet taken
  std::size_t Taken = 0;            // entries taken before Slots.front()
  std::deque<std::size_t> Unknown;  // entries (by number) waiting for their type
  bool Read = false;
  int ReadError = 0;
  bool Abandoned = false;
  unsigned Threads = 0, MostThreads = 1;

  Slot& At(std::size_t number) { return Slots[number - Taken]; }

  void Add(std::string name, unsigned char type) {
    Slot slot;
    const std::uint32_t attributes = KindAttributesOf(name, type);
    slot.Entry.Name = std::move(name);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      slot.Entry.Attributes = attributes;
      slot.Entry.IsFolder = type == DT_DIR;
      slot.Known = true;
    } else {
      Unknown.push_back(Taken + Slots.size());
    }
    Slots.push_back(std::move(slot));
  }

  // With the lock held: one more thread per batch of entries waiting,
  // posted by the owner's worker or from the reader's side of it.
  template <class Poster>
  void StartThreads(const std::shared_ptr<State>& self, Poster& to) {
    while (Threads < MostThreads && Unknown.size() > Threads * kBatch) {
      ++Threads;
      to.Post([self](const WorkerSide&) { self->AskTypes(); });
    }
  }

  void ReadNames(const std::shared_ptr<State>& self, const WorkerSide& side) {
    std::unique_lock lock(Mutex);
    while (!Abandoned) {
      // The search takes what is read; far ahead of it, the reading waits.
      if (Slots.size() >= kMostAhead) {
        Changed.wait(lock);
        continue;
      }
      lock.unlock();
      std::vector<std::pair<std::string, unsigned char>> block;
      int error = 0;
      bool end = false;
      do {
        const dirent64* e = Reader.Next(error);
        if (e == nullptr) {
          end = true;
          break;
        }
        const std::size_t length = std::strlen(e->d_name);
        if (IsDots(e->d_name) || std::memchr(e->d_name, '\\', length) != nullptr) continue;
        block.emplace_back(std::string(e->d_name, length), e->d_type);
      } while (!Reader.BlockDone());
      lock.lock();
      for (auto& [name, type] : block) Add(std::move(name), type);
      if (end) {
        Read = true;
        ReadError = error;
      }
      StartThreads(self, side);
      Changed.notify_all();
      if (end) return;
    }
  }

  void AskTypes() {
    std::unique_lock lock(Mutex);
    for (;;) {
      while (!Abandoned && Unknown.empty() && !Read) Changed.wait(lock);
      if (Abandoned || Unknown.empty()) {
        --Threads;
        return;
      }
      std::vector<std::pair<std::size_t, std::string>> batch;
      while (batch.size() < kBatch && !Unknown.empty()) {
        const std::size_t number = Unknown.front();
        Unknown.pop_front();
        batch.emplace_back(number, At(number).Entry.Name);
      }
      lock.unlock();
      std::vector<Kind> kinds;
      for (const auto& [number, name] : batch) kinds.push_back(KindAt(Reader.Fd(), name.c_str()));
      lock.lock();
      for (std::size_t i = 0; i < batch.size(); ++i) {
        Slot& slot = At(batch[i].first);
        slot.Known = true;
        slot.Gone = kinds[i].Type == DT_UNKNOWN;
        slot.Error = kinds[i].Error;
        slot.Entry.Attributes = KindAttributesOf(slot.Entry.Name, kinds[i].Type);
        slot.Entry.IsFolder = kinds[i].Type == DT_DIR;
        slot.Entry.AsQueried = kinds[i].AsQueried;
      }
      Changed.notify_all();
    }
  }
};

HostKindsAhead::HostKindsAhead(HostDirReader reader, std::string first, unsigned char first_type,
                               std::chrono::milliseconds limit)
    : state_(std::make_shared<State>()), limit_(limit) {
  State& s = *state_;
  s.Reader = std::move(reader);
  s.Add(std::move(first), first_type);
  // Many at once where queries wait on a network or another process.
  s.MostThreads = HostReadAhead::ThreadsFor(s.Reader.Fd());
  // The reader and the type threads, which the close does not wait for.
  workers_ = std::make_unique<Worker>(s.MostThreads + 1);
  const std::lock_guard lock(s.Mutex);
  s.StartThreads(state_, *workers_);
  workers_->Post([self = state_](const WorkerSide& side) { self->ReadNames(self, side); });
}

HostKindsAhead::~HostKindsAhead() {
  {
    const std::lock_guard lock(state_->Mutex);
    state_->Abandoned = true;
    state_->Changed.notify_all();
  }
  workers_->Stop();
}

int HostKindsAhead::Fd() const { return state_->Reader.Fd(); }

const KindsEntry* HostKindsAhead::Next(std::uint32_t& error) {
  State& s = *state_;
  std::unique_lock lock(s.Mutex);
  for (;;) {
    const auto ready = [&] {
      return (!s.Slots.empty() && s.Slots.front().Known) || (s.Slots.empty() && s.Read);
    };
    // Opening a branch only waits: the search is not stopped by a person.
    const WaitEnd end = WaitFor(lock, s.Changed, ready, limit_, false);
    if (end != WaitEnd::Ready) {
      error = ErrorOf(end);
      return nullptr;
    }
    if (s.Slots.empty()) {
      error = s.ReadError != 0 ? ErrorFromErrno(s.ReadError) : ERROR_NO_MORE_FILES;
      return nullptr;
    }
    State::Slot slot = std::move(s.Slots.front());
    if (slot.Error != 0) {
      error = ErrorFromErrno(slot.Error);
      return nullptr;
    }
    s.Slots.pop_front();
    ++s.Taken;
    s.Changed.notify_all();
    if (slot.Gone) continue;  // removed since the folder was read
    current_ = std::move(slot.Entry);
    return &current_;
  }
}

}  // namespace dv
