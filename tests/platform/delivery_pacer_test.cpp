// The pacing of folder-change deliveries: a long round of re-reads is
// followed by a rest twice as long, so a folder changing without pause does
// not keep the window busy.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/system/FolderWatch.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

// A watcher whose every delivery makes one call that takes `cost` on the
// test's clock.
class TimedWatcher final : public FolderWatcher {
 public:
  explicit TimedWatcher(DeliveryPacer::Clock::time_point& now) : now_(now) {}
  std::unique_ptr<FolderWatch> Watch(const std::string&, WatchScope,
                                     std::function<void()>) override {
    return nullptr;
  }
  int Deliver() override {
    ++deliveries;
    now_ += cost;
    return 1;
  }
  std::chrono::milliseconds cost{0};
  int deliveries = 0;

 private:
  DeliveryPacer::Clock::time_point& now_;
};

struct PacerFixture {
  DeliveryPacer::Clock::time_point now{};
  TimedWatcher watcher{now};
  DeliveryPacer pacer{[this] { return now; }};
};

TEST(DeliveryPacerTest, QuickRoundsAreDeliveredEveryTime) {
  PacerFixture f;
  f.watcher.cost = 0ms;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.pacer.Deliver(f.watcher), 1);
    f.now += 300ms;
  }
  EXPECT_EQ(f.watcher.deliveries, 5);
}

TEST(DeliveryPacerTest, ALongRoundRestsTwiceItsLength) {
  PacerFixture f;
  f.watcher.cost = 400ms;
  // The front end asks every 300 ms after its loop is free.
  struct Ask {
    std::chrono::milliseconds after;
    int calls;
  };
  const std::vector<Ask> asks = {
      {0ms, 1},    // delivered; ends at 400 ms, rests until 1,200 ms
      {300ms, 0},  // 700 ms
      {300ms, 0},  // 1,000 ms
      {300ms, 1},  // 1,300 ms: delivered again
  };
  for (const Ask& ask : asks) {
    f.now += ask.after;
    EXPECT_EQ(f.pacer.Deliver(f.watcher), ask.calls) << "at " << f.now.time_since_epoch().count();
  }
  EXPECT_EQ(f.watcher.deliveries, 2);
}

}  // namespace
}  // namespace dv::test
