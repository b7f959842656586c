// A search read ahead on a thread of its own gives what the search gives, in
// its order, then its error; it stops when it goes, wherever it has got to.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// A long listing, read ahead past its first entries, is the system's own
// search entry for entry; one left early closes its search.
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
