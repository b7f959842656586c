// Folder watches on the host: what each scope reports, a burst folded into
// one call, a folder that goes, watches ended and shared, a folder that
// cannot be watched; and the list and tree following the disk through them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::TempTree;

class HostFolderWatch : public testing::Test {
 protected:
  HostFolderWatch() { previous = InstallFolderWatcher(&watcher); }
  ~HostFolderWatch() override { InstallFolderWatcher(previous); }

  std::string Win(const std::string& rel) const {
    return fs.ToWindowsPath(tree_.Root()) + (rel.empty() ? "" : "\\" + rel);
  }
  // A watch that counts its calls.
  std::unique_ptr<FolderWatch> Counted(const std::string& rel, WatchScope scope, int& calls) {
    return watcher.Watch(Win(rel), scope, [&calls] { ++calls; });
  }

  TempTree tree_;
  HostFileSystem fs;
  HostShell shell{fs};
  HeadlessFrontEnd front;
  const ScopedServices services{&fs, &shell, nullptr, &front};
  HostFolderWatcher watcher{fs};

 private:
  FolderWatcher* previous = nullptr;
};

TEST_F(HostFolderWatch, EachScopeReportsItsChangesOnceABurst) {
  tree_.Dir("w");
  int entries = 0, folders = 0;
  auto all = Counted("w", WatchScope::Entries, entries);
  auto subs = Counted("w", WatchScope::Folders, folders);
  ASSERT_NE(all, nullptr);
  ASSERT_NE(subs, nullptr);
  EXPECT_EQ(watcher.Deliver(), 0);
  for (int i = 0; i < 100; ++i) tree_.File("w/f" + std::to_string(i));
  EXPECT_EQ(watcher.Deliver(), 1);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(folders, 0);  // files do not concern it
  tree_.Dir("w/sub");
  watcher.Deliver();
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(watcher.Deliver(), 0);

  // One watch ended leaves the other of the same folder.
  subs.reset();
  std::filesystem::remove(tree_.Path("w/sub"));
  watcher.Deliver();
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(folders, 1);
}

TEST_F(HostFolderWatch, AFolderThatGoesIsReportedAndItsWatchEndsQuietly) {
  tree_.Dir("gone");
  int folders = 0;
  auto watch = Counted("gone", WatchScope::Folders, folders);
  ASSERT_NE(watch, nullptr);
  std::filesystem::remove(tree_.Path("gone"));
  watcher.Deliver();
  EXPECT_EQ(folders, 1);
  watch.reset();
  EXPECT_EQ(watcher.Deliver(), 0);
  EXPECT_EQ(Counted("missing", WatchScope::Entries, folders), nullptr);
}

TEST_F(HostFolderWatch, TheListAndTheTreeFollowTheDisk) {
  tree_.Dir("data");
  tree_.File("data/a.txt");
  ChDir(Win("data"));
  TDirTree tree(nullptr);
  TFileListView list(nullptr);
  list.SetFileType(TFileType{ftDirectory, ftNormal});
  list.SetDirectoryTree(&tree);
  tree.SetWatchChanges(true);
  list.SetWatchChanges(true);
  tree.Loaded();
  tree.LocatePath(Win("data"), true);
  ASSERT_EQ(list.CurrentDir(), Win("data"));
  const auto rows = [&list] {
    std::vector<std::string> out;
    for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items()[i]->Caption());
    return out;
  };
  ASSERT_EQ(rows(), (std::vector<std::string>{" .", " ..", "a.txt"}));

  tree_.File("data/b.txt");
  tree_.Dir("data/new");
  watcher.Deliver();
  EXPECT_EQ(rows(), (std::vector<std::string>{" .", " ..", " new", "a.txt", "b.txt"}));
  // The selected folder had no sub-folder: it gains its expand mark.
  TTreeNode* data = tree.Selected();
  EXPECT_TRUE(data->HasChildren());
  data->Expand();
  ASSERT_EQ(data->Count(), 1);
  EXPECT_EQ(DirPathOf(data->Item(0)), Win("data\\new\\"));
  // Once expanded it is watched as such: the folder's removal takes the node.
  std::filesystem::remove(tree_.Path("data/new"));
  watcher.Deliver();
  EXPECT_EQ(data->Count(), 0);
  EXPECT_FALSE(data->HasChildren());
}

// A file renamed by another program keeps the focus and selection it had.
TEST_F(HostFolderWatch, TheFocusedFileFollowsARename) {
  tree_.Dir("data");
  tree_.File("data/draft.txt", "some text");
  tree_.File("data/other.txt");
  ChDir(Win("data"));
  TFileListView list(nullptr);
  list.SetFileType(TFileType{ftDirectory, ftNormal});
  list.SetWatchChanges(true);
  list.ChangeDirectory(Win("data"));
  const auto row = [&list](const std::string& caption) -> TListItem* {
    for (int i = 0; i < list.Items().Count(); ++i)
      if (list.Items()[i]->Caption() == caption) return list.Items()[i];
    return nullptr;
  };
  ASSERT_NE(row("draft.txt"), nullptr);
  row("draft.txt")->SetSelected(true);
  list.SetItemFocused(row("draft.txt"));

  std::filesystem::rename(tree_.Path("data/draft.txt"), tree_.Path("data/final.txt"));
  watcher.Deliver();
  ASSERT_NE(row("final.txt"), nullptr);
  EXPECT_EQ(list.SelectedName(), "final.txt");
  EXPECT_EQ(list.ItemFocused(), row("final.txt"));
}

}  // namespace
}  // namespace dv
