// HostReadAhead on a mount whose every query takes long: the consumer gives
// up at its time limit, or at a person's stop, and its close leaves the
// threads the mount holds behind instead of waiting for them.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fuse/slow_mount.h"
#include "platform/busy_turns.h"
#include "platform/host/HostReadAhead.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::SlowMount;
using test::SlowMountOptions;

struct GiveUpCase {
  const char* name;
  bool stop;  // a person asks the work to stop
  std::chrono::milliseconds limit;
  std::uint32_t error;
};

class HostReadAheadOnASlowMount : public testing::TestWithParam<GiveUpCase> {};

TEST_P(HostReadAheadOnASlowMount, GivesUpAndLeavesItsThreadsBehind) {
  const GiveUpCase& c = GetParam();
  // Each query waits 4 s: far past the limit, yet over before the test ends.
  SlowMount mount(SlowMountOptions{.files = 4, .delay_microseconds = 4'000'000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  UniqueFd dir(open(mount.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(dir);
  test::BusyTurns turns([&](int) {
    if (c.stop) RequestStop();
  });
  const auto started = std::chrono::steady_clock::now();
  {
    const BusyScope busy;
    HostReadAhead ahead(std::move(dir), "", false, c.limit);
    std::uint32_t error = 0;
    EXPECT_EQ(ahead.Next(error), nullptr) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_GT(turns.turns, 0) << "the window was kept alive";
  }
  // Neither the wait nor the close waited for the mount's answers.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostReadAheadOnASlowMount,
                         testing::Values(GiveUpCase{"time limit", false, 400ms, ERROR_SEM_TIMEOUT},
                                         GiveUpCase{"a person's stop", true, 20'000ms,
                                                    ERROR_OPERATION_ABORTED}));

}  // namespace
}  // namespace dv
