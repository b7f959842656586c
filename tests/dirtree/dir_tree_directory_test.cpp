// The Directory setter: validation, the current folder and the walk.
#include "dir_tree_fixture.h"

namespace dv::test {
namespace {

class DirectoryTest : public DirTreeTest {
 protected:
  // A loaded tree positioned at C:\TOOLS\ with the records cleared.
  TDirTree& AtTools() {
    TDirTree& tree = LoadTree();
    tree.SetDirectory("C:\\TOOLS");
    // Cleared after the move, since the move itself produces reports, selections and a change of
    // the current folder.
    reports.clear();
    selections.clear();
    fs.ResetCounters();
    return tree;
  }
};

TEST_F(DirectoryTest, AFolderIsMadeCurrentWalkedToAndReportedOnce) {
  TDirTree& tree = LoadTree();
  // Set beforehand so that the check below proves a successful assignment clears it.
  tree.SetOpenDirectory(true);
  tree.SetDirectory("C:\\TOOLS");
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
  EXPECT_TRUE(tree.Selected()->Expanded());
  EXPECT_FALSE(tree.OpenDirectory());
  EXPECT_FALSE(tree.OpenDrive());
  EXPECT_EQ(reports, (Reports{Report{"OnDirChange", "C:\\TOOLS\\", "C:\\TOOLS\\"},
                              Report{"OnDirChangeLink", "C:\\TOOLS\\", "C:\\TOOLS\\"}}));
}

TEST_F(DirectoryTest, AFolderThatDoesNotExistRaisesAndClearsOnlyTheTextAndFlags) {
  TDirTree& tree = AtTools();
  tree.SetOpenDirectory(true);
  // A folder that does not exist, an empty text, a file and an unknown drive are all refused in
  // the same way.
  for (const std::string bad : {"C:\\NOPE", "", "C:\\README.TXT", "Q:\\"}) {
    SCOPED_TRACE(bad);
    // Set again on each turn, because the refused assignment before has cleared it.
    tree.SetOpenDirectory(true);
    try {
      tree.SetDirectory(bad);
      ADD_FAILURE() << "no ENoValidDir";
    } catch (const ENoValidDir& e) {
      EXPECT_EQ(e.Message(), "Directory not valid !!!");
    }
    EXPECT_EQ(tree.Directory(), "");
    EXPECT_FALSE(tree.OpenDirectory());
    EXPECT_FALSE(tree.OpenDrive());
    EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
    EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS");
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(selections.empty());
  // The folder is checked before it is entered, so a refused one never reaches
  // SetCurrentDirectory.
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
}

TEST_F(DirectoryTest, TheSameTextDoesNothing) {
  TDirTree& tree = AtTools();
  ASSERT_EQ(tree.Directory(), "C:\\TOOLS\\");
  // The comparison is with the stored text, closing backslash included; "C:\TOOLS" would count as
  // different and be walked to again.
  tree.SetDirectory("C:\\TOOLS\\");
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
}

TEST_F(DirectoryTest, TheSameFolderInOtherCaseWalksAndReports) {
  TDirTree& tree = AtTools();
  // The comparison respects case, so this counts as a new text. The file system keeps the spelling
  // it was given, while Directory takes the one of the node found by the walk.
  tree.SetDirectory("c:\\tools");
  EXPECT_EQ(fs.GetCurrentDirectory(), "c:\\tools");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\TOOLS\\", "C:\\TOOLS\\"}));
}

TEST_F(DirectoryTest, ThePlatformFormTwiceWalksAndReportsBothTimes) {
  TDirTree& tree = LoadTree();
  tree.SetDirectory("C:\\TOOLS");
  tree.SetDirectory("C:\\TOOLS");
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\TOOLS\\", "C:\\TOOLS\\", "C:\\TOOLS\\", "C:\\TOOLS\\"}));
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 2u);
}

TEST_F(DirectoryTest, ABareNameCountsFromTheCurrentFolder) {
  TDirTree& tree = AtTools();
  tree.SetDirectory("BIN");
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS\\BIN");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\BIN\\");
  // Counts from C:\TOOLS\BIN, which the assignment before made current, and so leads back to
  // C:\TOOLS.
  tree.SetDirectory("..");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(ReportedDirs(),
            (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\BIN\\", "C:\\TOOLS\\", "C:\\TOOLS\\"}));
}

TEST_F(DirectoryTest, WhileTheFormIsReadOnlyTheCurrentFolderChanges) {
  TDirTree& tree = NewTree();
  // With these states set, the setter stops after changing the current folder: there are no nodes
  // yet to walk. Directory therefore holds the text read back from the file system, without the
  // closing backslash that a walk adds.
  tree.SetState(csLoading, true);
  tree.SetState(csReading, true);
  tree.SetDirectory("C:\\TOOLS\\");
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS");  // the platform's form
  EXPECT_EQ(tree.Items().Count(), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(selections.empty());
}

TEST_F(DirectoryTest, AtDesignTimeAMissingFolderOnlyClearsAndAFolderIsMadeCurrent) {
  TDirTree& tree = NewTree();
  tree.SetDesigning(true);
  tree.SetOpenDrive(true);
  // At run time the same call raises ENoValidDir; in the designer the text and the flags are
  // cleared quietly.
  EXPECT_NO_THROW(tree.SetDirectory("C:\\NOPE"));
  EXPECT_EQ(tree.Directory(), "");
  EXPECT_FALSE(tree.OpenDrive());
  tree.SetDirectory("D:\\DATA");
  EXPECT_EQ(fs.GetCurrentDirectory(), "D:\\DATA");
  EXPECT_EQ(tree.Directory(), "D:\\DATA");
  EXPECT_EQ(tree.Items().Count(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DirectoryTest, AFolderThatCannotBeEnteredLeavesTheCurrentFolderReadBack) {
  // The folder exists and so passes the check, but entering it fails. Directory then shows the
  // folder that is still current, in the file system's form.
  fs.DenyEntry("C:\\DATA");
  TDirTree& tree = AtTools();
  tree.SetOpenDirectory(true);
  EXPECT_NO_THROW(tree.SetDirectory("C:\\DATA"));
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS");  // the unchanged current folder
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS");
  // Unlike after a successful walk or a refused folder, the flag survives here.
  EXPECT_TRUE(tree.OpenDirectory());
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\");
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(selections.empty());
}

}  // namespace
}  // namespace dv::test
