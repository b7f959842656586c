// Slow and dead volumes: the waits of long work (turns for the front end, a
// person's stop, time limits) over the in-memory volumes' latency and their
// queries that never answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/busy_turns.h"
#include "platform/controls/Forms.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/system/Background.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::BusyTurns;

class SlowVolumeTest : public testing::Test {
 protected:
  SlowVolumeTest() {
    fs.AddDrive('C', DRIVE_FIXED);
    for (int i = 0; i < 40; ++i) fs.AddFile("C:\\SLOW\\F" + std::to_string(i) + ".TXT");
    fs.SetTimeLimit(60ms);
  }

  // The names a search of pattern delivers, and the error it ended with.
  std::vector<std::string> Names(const std::string& pattern, std::uint32_t& error) {
    std::vector<std::string> names;
    FindData entry;
    const auto search = fs.FindFirstFile(pattern, entry, error);
    if (search == nullptr) return names;
    do names.push_back(entry.Name);
    while (search->Next(entry, error));
    return names;
  }

  MemoryFileSystem fs;
};

TEST_F(SlowVolumeTest, LongWorkGivesTheFrontEndTurnsOnlyOnceItHasRunAWhile) {
  fs.SetLatency(10ms);  // 42 queries: past the moment
  BusyTurns turns;
  std::uint32_t error = 0;
  {
    const BusyScope busy;
    EXPECT_EQ(Names("C:\\SLOW\\*.*", error).size(), 42u);  // with "." and ".."
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(BusyLong());
  }
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  EXPECT_GT(turns.turns, 0);
  EXPECT_EQ(turns.ended, 1);
  EXPECT_FALSE(Busy());

  // The same queries outside long work: slow, but no turn is given.
  const int before = turns.turns;
  EXPECT_EQ(Names("C:\\SLOW\\*.*", error).size(), 42u);
  EXPECT_EQ(turns.turns, before);
}

// The turns start before the work counts as long (and tells how far it has
// got), and come no more often than one per kBusyTurn.
TEST_F(SlowVolumeTest, TurnsStartBeforeTheWorkCountsAsLongAndArePaced) {
  BusyTurns turns;
  const BusyScope busy;
  KeepAlive();
  EXPECT_EQ(turns.turns, 0);  // just begun
  while (BusyFor() < kTurnDelay) std::this_thread::sleep_for(1ms);
  KeepAlive();
  EXPECT_EQ(turns.turns, 1);
  EXPECT_FALSE(BusyLong());  // well before the work counts as long
  KeepAlive();
  EXPECT_EQ(turns.turns, 1);  // the last turn was just now
  std::this_thread::sleep_for(kBusyTurn + 10ms);
  KeepAlive();
  EXPECT_EQ(turns.turns, 2);
  static_assert(kTurnDelay + kBusyTurn < kBusyDelay);
}

TEST_F(SlowVolumeTest, AQueryThatNeverAnswersGivesUpAtTheTimeLimit) {
  struct Case {
    std::size_t answered;   // entries delivered before the silence
    std::size_t delivered;  // what the search gets
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{42, 42}}) {
    fs.NeverAnswer("C:\\SLOW", c.answered);
    std::uint32_t error = 0;
    const auto names = Names("C:\\SLOW\\*.*", error);
    EXPECT_EQ(names.size(), c.delivered) << c.answered;
    EXPECT_EQ(error, ERROR_SEM_TIMEOUT) << c.answered;
  }
  EXPECT_EQ(fs.OpenSearches(), 0u);
  // Other folders still answer.
  std::uint32_t error = 0;
  EXPECT_EQ(Names("C:\\*.*", error), (std::vector<std::string>{"SLOW"}));
}

TEST_F(SlowVolumeTest, AStopEndsTheWaitOfLongWorkOnly) {
  fs.NeverAnswer("C:\\SLOW", 3);
  fs.SetTimeLimit(10s);  // the stop, not the limit, ends it
  BusyTurns turns([](int) { RequestStop(); });
  std::uint32_t error = 0;
  {
    const BusyScope busy;
    EXPECT_EQ(Names("C:\\SLOW\\*.*", error).size(), 3u);
    EXPECT_EQ(error, ERROR_OPERATION_ABORTED);
    EXPECT_TRUE(StopRequested());
    // A scope inside belongs to the outer work and keeps its stop.
    { const BusyScope inner; }
    EXPECT_TRUE(StopRequested());
  }
  EXPECT_FALSE(StopRequested());
  RequestStop();  // no long work under way: nothing to stop
  EXPECT_FALSE(StopRequested());
}

// The end of the program ends every wait at once, also one that no stop
// ends and one outside long work, until the waits are resumed.
TEST_F(SlowVolumeTest, EndingAllWaitsEndsEveryWaitAtOnceUntilResumed) {
  fs.NeverAnswer("C:\\SLOW");
  fs.SetTimeLimit(30s);
  std::mutex mutex;
  std::condition_variable never;
  const auto wait = [&](bool stoppable) {
    std::unique_lock lock(mutex);
    const auto start = BusyClock::now();
    const WaitEnd end = WaitFor(
        lock, never, [] { return false; }, 30s, stoppable);
    EXPECT_LT(BusyClock::now() - start, 10s) << "waited for the limit";
    return end;
  };
  int ended_in_turn = 0;
  BusyTurns turns([&](int) {
    if (ended_in_turn++ == 0) EndAllWaits();
  });
  {
    const BusyScope busy;
    EXPECT_EQ(wait(false), WaitEnd::Stopped);  // ended from a turn
    EXPECT_TRUE(StopRequested());
  }
  EXPECT_TRUE(WaitsEnded());  // the end of long work does not take it back
  EXPECT_EQ(wait(true), WaitEnd::Stopped);
  EXPECT_EQ(wait(false), WaitEnd::Stopped);
  std::uint32_t error = 0;
  EXPECT_TRUE(Names("C:\\SLOW\\*.*", error).empty());
  EXPECT_EQ(error, ERROR_OPERATION_ABORTED);

  ResumeWaits();
  EXPECT_FALSE(WaitsEnded());
  EXPECT_FALSE(StopRequested());
  fs.SetTimeLimit(20ms);
  EXPECT_TRUE(Names("C:\\SLOW\\*.*", error).empty());
  EXPECT_EQ(error, ERROR_SEM_TIMEOUT);
}

// The application ending ends the waits; a new run of the program takes
// them back, as does the end of its forms.
TEST_F(SlowVolumeTest, TheApplicationEndingEndsTheWaits) {
  TApplication& app = Application();
  app.Terminate();
  EXPECT_TRUE(WaitsEnded());
  app.DestroyForms();
  EXPECT_FALSE(WaitsEnded());
  app.Terminate();
  app.Initialize();
  EXPECT_FALSE(WaitsEnded());
  EXPECT_FALSE(app.Terminated());
}

TEST_F(SlowVolumeTest, AskWithinLeavesAQueryBehindThatDoesNotAnswer) {
  int answer = 0;
  EXPECT_EQ(AskWithin<int>([] { return 7; }, answer, 1s), WaitEnd::Ready);
  EXPECT_EQ(answer, 7);
  auto release = std::make_shared<std::atomic<bool>>(false);
  answer = 0;
  EXPECT_EQ(AskWithin<int>(
                [release] {
                  while (!*release) std::this_thread::sleep_for(1ms);
                  return 8;
                },
                answer, 30ms),
            WaitEnd::TimedOut);
  EXPECT_EQ(answer, 0);
  *release = true;  // the thread left behind ends by itself
  EXPECT_EQ(ErrorOf(WaitEnd::TimedOut), ERROR_SEM_TIMEOUT);
  EXPECT_EQ(ErrorOf(WaitEnd::Stopped), ERROR_OPERATION_ABORTED);
}

}  // namespace
}  // namespace dv
