// The change notifications and the simple setters.
#include "dir_tree_fixture.h"

namespace dv::test {
namespace {

TEST_F(DirTreeTest, SelectingANodeReportsToBothSlotsInOrderWithDirectorySet) {
  LoadTree();
  Node("C:\\")->Expand();
  Tree().SetSelected(Node("C:\\TOOLS\\"));
  EXPECT_EQ(reports, (Reports{Report{"OnDirChange", "C:\\TOOLS\\", "C:\\TOOLS\\"},
                              Report{"OnDirChangeLink", "C:\\TOOLS\\", "C:\\TOOLS\\"}}));
  EXPECT_EQ(selections, (Strings{"C:\\TOOLS\\"}));
  // Reporting never moves the process's current folder.
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\");
  // The call count catches what the path alone would miss, such as a move away and back again.
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
}

// Each slot is optional on its own. With OnDirChange cleared the link still fires, and with both
// cleared the selection still updates Directory.
TEST_F(DirTreeTest, OnlyAssignedSlotsFire) {
  LoadTree();
  Tree().OnDirChange = nullptr;
  Tree().SetSelected(Node("C:\\"));
  EXPECT_EQ(reports, (Reports{Report{"OnDirChangeLink", "C:\\", "C:\\"}}));
  reports.clear();
  Tree().OnDirChangeLink = nullptr;
  Tree().SetSelected(Node("D:\\"));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Tree().Directory(), "D:\\");
}

TEST_F(DirTreeTest, TheLinkGetsTheNodeSelectedByTheFirstHandler) {
  LoadTree();
  TDirTree& tree = Tree();
  tree.OnDirChange = [this](TObject*, const std::string& dir) {
    reports.push_back({"OnDirChange", dir, tree_->Directory()});
    if (dir == "C:\\") tree_->SetSelected(Node("D:\\"));
  };
  tree.SetSelected(Node("C:\\"));
  // The move inside the first handler reports D:\ in full; the outer report
  // then hands the link the node selected now.
  EXPECT_EQ(reports,
            (Reports{Report{"OnDirChange", "C:\\", "C:\\"}, Report{"OnDirChange", "D:\\", "D:\\"},
                     Report{"OnDirChangeLink", "D:\\", "D:\\"},
                     Report{"OnDirChangeLink", "D:\\", "D:\\"}}));
}

TEST_F(DirTreeTest, ALinkIsNotCalledWhenTheFirstHandlerClearedTheSelection) {
  LoadTree();
  Tree().OnDirChange = [this](TObject*, const std::string& dir) {
    reports.push_back({"OnDirChange", dir, tree_->Directory()});
    // Clearing the selection inside the handler makes no second OnDirChange report, and the link,
    // although still assigned, gets no call because no node is left to report.
    tree_->SetSelected(nullptr);
  };
  Tree().SetSelected(Node("C:\\"));
  EXPECT_EQ(reports, (Reports{Report{"OnDirChange", "C:\\", "C:\\"}}));
}

// LoadTree is given no stored properties here, so no node is selected and Directory is empty.
// Expanding and collapsing a drive must not change either.
TEST_F(DirTreeTest, WithNothingSelectedACollapseReportsNothing) {
  LoadTree();
  TTreeNode* c = Node("C:\\");
  c->Expand();
  c->Collapse();
  EXPECT_EQ(Tree().Selected(), nullptr);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Tree().Directory(), "");
}

TEST_F(DirTreeTest, AHandlerThatRemovesTheReportedNodeDoesNotSpoilTheLinksPath) {
  LoadTree();
  Node("C:\\")->Expand();
  bool removed = false;
  Tree().OnDirChange = [this, &removed](TObject*, const std::string& dir) {
    if (!removed) {
      // Set before the delete, so that if deleting the node leads to another report, the nested
      // call does not delete a second node.
      removed = true;
      tree_->Items().Delete(tree_->Selected());
    }
    // dir must outlive the node it came from.
    reports.push_back({"OnDirChange", dir, tree_->Directory()});
  };
  // With the link cleared, the handler above is the only one that adds to reports.
  Tree().OnDirChangeLink = nullptr;
  Tree().SetSelected(Node("C:\\TOOLS\\"));
  // Stops the test here if nothing was recorded, because front() on an empty vector is undefined.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().changed_dir, "C:\\TOOLS\\");
}

// OpenDrive and OpenDirectory exclude each other.
struct FlagsRow {
  // Also used as the suffix of the generated test's name, so it has to be unique among the rows
  // and contain only letters and digits.
  const char* name;
  bool drive, directory;  // before
  bool assign_drive;      // which one is assigned
  bool value;
  bool drive_after, directory_after;
};

class OpenFlagsTest : public DirTreeTest, public ::testing::WithParamInterface<FlagsRow> {};

// Turning one flag on turns the other off, while turning one off leaves the other alone. In
// DirectoryOverDrive, (true, false) becomes (false, true) when OpenDirectory is set to true; in
// DirectoryOffLeavesDrive, setting it to false keeps (true, false).
TEST_P(OpenFlagsTest, AtMostOneIsSet) {
  const FlagsRow& row = GetParam();
  // The tree is deliberately not loaded, since loading can act on these flags and clear them.
  TDirTree& tree = NewTree();
  tree.SetOpenDrive(row.drive);
  tree.SetOpenDirectory(row.directory);
  if (row.assign_drive)
    tree.SetOpenDrive(row.value);
  else
    tree.SetOpenDirectory(row.value);
  EXPECT_EQ(tree.OpenDrive(), row.drive_after);
  EXPECT_EQ(tree.OpenDirectory(), row.directory_after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpenFlagsTest,
    ::testing::Values(FlagsRow{"DriveOverDirectory", false, true, true, true, true, false},
                      FlagsRow{"DirectoryOverDrive", true, false, false, true, false, true},
                      FlagsRow{"DriveOffLeavesDirectory", false, true, true, false, false, true},
                      FlagsRow{"DirectoryOffLeavesDrive", true, false, false, false, true, false},
                      FlagsRow{"DriveAgain", true, false, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dv::test
