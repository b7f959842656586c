// The controls and the platform's global state are the window's thread's:
// a debug build catches a touch from any other thread.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/WindowThread.h"
#include "platform/controls/Dispatch.h"
#include "platform/controls/Forms.h"
#include "platform/controls/FrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/Waiting.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

std::mutex heard_lock;
std::vector<std::string> heard;

void Hear(const char* what) {
  const std::lock_guard lock(heard_lock);
  heard.emplace_back(what);
}

// Hears the breaches instead of stopping the program, for the test's lifetime.
class WindowThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(NDEBUG) && !defined(DV_CHECK_WINDOW_THREAD)
    GTEST_SKIP() << "a release build checks nothing";
#endif
    heard.clear();
    previous = SetWindowThreadBreach(&Hear);
  }
  void TearDown() override { SetWindowThreadBreach(previous); }

  static std::vector<std::string> Heard() {
    const std::lock_guard lock(heard_lock);
    return heard;
  }

  WindowThreadClaim claim_;

 private:
  WindowThreadBreach previous = nullptr;
};

// Touches that only read, so that the test itself races with nothing.
struct Touch {
  const char* what;
  std::function<void()> run;
};

const std::vector<Touch>& Touches() {
  static const std::vector<Touch> touches = {
      {"the front end", [] { (void)&Front(); }},
      {"the application", [] { (void)&Application(); }},
      {"the screen", [] { (void)&Screen(); }},
      {"long work", [] { (void)Busy(); }},
      {"the posted calls", [] { (void)PostedCallsHeld(); }},
      {"the locale's settings", [] { (void)ThousandSeparator(); }},
  };
  return touches;
}

TEST_F(WindowThreadTest, EveryTouchFromAnotherThreadIsCaught) {
  for (const Touch& touch : Touches()) {
    std::thread(touch.run).join();
    const std::vector<std::string> seen = Heard();
    ASSERT_FALSE(seen.empty()) << touch.what;
    EXPECT_EQ(seen.back(), touch.what);
  }
  EXPECT_EQ(Heard().size(), Touches().size());
}

TEST_F(WindowThreadTest, TouchesOnTheWindowsThreadPass) {
  for (const Touch& touch : Touches()) touch.run();
  TForm form(nullptr);
  TEdit edit(nullptr);
  edit.SetParent(&form);
  edit.SetText("typed");
  EXPECT_EQ(Heard(), std::vector<std::string>{});
}

TEST_F(WindowThreadTest, AControlMadeOnAnotherThreadIsCaught) {
  std::thread([] { TEdit edit(nullptr); }).join();
  // Its end tells its window too, which is caught as well.
  const std::vector<std::string> seen = Heard();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "a control");
}

TEST_F(WindowThreadTest, AThreadThatClaimsTheStateIsTheWindowsThreadUntilItsClaimEnds) {
  std::thread([] {
    const WindowThreadClaim claim;
    for (const Touch& touch : Touches()) touch.run();
  }).join();
  EXPECT_EQ(Heard(), std::vector<std::string>{});
  // The claim is over: this thread is the window's again, the other is not.
  for (const Touch& touch : Touches()) touch.run();
  EXPECT_EQ(Heard(), std::vector<std::string>{});
  std::thread([] { (void)&Front(); }).join();
  EXPECT_EQ(Heard(), std::vector<std::string>{"the front end"});
}

TEST_F(WindowThreadTest, WithoutAHookATouchFromAnotherThreadStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetWindowThreadBreach(nullptr);
  EXPECT_DEATH(std::thread([] { (void)&Front(); }).join(),
               "the front end touched off the window's thread");
}

}  // namespace
}  // namespace dv
