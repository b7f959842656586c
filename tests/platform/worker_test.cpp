// Worker: its jobs begin in the order posted on as many threads as it may
// have, the owner waits for them within a time limit, a stop drops the jobs
// not begun and is seen by those running, and a job stuck in a call is left
// behind, never joined, keeping what it holds until it returns.
#include "platform/system/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/busy_turns.h"
#include "platform/eventually.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::BusyTurns;

using test::Eventually;
using test::kPatience;

// A gate jobs wait at until the test opens it.
class Gate {
 public:
  void Open() { open_.set_value(); }
  void Wait() const { opened_.wait(); }
  bool WaitFor(std::chrono::milliseconds limit) const {
    return opened_.wait_for(limit) == std::future_status::ready;
  }

 private:
  std::promise<void> open_;
  std::shared_future<void> opened_ = open_.get_future().share();
};

TEST(WorkerTest, OneThreadRunsTheJobsInTheOrderPosted) {
  auto order = std::make_shared<std::vector<int>>();
  Worker worker(1);
  for (int i = 0; i < 50; ++i) worker.Post([order, i](const WorkerSide&) { order->push_back(i); });
  ASSERT_EQ(worker.Finish(kPatience), WaitEnd::Ready);
  ASSERT_EQ(order->size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ((*order)[i], i);
  EXPECT_EQ(worker.Threads(), 1u);
}

TEST(WorkerTest, JobsRunAtOnceOnUpToTheMostThreadsAndTheThreadsAreReused) {
  constexpr unsigned kMost = 4;
  Worker worker(kMost, kPatience);
  auto gate = std::make_shared<Gate>();
  auto inside = std::make_shared<std::atomic<unsigned>>(0);
  auto most_inside = std::make_shared<std::atomic<unsigned>>(0);
  for (unsigned i = 0; i < 3 * kMost; ++i) {
    worker.Post([gate, inside, most_inside](const WorkerSide&) {
      const unsigned now = ++*inside;
      unsigned seen = most_inside->load();
      while (seen < now && !most_inside->compare_exchange_weak(seen, now)) {
      }
      gate->Wait();
      --*inside;
    });
  }
  // The first kMost are all inside at once, and no more.
  ASSERT_TRUE(Eventually([&] { return inside->load() == kMost; }));
  EXPECT_EQ(worker.Threads(), kMost);
  gate->Open();
  ASSERT_EQ(worker.Finish(kPatience), WaitEnd::Ready);
  EXPECT_EQ(most_inside->load(), kMost);
  EXPECT_EQ(worker.Threads(), kMost);
  // Threads waiting for work take the next job without a new one.
  std::atomic<bool> again{false};
  worker.Post([&again](const WorkerSide&) { again = true; });
  ASSERT_EQ(worker.Finish(kPatience), WaitEnd::Ready);
  EXPECT_TRUE(again);
  EXPECT_EQ(worker.Threads(), kMost);
  EXPECT_TRUE(worker.Stop());
  EXPECT_EQ(worker.Threads(), 0u);
}

TEST(WorkerTest, AJobPostsMoreBesideItself) {
  auto order = std::make_shared<std::vector<int>>();
  Worker worker(1);
  worker.Post([order](const WorkerSide& side) {
    order->push_back(1);
    side.Post([order](const WorkerSide&) { order->push_back(2); });
  });
  ASSERT_EQ(worker.Finish(kPatience), WaitEnd::Ready);
  EXPECT_EQ(*order, (std::vector<int>{1, 2}));
}

TEST(WorkerTest, StopDropsTheJobsNotBegunAndTellsTheRunningOne) {
  auto gate = std::make_shared<Gate>();
  auto saw_stop = std::make_shared<std::atomic<bool>>(false);
  auto later_ran = std::make_shared<std::atomic<bool>>(false);
  auto dropped = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = dropped;
  Worker worker(1, kPatience);
  worker.Post([gate, saw_stop](const WorkerSide& side) {
    gate->Open();
    while (!side.StopRequested()) std::this_thread::sleep_for(1ms);
    *saw_stop = true;
  });
  worker.Post([later_ran, dropped = std::move(dropped)](const WorkerSide&) { *later_ran = true; });
  ASSERT_TRUE(gate->WaitFor(kPatience));
  EXPECT_TRUE(worker.Stop());  // the running job ends once it sees the stop
  EXPECT_TRUE(worker.Stopped());
  EXPECT_TRUE(saw_stop->load());
  EXPECT_FALSE(later_ran->load());
  EXPECT_TRUE(watch.expired());  // the dropped job's captures went with it
  // Work posted after the stop is not taken.
  worker.Post([later_ran](const WorkerSide&) { *later_ran = true; });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(later_ran->load());
  EXPECT_EQ(worker.Threads(), 0u);
}

TEST(WorkerTest, FinishGivesUpAtItsTimeLimitOrAtAPersonsStop) {
  auto gate = std::make_shared<Gate>();
  Worker worker(1, kPatience);
  worker.Post([gate](const WorkerSide&) { gate->Wait(); });
  EXPECT_EQ(worker.Finish(50ms), WaitEnd::TimedOut);
  {
    BusyTurns turns([](int) { RequestStop(); });
    const BusyScope busy;
    EXPECT_EQ(worker.Finish(kPatience), WaitEnd::Stopped);
    EXPECT_GT(turns.turns, 0);  // the window was kept alive meanwhile
  }
  gate->Open();
  EXPECT_EQ(worker.Finish(kPatience), WaitEnd::Ready);
}

TEST(WorkerTest, AStuckJobIsLeftBehindKeepingWhatItHoldsUntilItReturns) {
  auto gate = std::make_shared<Gate>();
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  auto returned = std::make_shared<std::atomic<bool>>(false);
  auto inside = std::make_shared<Gate>();
  {
    Worker worker(2, 30ms);
    worker.Post([gate, inside, held = std::move(held), returned](const WorkerSide&) {
      inside->Open();
      gate->Wait();  // a call the kernel holds
      *returned = true;
    });
    ASSERT_TRUE(inside->WaitFor(kPatience));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.Stop());  // not joined
    EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);
    EXPECT_EQ(worker.Threads(), 1u);
  }
  // The owner is gone; the job still holds what it captured.
  EXPECT_FALSE(watch.expired());
  gate->Open();
  EXPECT_TRUE(Eventually([&] { return watch.expired(); }));
  EXPECT_TRUE(returned->load());
}

TEST(WorkerTest, WaitingForJobsEndsOnlyWithThem) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  {
    Worker loads(1, Worker::kWaitForJobs);
    loads.Post([done](const WorkerSide&) {
      std::this_thread::sleep_for(50ms);
      *done = true;
    });
  }
  EXPECT_TRUE(done->load());
}

TEST(WorkerDeathTest, TheProcessEndsWithAWorkerStuckForever) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool left = false;
        {
          auto inside = std::make_shared<Gate>();
          Worker worker(1, 20ms);
          worker.Post([inside](const WorkerSide&) {
            inside->Open();
            for (;;) std::this_thread::sleep_for(1h);
          });
          left = inside->WaitFor(kPatience) && !worker.Stop();
        }
        std::exit(left ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace dv
