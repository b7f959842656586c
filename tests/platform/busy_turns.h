#pragma once
// A stand-in for the front end's part in long work: counts its turns and
// runs a test's action in each.

#include <functional>

#include "platform/system/Waiting.h"

namespace dv::test {

class BusyTurns {
 public:
  explicit BusyTurns(std::function<void(int turn)> action = {}) : action_(std::move(action)) {
    saved_ = SetBusyHooks({[this] {
                             ++turns;
                             if (action_) action_(turns);
                           },
                           [this] { ++ended; }});
  }
  ~BusyTurns() { SetBusyHooks(std::move(saved_)); }
  BusyTurns(const BusyTurns&) = delete;
  BusyTurns& operator=(const BusyTurns&) = delete;

  int turns = 0;
  int ended = 0;

 private:
  std::function<void(int)> action_;
  BusyHooks saved_;
};

}  // namespace dv::test
