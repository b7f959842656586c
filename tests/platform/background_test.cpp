// RunElsewhere and AskWithin: work leaves the window's thread, its answer is
// waited for with the front end's turns and within the time limit, and a
// query that never answers is left behind without holding anything up, not
// even the end of the process.
#include "platform/system/Background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/busy_turns.h"
#include "platform/eventually.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::BusyTurns;

using test::Eventually;
using test::kPatience;

TEST(BackgroundTest, RunElsewhereRunsOnAnotherThreadAndSwallowsWhatEscapes) {
  std::promise<std::thread::id> ran;
  auto where = ran.get_future();
  RunElsewhere([&ran] { ran.set_value(std::this_thread::get_id()); });
  ASSERT_EQ(where.wait_for(kPatience), std::future_status::ready);
  EXPECT_NE(where.get(), std::this_thread::get_id());

  // An escaping exception ends neither the thread's process nor later work.
  std::atomic<bool> after{false};
  RunElsewhere([] { throw std::runtime_error("nobody listens"); });
  RunElsewhere([&after] { after = true; });
  EXPECT_TRUE(Eventually([&] { return after.load(); }));
}

TEST(BackgroundTest, AskWithinGivesTheAnswerAndReleasesWhatTheQueryHeld) {
  auto held = std::make_shared<int>(5);
  const std::weak_ptr<int> watch = held;
  int answer = 0;
  EXPECT_EQ(AskWithin<int>([held = std::move(held)] { return *held + 2; }, answer, kPatience),
            WaitEnd::Ready);
  EXPECT_EQ(answer, 7);
  // Dropped before the answer was handed over.
  EXPECT_TRUE(watch.expired());
}

// How a wait on a query that never answers by itself ends.
struct EndCase {
  const char* name;
  bool stoppable;
  bool stop;     // a person asks the long work to stop
  bool end_all;  // the program is ending
  WaitEnd end;
};

class AskWithinEnds : public testing::TestWithParam<EndCase> {};

TEST_P(AskWithinEnds, AndLeavesTheQueryBehind) {
  const EndCase& c = GetParam();
  auto release = std::make_shared<std::promise<void>>();
  auto released = std::make_shared<std::shared_future<void>>(release->get_future().share());
  auto finished = std::make_shared<std::atomic<bool>>(false);
  BusyTurns turns([&](int) {
    if (c.stop) RequestStop();
    if (c.end_all) EndAllWaits();
  });
  WaitEnd end{};
  int answer = 0;
  const auto started = std::chrono::steady_clock::now();
  {
    const BusyScope busy;
    end = AskWithin<int>(
        [released, finished] {
          released->wait();
          *finished = true;
          return 1;
        },
        answer, c.stop || c.end_all ? kPatience : 150ms, c.stoppable);
  }
  ResumeWaits();
  EXPECT_EQ(end, c.end) << c.name;
  EXPECT_EQ(answer, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);
  // The query goes on alone and ends when its call returns.
  EXPECT_FALSE(finished->load());
  release->set_value();
  EXPECT_TRUE(Eventually([&] { return finished->load(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskWithinEnds,
    testing::Values(EndCase{"time limit", true, false, false, WaitEnd::TimedOut},
                    EndCase{"time limit, not stoppable", false, false, false, WaitEnd::TimedOut},
                    EndCase{"a person's stop", true, true, false, WaitEnd::Stopped},
                    EndCase{"the end of the program", false, false, true, WaitEnd::Stopped}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::to_string(info.index); });

TEST(BackgroundDeathTest, TheProcessEndsWithAQueryStuckForever) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int answer = 0;
        const WaitEnd end = AskWithin<int>(
            [] {
              for (;;) std::this_thread::sleep_for(1h);
              return 0;
            },
            answer, 50ms);
        std::exit(end == WaitEnd::TimedOut ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace dv
