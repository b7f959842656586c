#include "platform/base/WindowThread.h"

#if !defined(NDEBUG) || defined(DV_CHECK_WINDOW_THREAD)

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace dv {
namespace {

// 0: no thread has claimed the state or touched it yet. The owner is kept
// as the hash of its id, so that it fits an atomic of any platform.
std::atomic<unsigned long long> owner{0};
std::atomic<WindowThreadBreach> breach{nullptr};

unsigned long long ThisThread() {
  const unsigned long long id = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return id != 0 ? id : 1;
}

}  // namespace

void CheckWindowThread(const char* what) {
  const unsigned long long me = ThisThread();
  unsigned long long expected = 0;
  if (owner.compare_exchange_strong(expected, me) || expected == me) return;
  if (WindowThreadBreach hook = breach.load()) {
    hook(what);
    return;
  }
  std::fprintf(stderr, "%s touched off the window's thread\n", what);
  std::abort();
}

WindowThreadClaim::WindowThreadClaim() : previous_(owner.exchange(ThisThread())) {}

WindowThreadClaim::~WindowThreadClaim() { owner.store(previous_); }

WindowThreadBreach SetWindowThreadBreach(WindowThreadBreach hook) { return breach.exchange(hook); }

}  // namespace dv

#endif
