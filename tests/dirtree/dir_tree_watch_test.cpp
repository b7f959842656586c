// The tree kept true to the disk: the expanded nodes' folders are watched
// while WatchChanges is on, sub-folders made or removed there appear or go
// in their sorted place without collapsing anything, expand marks follow, a
// removed selection moves to the nearest remaining ancestor, and F5 does the
// same for every expanded node when nothing is watched.
#include <gtest/gtest.h>

#include "dir_tree_fixture.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/memory/MemoryFolderWatcher.h"

namespace dv::test {
namespace {

class DirTreeWatch : public DirTreeTest {
 protected:
  DirTreeWatch() { previous = InstallFolderWatcher(&watcher); }
  ~DirTreeWatch() override { InstallFolderWatcher(previous); }

  // A loaded tree with C:\TOOLS and C:\TOOLS\BIN expanded and C:\TOOLS selected.
  TDirTree& Opened(bool watching) {
    TDirTree& tree = LoadTree([watching](TDirTree& t) { t.SetWatchChanges(watching); });
    tree.LocatePath("C:\\TOOLS\\BIN", true);
    tree.LocatePath("C:\\TOOLS", false);
    reports.clear();
    return tree;
  }

  MemoryFolderWatcher watcher{fs};

 private:
  FolderWatcher* previous = nullptr;
};

TEST_F(DirTreeWatch, EachExpandedNodeIsWatchedWhileOn) {
  TDirTree& tree = Opened(false);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);  // off by default
  tree.SetWatchChanges(true);
  EXPECT_TRUE(watcher.Watching("C:\\"));
  EXPECT_TRUE(watcher.Watching("C:\\TOOLS"));
  EXPECT_TRUE(watcher.Watching("C:\\TOOLS\\BIN"));
  EXPECT_EQ(watcher.ActiveWatches(), 3u);
  // A collapse discards the subtree and its watches; the selected TOOLS,
  // collapsed now, is still watched for its mark.
  Node("C:\\TOOLS\\")->Collapse();
  EXPECT_FALSE(watcher.Watching("C:\\TOOLS\\BIN"));
  EXPECT_EQ(watcher.ActiveWatches(), 2u);
  Node("C:\\TOOLS\\")->Expand();
  EXPECT_EQ(watcher.ActiveWatches(), 2u);
  tree.SetWatchChanges(false);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);
}

TEST_F(DirTreeWatch, SubFoldersAppearAndGoInPlaceWithoutCollapsing) {
  TDirTree& tree = Opened(true);
  fs.AddFolder("C:\\TOOLS\\CAT\\INNER");  // new, with a sub-folder of its own
  fs.AddFile("C:\\TOOLS\\NOTES.TXT");     // a file: no node
  fs.AddFolder("C:\\TOOLS\\BIN\\Y");
  watcher.Deliver();
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\")),
            (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\CAT\\", "C:\\TOOLS\\DOC\\"}));
  EXPECT_TRUE(Node("C:\\TOOLS\\CAT\\")->HasChildren());
  EXPECT_FALSE(Node("C:\\TOOLS\\CAT\\")->Expanded());
  EXPECT_TRUE(Node("C:\\TOOLS\\")->Expanded());
  EXPECT_TRUE(Node("C:\\TOOLS\\BIN\\")->Expanded());
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\BIN\\")),
            (Strings{"C:\\TOOLS\\BIN\\X\\", "C:\\TOOLS\\BIN\\Y\\"}));
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
  EXPECT_TRUE(reports.empty());  // the selection did not move: nothing reported

  // An expanded folder that loses its last sub-folders loses its mark.
  fs.RemoveFolder("C:\\TOOLS\\BIN\\X");
  fs.RemoveFolder("C:\\TOOLS\\BIN\\Y");
  fs.RemoveFolder("C:\\TOOLS\\DOC");
  watcher.Deliver();
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\")), (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\CAT\\"}));
  EXPECT_EQ(Node("C:\\TOOLS\\BIN\\")->Count(), 0);
  EXPECT_FALSE(Node("C:\\TOOLS\\BIN\\")->HasChildren());
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
}

// The folder being looked at is watched even when collapsed: its mark
// follows its first sub-folder coming and its last one going.
TEST_F(DirTreeWatch, TheSelectedFoldersMarkFollowsItsSubFolders) {
  TDirTree& tree = Opened(true);
  tree.SetSelected(Node("C:\\TOOLS\\DOC\\"));
  ASSERT_FALSE(Node("C:\\TOOLS\\DOC\\")->HasChildren());
  EXPECT_TRUE(watcher.Watching("C:\\TOOLS\\DOC"));
  fs.AddFolder("C:\\TOOLS\\DOC\\FIRST");
  watcher.Deliver();
  EXPECT_TRUE(Node("C:\\TOOLS\\DOC\\")->HasChildren());
  EXPECT_EQ(Node("C:\\TOOLS\\DOC\\")->Count(), 0);  // still collapsed
  fs.RemoveFolder("C:\\TOOLS\\DOC\\FIRST");
  watcher.Deliver();
  EXPECT_FALSE(Node("C:\\TOOLS\\DOC\\")->HasChildren());
  // Another selection ends that watch.
  tree.SetSelected(Node("C:\\TOOLS\\"));
  EXPECT_FALSE(watcher.Watching("C:\\TOOLS\\DOC"));
}

TEST_F(DirTreeWatch, ARemovedSelectionMovesToTheNearestRemainingAncestor) {
  TDirTree& tree = Opened(true);
  tree.LocatePath("C:\\TOOLS\\BIN\\X", false);
  reports.clear();
  fs.RemoveFolder("C:\\TOOLS\\BIN");  // the selection's parent goes too
  watcher.Deliver();
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(reports, (Reports{{"OnDirChange", "C:\\TOOLS\\", "C:\\TOOLS\\"},
                              {"OnDirChangeLink", "C:\\TOOLS\\", "C:\\TOOLS\\"}}));
  EXPECT_EQ(Node("C:\\TOOLS\\BIN\\"), nullptr);
  EXPECT_FALSE(watcher.Watching("C:\\TOOLS\\BIN"));
}

TEST_F(DirTreeWatch, F5ReadsEveryExpandedNodeWhenNothingIsWatched) {
  watcher.SetRefusing(true);
  TDirTree& tree = Opened(true);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);
  fs.AddFolder("C:\\TOOLS\\BIN\\Z");
  fs.AddFolder("C:\\TOOLS\\DOC\\FIRST");  // a collapsed folder gains its first sub-folder
  fs.AddFolder("C:\\NEW");
  watcher.Deliver();
  EXPECT_EQ(Node("C:\\NEW\\"), nullptr);
  EXPECT_FALSE(tree.NavigationKey('A'));
  std::uint16_t key = VK_F5;  // through the keyboard, as a person presses it
  tree.UserKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_NE(Node("C:\\NEW\\"), nullptr);
  EXPECT_NE(Node("C:\\TOOLS\\BIN\\Z\\"), nullptr);
  EXPECT_TRUE(Node("C:\\TOOLS\\DOC\\")->HasChildren());
  EXPECT_FALSE(Node("C:\\TOOLS\\DOC\\")->Expanded());
  EXPECT_TRUE(Node("C:\\TOOLS\\BIN\\")->Expanded());
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
}

// The drive level follows drives that come and go: F5 asks again, a drive
// after the others is added at the end and one between them in its place,
// the selection staying where it is; a drive that goes takes its node, and
// a selection on it moves to the current folder's drive, reported.
TEST_F(DirTreeWatch, TheDrivesFollowOnF5) {
  TDirTree& tree = Opened(true);
  const auto drives = [&tree] {
    std::vector<std::string> roots;
    for (int i = 0; i < tree.Items().TopLevelCount(); ++i)
      roots.push_back(DirPathOf(tree.Items().TopLevelItem(i)));
    return roots;
  };
  ASSERT_EQ(drives(), (std::vector<std::string>{"A:\\", "C:\\", "D:\\"}));
  fs.AddDrive('F', DRIVE_REMOTE);
  fs.AddDrive('B', DRIVE_REMOVABLE);
  std::uint16_t key = VK_F5;
  tree.UserKeyDown(key, 0);
  EXPECT_EQ(drives(), (std::vector<std::string>{"A:\\", "B:\\", "C:\\", "D:\\", "F:\\"}));
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");

  fs.AddDrive('G', DRIVE_FIXED);
  tree.Refresh();
  EXPECT_EQ(drives().back(), "G:\\");
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");

  tree.LocatePath("F:\\", false);
  reports.clear();
  fs.RemoveDrive('F');
  fs.RemoveDrive('B');
  tree.Refresh();
  EXPECT_EQ(drives(), (std::vector<std::string>{"A:\\", "C:\\", "D:\\", "G:\\"}));
  EXPECT_EQ(SelectedPath(), "C:\\");                     // the current folder's drive
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\", "C:\\"}));  // OnDirChange and the link
}

// A drive that went while nothing told the tree (no watch, no F5 yet) is not
// opened empty with its mark kept: opening it takes it from the level, and
// the other drives stay as they are.
TEST_F(DirTreeWatch, ADriveThatWentLeavesWhenOpened) {
  TDirTree& tree = Opened(false);
  fs.AddDrive('F', DRIVE_REMOTE);
  fs.AddFolder("F:\\SHARED");
  tree.Refresh();
  ASSERT_NE(Node("F:\\"), nullptr);
  fs.RemoveDrive('F');
  EXPECT_FALSE(tree.UserExpand(Node("F:\\")));
  EXPECT_EQ(Node("F:\\"), nullptr);
  EXPECT_EQ(tree.Items().TopLevelCount(), 3);
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
  // A drive still there opens as before.
  EXPECT_TRUE(tree.UserExpand(Node("D:\\")));
}

}  // namespace
}  // namespace dv::test
