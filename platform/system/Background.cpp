#include "platform/system/Background.h"

#include <thread>
#include <utility>

namespace dv {

void RunElsewhere(std::function<void()> work) {
  std::thread([work = std::move(work)]() mutable {
    try {
      work();
    } catch (...) {
      // Nobody waits here to hear it: the work reports through what it owns.
    }
  }).detach();
}

}  // namespace dv
