// ScopeExit: the call at the end of a scope, on every way out, and how an
// error of the call meets an error already under way.

#include "platform/base/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dv::test {
namespace {

TEST(ScopeExitTest, RunsOnceOnTheNormalWayOutAndWhileAnErrorUnwinds) {
  int calls = 0;
  {
    ScopeExit count([&calls] { ++calls; });
  }
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(
      {
        ScopeExit count([&calls] { ++calls; });
        throw std::runtime_error("under way");
      },
      std::runtime_error);
  EXPECT_EQ(calls, 2);
}

TEST(ScopeExitTest, ReleasedItDoesNothing) {
  int calls = 0;
  {
    ScopeExit count([&calls] { ++calls; });
    count.Release();
  }
  EXPECT_EQ(calls, 0);
}

TEST(ScopeExitTest, ItsOwnErrorLeavesTheScopeUnlessAnotherIsUnderWay) {
  EXPECT_THROW({ ScopeExit fail([] { throw std::logic_error("clean-up"); }); }, std::logic_error);
  try {
    ScopeExit fail([] { throw std::logic_error("clean-up"); });
    throw std::runtime_error("under way");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "under way");
  } catch (...) {
    ADD_FAILURE() << "the clean-up's error replaced the one under way";
  }
}

}  // namespace
}  // namespace dv::test
