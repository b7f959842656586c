// Folder watches on the system's change notifications: each scope reports
// its changes, a burst is one call, an ended watch is quiet, a folder that
// cannot be watched gets none; and the list following a rename through them.
#include <gtest/gtest.h>

#include <string>

#include "filelist/FileListView.h"
#include "mapped_drive.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/services/Services.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FolderWatcher.h"
#include "platform/win32/Win32Shell.h"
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

// A link to a folder counts as a sub-folder for the folders' scope, coming
// and going (Wine reports one made on the host as a file name); a file does not.
TEST(Win32FolderWatch, ALinkToAFolderCountsAsASubFolder) {
  TempFolder temp;
  temp.Dir("w");
  temp.Dir("target");
  Win32FolderWatcher watcher;
  int folders = 0;
  auto subs = watcher.Watch(temp.Path("w"), WatchScope::Folders, [&folders] { ++folders; });
  ASSERT_NE(subs, nullptr);
  if (!test::MakeFolderLink(temp.Path("w\\linked"), temp.Path("target")))
    GTEST_SKIP() << "no link can be made here";
  EXPECT_EQ(DeliverSoon(watcher), 1);
  temp.File("w\\plain.txt");
  ::Sleep(100);
  EXPECT_EQ(watcher.Deliver(), 0);
  test::RemoveFolderLink(temp.Path("w\\linked"));
  EXPECT_EQ(DeliverSoon(watcher), 1);
  EXPECT_EQ(folders, 2);
}

// A file another program renames keeps the list's focus and selection.
TEST(Win32FolderWatch, TheListsFocusedFileFollowsARename) {
  TempFolder temp;
  temp.Dir("w");
  temp.File("w\\draft.txt");
  temp.File("w\\other.txt");
  Win32FileSystem fs;
  Win32Shell shell;
  HeadlessFrontEnd front;
  Win32FolderWatcher watcher;
  const ScopedServices services{&fs, &shell, nullptr, &front, &watcher};
  TFileListView list(nullptr);
  list.SetFileType(TFileType{ftDirectory, ftNormal});
  list.SetWatchChanges(true);
  list.ChangeDirectory(temp.Path("w"));
  const auto row = [&list](const std::string& caption) -> TListItem* {
    for (int i = 0; i < list.Items().Count(); ++i)
      if (CompareText(list.Items()[i]->Caption(), caption) == 0) return list.Items()[i];
    return nullptr;
  };
  ASSERT_NE(row("draft.txt"), nullptr);
  row("draft.txt")->SetSelected(true);
  list.SetItemFocused(row("draft.txt"));
  ASSERT_TRUE(::MoveFileA(temp.Path("w\\draft.txt").c_str(), temp.Path("w\\final.txt").c_str()));
  EXPECT_EQ(DeliverSoon(watcher), 1);
  ASSERT_NE(row("final.txt"), nullptr);
  EXPECT_EQ(CompareText(list.SelectedName(), "final.txt"), 0);
  EXPECT_EQ(list.ItemFocused(), row("final.txt"));
}

}  // namespace
}  // namespace dv::test
