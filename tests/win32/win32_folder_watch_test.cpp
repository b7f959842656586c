// Folder watches on the system's change notifications: each scope reports
// its changes, a burst is one call, an ended watch is quiet, a folder that
// cannot be watched gets none.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32FolderWatcher.h"
#include "temp_folder.h"

namespace dv::test {
namespace {

// Delivers until a call is made or a second has passed (the system signals
// the change a little after it happened).
int DeliverSoon(Win32FolderWatcher& watcher) {
  for (int i = 0; i < 100; ++i) {
    if (const int calls = watcher.Deliver(); calls > 0) return calls;
    ::Sleep(10);
  }
  return 0;
}

TEST(Win32FolderWatch, EachScopeReportsItsChanges) {
  TempFolder temp;
  temp.Dir("w");
  Win32FolderWatcher watcher;
  int entries = 0, folders = 0;
  auto all = watcher.Watch(temp.Path("w"), WatchScope::Entries, [&entries] { ++entries; });
  auto subs = watcher.Watch(temp.Path("w"), WatchScope::Folders, [&folders] { ++folders; });
  ASSERT_NE(all, nullptr);
  ASSERT_NE(subs, nullptr);
  EXPECT_EQ(watcher.Deliver(), 0);
  for (int i = 0; i < 20; ++i) temp.File("w\\f" + std::to_string(i));
  EXPECT_EQ(DeliverSoon(watcher), 1);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(folders, 0);
  temp.Dir("w\\sub");
  DeliverSoon(watcher);
  ::Sleep(50);
  watcher.Deliver();
  EXPECT_GE(entries, 2);
  EXPECT_EQ(folders, 1);

  all.reset();
  const int before = entries;
  temp.File("w\\late");
  ::Sleep(100);
  watcher.Deliver();
  EXPECT_EQ(entries, before);
  EXPECT_EQ(watcher.Watch(temp.Path("missing"), WatchScope::Entries, [] {}), nullptr);
}

}  // namespace
}  // namespace dv::test
