#pragma once
// Waiting in a test for what another thread does, without a timing to hold to.

#include <chrono>
#include <thread>

namespace dv::test {

// Generous: the machine running the tests may be loaded.
inline constexpr std::chrono::seconds kPatience{20};

// Waits until done() holds, at most kPatience; whether it came to hold.
template <class Done>
bool Eventually(Done done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace dv::test
