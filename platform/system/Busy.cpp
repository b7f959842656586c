#include "platform/system/Busy.h"

#include <atomic>
#include <utility>

#include "platform/base/WindowThread.h"

namespace dv {
namespace {

// Long work and the turns run on the user's thread only.
int busy_depth = 0;
BusyClock::time_point busy_since;
BusyClock::time_point last_turn;
bool stop_requested = false;
bool in_turn = false;
BusyHooks hooks;
// Set from the user's thread, read by any waiter.
std::atomic<bool> waits_ended{false};

}  // namespace

BusyScope::BusyScope() {
  CheckWindowThread("long work");
  if (busy_depth++ == 0) {
    busy_since = BusyClock::now();
    last_turn = busy_since;
    stop_requested = false;
  }
}

BusyScope::~BusyScope() {
  CheckWindowThread("long work");
  if (--busy_depth > 0) return;
  stop_requested = false;
  if (hooks.ended) {
    try {
      hooks.ended();
    } catch (...) {
      // Only schedules the held actions; nothing to undo here.
    }
  }
}

bool Busy() {
  CheckWindowThread("long work");
  return busy_depth > 0;
}

BusyClock::duration BusyFor() {
  return Busy() ? BusyClock::now() - busy_since : BusyClock::duration::zero();
}

bool BusyLong() { return BusyFor() >= kBusyDelay; }

BusyHooks SetBusyHooks(BusyHooks value) {
  CheckWindowThread("long work");
  return std::exchange(hooks, std::move(value));
}

void KeepAlive() {
  if (!Busy() || in_turn || !hooks.turn) return;
  const auto now = BusyClock::now();
  if (now - busy_since < kTurnDelay || now - last_turn < kBusyTurn) return;
  in_turn = true;
  try {
    hooks.turn();
  } catch (...) {
    // A turn only paints; a failure there must not end the work.
  }
  in_turn = false;
  last_turn = BusyClock::now();
}

void RequestStop() {
  CheckWindowThread("long work");
  if (Busy()) stop_requested = true;
}

bool StopRequested() { return stop_requested || WaitsEnded(); }

void EndAllWaits() { waits_ended.store(true, std::memory_order_release); }

void ResumeWaits() { waits_ended.store(false, std::memory_order_release); }

bool WaitsEnded() { return waits_ended.load(std::memory_order_acquire); }

}  // namespace dv
