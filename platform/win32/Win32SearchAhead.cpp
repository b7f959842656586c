#include "platform/win32/Win32SearchAhead.h"

#include <iterator>
#include <new>
#include <utility>

#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

constexpr std::size_t kHandOverEach = 256;  // entries read between two hand-overs
constexpr std::size_t kMostAhead = 4096;    // entries read and not yet taken

// The system's slim lock, held while it lives.
class Held {
 public:
  explicit Held(SRWLOCK& lock) : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
  ~Held() { ::ReleaseSRWLockExclusive(&lock_); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  SRWLOCK& lock_;
};

}  // namespace

// The system's own lock and condition rather than the thread library's, whose
// wake-ups, under Wine, held the reading up at every hand-over.
struct Win32SearchAhead::Shared {
  // Waits under held until done() holds.
  template <typename Done>
  void Wait(Done done) {
    while (!done()) ::SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
  }

  // Hands the entries read over, waiting while enough are ahead; false when
  // the reading is to stop.
  bool HandOver(std::vector<FindData>& read, bool end, std::uint32_t error) {
    {
      const Held held(lock);
      Wait([this] { return stop || pending.size() < kMostAhead; });
      if (stop) return false;
      pending.insert(pending.end(), std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
      ended = end;
      end_error = error;
    }
    read.clear();
    ::WakeAllConditionVariable(&changed);
    return true;
  }

  void ReadAll(const Reader& read_next) {
    std::vector<FindData> read;
    try {
      read.reserve(kHandOverEach);
      for (;;) {
        read.emplace_back();
        std::uint32_t error = ERROR_SUCCESS;
        const bool found = read_next(read.back(), error);
        if (!found) read.pop_back();
        if ((!found || read.size() == kHandOverEach) && (!HandOver(read, !found, error) || !found))
          return;
      }
    } catch (const std::bad_alloc&) {
      {
        const Held held(lock);
        ended = true;
        end_error = ERROR_NOT_ENOUGH_MEMORY;
      }
      ::WakeAllConditionVariable(&changed);
    }
  }

  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  // Under lock: read and not yet taken; the end and its error; the stop.
  std::vector<FindData> pending;
  bool ended = false;
  std::uint32_t end_error = ERROR_NO_MORE_FILES;
  bool stop = false;
};

Win32SearchAhead::Win32SearchAhead(Reader read)
    : shared_(std::make_unique<Shared>()),
      reader_([shared = shared_.get(), read = std::move(read)] { shared->ReadAll(read); }) {}

Win32SearchAhead::~Win32SearchAhead() {
  {
    const Held held(shared_->lock);
    shared_->stop = true;
  }
  ::WakeAllConditionVariable(&shared_->changed);
  reader_.join();
}

bool Win32SearchAhead::Next(FindData& data, std::uint32_t& error) {
  if (served_ == taken_.size()) {
    taken_.clear();
    served_ = 0;
    std::uint32_t end_error = ERROR_SUCCESS;
    {
      Shared& shared = *shared_;
      const Held held(shared.lock);
      shared.Wait([&shared] { return shared.ended || !shared.pending.empty(); });
      taken_.swap(shared.pending);
      end_error = shared.end_error;
    }
    ::WakeAllConditionVariable(&shared_->changed);
    if (taken_.empty()) {
      error = end_error;
      return false;
    }
  }
  data = std::move(taken_[served_++]);
  error = ERROR_SUCCESS;
  return true;
}

}  // namespace dv
