#include "platform/win32/Win32SearchAhead.h"

#include <new>
#include <system_error>
#include <utility>

#include "platform/win32/Win32Workers.h"
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

constexpr std::size_t kMostAhead = 4096;  // entries read and not yet taken
constexpr std::size_t kTurnEvery = 256;   // entries served between two looks at the clock
// How long a search that goes waits for the reader's call under way, so that
// its search is closed when it is gone; a call stuck longer is left.
constexpr std::chrono::milliseconds kCloseWait{200};

}  // namespace

// The system's own lock and condition rather than the thread library's, whose
// wake-ups, under Wine, held the reading up at every hand-over. Each entry is
// handed over as it is read, so that one that is slow to come holds back
// none before it; a side is woken only while it waits.
struct Win32SearchAhead::Shared {
  // The next entry from the reader, handed over, unless the reading is to
  // stop; false once it is over. The reader goes here once it is done or
  // stopped, outside the lock.
  bool ReadOne() {
    Reader done_reader;
    {
      const HeldLock held(lock);
      while (!stop && pending.size() >= kMostAhead) {
        reader_waits = true;
        ::SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
        reader_waits = false;
      }
      if (stop) {
        done_reader = std::move(read);
        return false;
      }
      in_call = true;
    }
    FindData data;
    std::uint32_t error = ERROR_SUCCESS;
    bool found = false;
    bool failed = false;
    try {
      found = read(data, error);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    bool wake = false;
    {
      const HeldLock held(lock);
      in_call = false;
      if (found && !stop) {
        try {
          pending.push_back(std::move(data));
        } catch (const std::bad_alloc&) {
          failed = true;
        }
      }
      if (!found || failed) {
        ended = true;
        end_error = failed ? ERROR_NOT_ENOUGH_MEMORY : error;
      }
      const bool over = stop || ended;
      if (over) done_reader = std::move(read);
      wake = taker_waits || closer_waits;
      found = !over;
    }
    if (wake) ::WakeAllConditionVariable(&changed);
    return found;
  }

  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  // Under lock: the reader (until it is done), whether it is inside a call,
  // what it read and was not yet taken, the end and its error, the stop,
  // and who waits.
  Reader read;
  bool in_call = false;
  std::vector<FindData> pending;
  bool ended = false;
  std::uint32_t end_error = ERROR_NO_MORE_FILES;
  bool stop = false;
  bool reader_waits = false;
  bool taker_waits = false;
  bool closer_waits = false;
};

Win32SearchAhead::Win32SearchAhead(Reader read, std::chrono::milliseconds limit)
    : shared_(std::make_shared<Shared>()), limit_(limit) {
  shared_->read = std::move(read);
  try {
    RunOnWorker([shared = shared_] {
      while (shared->ReadOne()) {
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: the search ends as the system ends one that
    // cannot get the memory it needs.
    shared_->ended = true;
    shared_->end_error = ERROR_NOT_ENOUGH_MEMORY;
  }
}

Win32SearchAhead::~Win32SearchAhead() {
  Shared& shared = *shared_;
  Reader reader;
  {
    const HeldLock held(shared.lock);
    shared.stop = true;
    if (shared.reader_waits) ::WakeAllConditionVariable(&shared.changed);
    if (shared.in_call) {
      // Not joined: a worker stuck in the call is left behind with the search.
      shared.closer_waits = true;
      WaitWithin(
          shared.lock, shared.changed, [&shared] { return !shared.in_call; }, kCloseWait, false);
      shared.closer_waits = false;
    }
    if (!shared.in_call) reader = std::move(shared.read);
  }
}

bool Win32SearchAhead::Next(FindData& data, std::uint32_t& error) {
  if (served_ == taken_.size()) {
    taken_.clear();
    served_ = 0;
    if (gave_up_ != 0) {
      error = gave_up_;
      return false;
    }
    Shared& shared = *shared_;
    std::uint32_t end_error = ERROR_SUCCESS;
    bool wake = false;
    {
      const HeldLock held(shared.lock);
      shared.taker_waits = true;
      const WaitEnd end = WaitWithin(
          shared.lock, shared.changed,
          [&shared] { return shared.ended || !shared.pending.empty(); }, limit_);
      shared.taker_waits = false;
      if (end != WaitEnd::Ready) {
        gave_up_ = ErrorOf(end);
        error = gave_up_;
        return false;
      }
      taken_.swap(shared.pending);
      end_error = shared.end_error;
      wake = shared.reader_waits;
    }
    if (wake) ::WakeAllConditionVariable(&shared.changed);
    if (taken_.empty()) {
      error = end_error;
      return false;
    }
  }
  // A caller that does little with each entry (the tree looking for
  // folders) never waits while entries are at hand: the window gets its
  // turns here then.
  if (served_ % kTurnEvery == 0) KeepAlive();
  data = std::move(taken_[served_++]);
  error = ERROR_SUCCESS;
  return true;
}

}  // namespace dv
