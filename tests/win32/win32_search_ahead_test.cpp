// A search read ahead on a thread of its own gives what the search gives, in
// its order, then its error; it stops when it goes, wherever it has got to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/busy_turns.h"
#include "platform/system/Waiting.h"
#include "platform/win32/Win32DosTime.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32SearchAhead.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::TempFolder;

// Entry n of a made-up search; the search ends after count entries with error.
FindData Made(int n) {
  FindData data;
  data.Attributes = static_cast<std::uint32_t>(n % 64);
  data.Size = static_cast<std::uint64_t>(n) << 20;
  data.Time = static_cast<std::uint32_t>(n) * 7u;
  data.Name = "entry number " + std::to_string(n) + (n % 3 == 0 ? " with a longer name" : "");
  return data;
}

Win32SearchAhead::Reader MadeSearch(int count, std::uint32_t error, int* read = nullptr) {
  return [count, error, read, next = 0](FindData& data, std::uint32_t& failure) mutable {
    if (next == count) {
      failure = error;
      return false;
    }
    data = Made(next++);
    if (read != nullptr) *read = next;
    failure = ERROR_SUCCESS;
    return true;
  };
}

TEST(Win32SearchAhead, GivesEveryEntryInTurnThenTheErrorThatEndedTheSearch) {
  // Empty, shorter than one hand-over, and far more than may wait ahead.
  for (const int count : {0, 5, 20000}) {
    for (const std::uint32_t end : {std::uint32_t{ERROR_NO_MORE_FILES}, std::uint32_t{59}}) {
      Win32SearchAhead ahead(MadeSearch(count, end));
      FindData data;
      std::uint32_t error = 0;
      for (int n = 0; n < count; ++n) {
        ASSERT_TRUE(ahead.Next(data, error)) << n;
        EXPECT_EQ(error, ERROR_SUCCESS);
        const FindData made = Made(n);
        ASSERT_EQ(data.Name, made.Name);
        ASSERT_EQ(data.Attributes, made.Attributes);
        ASSERT_EQ(data.Size, made.Size);
        ASSERT_EQ(data.Time, made.Time);
      }
      for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(ahead.Next(data, error)) << count;
        EXPECT_EQ(error, end) << count;
      }
    }
  }
}

TEST(Win32SearchAhead, StopsWhenItGoesAndReadsOnlyABoundedWayAhead) {
  for (const int taken : {0, 1, 3000}) {
    int read = 0;
    {
      Win32SearchAhead ahead(MadeSearch(1000000, ERROR_NO_MORE_FILES, &read));
      FindData data;
      std::uint32_t error = 0;
      for (int n = 0; n < taken; ++n) ASSERT_TRUE(ahead.Next(data, error));
      ::Sleep(50);
    }
    // Gone without reading the whole search, never far ahead of the taker.
    EXPECT_LT(read, taken + 10000) << taken;
  }
}

// A stuck system call: it waits until the test lets it go, telling whether
// it is inside the call.
struct Stuck {
  Stuck() : release(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Stuck() {
    Release();
    ::CloseHandle(release);
  }
  void Wait() {
    ++inside;
    ::WaitForSingleObject(release, INFINITE);
    --inside;
  }
  void Release() const { ::SetEvent(release); }
  // Until the calls let go have returned, a few seconds at most.
  bool AllBack() const {
    for (int i = 0; i < 500 && inside > 0; ++i) ::Sleep(10);
    return inside == 0;
  }
  HANDLE release;
  std::atomic<int> inside{0};
};

// An entry that does not come within the limit ends the search with the
// timeout, for good; the search goes at once, leaving its reader stuck in
// the call, which ends alone once the call returns.
TEST(Win32SearchAhead, AnEntryWithoutAnAnswerEndsTheSearchAndItsReaderIsLeftBehind) {
  Stuck stuck;
  const auto owned = std::make_shared<int>(0);  // what the reader owns
  auto ahead = std::make_unique<Win32SearchAhead>(
      [&stuck, owned, next = 0](FindData& data, std::uint32_t& error) mutable {
        if (next == 3) stuck.Wait();
        data = Made(next++);
        error = ERROR_SUCCESS;
        return true;
      },
      std::chrono::milliseconds(200));
  FindData data;
  std::uint32_t error = 0;
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(ahead->Next(data, error)) << n;
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(ahead->Next(data, error));
  EXPECT_EQ(error, ERROR_SEM_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_FALSE(ahead->Next(data, error));
  EXPECT_EQ(error, ERROR_SEM_TIMEOUT);

  ahead.reset();  // not joined: the reader is still inside its call
  EXPECT_EQ(stuck.inside, 1);
  EXPECT_GT(owned.use_count(), 1);
  stuck.Release();
  ASSERT_TRUE(stuck.AllBack());
  for (int i = 0; i < 500 && owned.use_count() > 1; ++i) ::Sleep(10);
  EXPECT_EQ(owned.use_count(), 1);  // the reader went with its thread's job
}

// Inside long work a person's stop ends the wait at once.
TEST(Win32SearchAhead, AStopAskedForEndsTheWait) {
  Stuck stuck;
  Win32SearchAhead ahead(
      [&stuck](FindData&, std::uint32_t&) {
        stuck.Wait();
        return false;
      },
      std::chrono::seconds(60));
  const BusyScope busy;
  RequestStop();
  FindData data;
  std::uint32_t error = 0;
  EXPECT_FALSE(ahead.Next(data, error));
  EXPECT_EQ(error, ERROR_OPERATION_ABORTED);
}

// A long listing, read ahead past its first entries, is the system's own
// search entry for entry; one left early closes its search.
// A caller that takes entries as fast as they come (the tree looking for
// folders in a big one) never waits for one: the window still gets its turns
// during the long work.
TEST(Win32SearchAhead, ACallerThatNeverWaitsStillGivesTheWindowItsTurns) {
  using Clock = std::chrono::steady_clock;
  test::BusyTurns turns;
  const BusyScope busy;
  Win32SearchAhead ahead(MadeSearch(-1, ERROR_NO_MORE_FILES));  // never ends
  FindData data;
  std::uint32_t error = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < kTurnDelay + 10 * kBusyTurn) {
    ASSERT_TRUE(ahead.Next(data, error));
    // A little work on each entry, so that the reading stays ahead.
    for (const auto until = Clock::now() + std::chrono::microseconds(20); Clock::now() < until;) {
    }
  }
  EXPECT_GE(turns.turns, 2);
}

TEST(Win32SearchAhead, ALongListingIsTheSystemsOwnSearch) {
  TempFolder t;
  for (int n = 0; n < 700; ++n) {
    const std::string name = "f" + std::to_string(n * 7919 % 1000) + (n % 2 ? ".txt" : ".dat");
    if (n % 50 == 0)
      t.Dir(name);
    else
      t.File(name, static_cast<std::uint64_t>(n));
  }
  t.Attributes("f919.txt", FILE_ATTRIBUTE_HIDDEN);
  std::vector<FindData> own;
  WIN32_FIND_DATAA found{};
  const HANDLE raw = ::FindFirstFileA(t.Path("*.*").c_str(), &found);
  ASSERT_NE(raw, INVALID_HANDLE_VALUE);
  do {
    FindData data;
    data.Name = found.cFileName;
    data.Attributes = found.dwFileAttributes;
    data.Size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    data.Time =
        DosTimeFromFileTime(static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                            found.ftLastWriteTime.dwLowDateTime);
    own.push_back(data);
  } while (::FindNextFileA(raw, &found));
  ::FindClose(raw);
  ASSERT_EQ(own.size(), 702u);

  Win32FileSystem fs;
  FindData data;
  std::uint32_t error = 0;
  std::vector<FindData> listed;
  const auto search = fs.FindFirstFile(t.Path("*.*"), data, error);
  ASSERT_NE(search, nullptr);
  do listed.push_back(data);
  while (search->Next(data, error));
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  ASSERT_EQ(listed.size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    ASSERT_EQ(listed[i].Name, own[i].Name) << i;
    EXPECT_EQ(listed[i].Attributes, own[i].Attributes) << own[i].Name;
    EXPECT_EQ(listed[i].Size, own[i].Size) << own[i].Name;
    EXPECT_EQ(listed[i].Time, own[i].Time) << own[i].Name;
  }

  DWORD before = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &before);
  for (const int taken : {300, 600}) {
    const auto left = fs.FindFirstFile(t.Path("*"), data, error);
    ASSERT_NE(left, nullptr);
    for (int n = 0; n < taken; ++n) ASSERT_TRUE(left->Next(data, error));
  }
  DWORD after = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &after);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace dv
