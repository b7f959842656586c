// The walk to a folder's node: what it selects, expands and reports, and how
// it ends when the target is not in the tree.
#include <stdexcept>

#include "dir_tree_fixture.h"

namespace dv::test {
namespace {

TEST_F(DirTreeTest, AWalkAcrossDrivesSelectsInPassingAndExpandsOnlyTheWay) {
  LoadTree();
  TTreeNode* found = Tree().LocatePath("D:\\DATA\\SUB", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(DirPathOf(found), "D:\\DATA\\SUB\\");
  EXPECT_EQ(Tree().Selected(), found);
  // Every node before the target on its level, and each one on the way.
  EXPECT_EQ(selections,
            (Strings{"A:\\", "C:\\", "D:\\", "D:\\AAA\\", "D:\\DATA\\", "D:\\DATA\\SUB\\"}));
  EXPECT_FALSE(Node("A:\\")->Expanded());
  EXPECT_FALSE(Node("C:\\")->Expanded());
  EXPECT_EQ(fs.FindFirstCalls("A:\\"), 0u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\"), 0u);
  EXPECT_TRUE(Node("D:\\")->Expanded());
  EXPECT_FALSE(Node("D:\\AAA\\")->Expanded());
  EXPECT_TRUE(Node("D:\\DATA\\")->Expanded());
  EXPECT_TRUE(found->Expanded());
  // The target's children are probed, not expanded.
  EXPECT_EQ(fs.FindFirstCalls("D:\\DATA\\SUB\\DEEP"), 1u);
  EXPECT_FALSE(Node("D:\\DATA\\SUB\\DEEP\\")->Expanded());
  // One report, at the end; the current folder is left alone.
  EXPECT_EQ(reports, (Reports{Report{"OnDirChange", "D:\\DATA\\SUB\\", "D:\\DATA\\SUB\\"},
                              Report{"OnDirChangeLink", "D:\\DATA\\SUB\\", "D:\\DATA\\SUB\\"}}));
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\");
  EXPECT_TRUE(Tree().NotifyChanges());
  EXPECT_EQ(Tree().Items().UpdateCount(), 0);
}

TEST_F(DirTreeTest, TheFinalBackslashAndTheAsciiCaseDoNotMatter) {
  LoadTree();
  TTreeNode* plain = Tree().LocatePath("C:\\TOOLS", true);
  TTreeNode* slash = Tree().LocatePath("c:\\tools\\", true);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain, slash);
  EXPECT_EQ(Tree().Directory(), "C:\\TOOLS\\");
}

TEST_F(DirTreeTest, WithoutExpandTheTargetIsSelectedAndShownButNotExpanded) {
  LoadTree();
  TTreeNode* tools = Tree().LocatePath("C:\\TOOLS\\", false);
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->Selected());
  EXPECT_FALSE(tools->Expanded());
  EXPECT_EQ(tools->Count(), 0);
  EXPECT_TRUE(Node("C:\\")->Expanded());
}

TEST_F(DirTreeTest, OnAnEmptyTreeTheWalkRaisesAndTheTreeStillReportsLater) {
  TDirTree& tree = NewTree();
  try {
    tree.LocatePath("C:\\", true);
    FAIL() << "no ETreeViewError";
  } catch (const ETreeViewError& e) {
    EXPECT_EQ(e.Message(), "Invalid index");
  }
  EXPECT_TRUE(tree.NotifyChanges());
  EXPECT_EQ(tree.Items().UpdateCount(), 0);
  tree.Loaded();
  tree.SetSelected(Node("C:\\"));
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\", "C:\\"}));
}

TEST_F(DirTreeTest, AnErrorInAHandlerOnTheWayLeavesTheTreeReporting) {
  TDirTree& tree = LoadTree();
  tree.OnChange = [](TObject*, TTreeNode* node) {
    if (DirPathOf(node) == "C:\\") throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(tree.LocatePath("C:\\TOOLS", true), std::runtime_error);
  EXPECT_TRUE(tree.NotifyChanges());
  EXPECT_EQ(tree.Items().UpdateCount(), 0);
  tree.OnChange = nullptr;
  reports.clear();
  tree.SetSelected(Node("D:\\"));
  EXPECT_EQ(ReportedDirs(), (Strings{"D:\\", "D:\\"}));
}

// Targets the walk cannot reach: it runs out of nodes and ends.
struct UnreachableRow {
  const char* name;
  const char* target;
  const char* selected;  // and reported; null: the earlier selection stays, nothing reported
};

class UnreachableTest : public DirTreeTest, public ::testing::WithParamInterface<UnreachableRow> {
 protected:
  void SetUp() override {
    fs.AddFolder("C:\\TOOLS\\.HIDDEN", FILE_ATTRIBUTE_HIDDEN);
    fs.AddFolder("C:\\TOOLS\\BIN\\GONE");
    fs.AddShare("\\\\SERVER\\SHARE");
    fs.AddFolder("\\\\SERVER\\SHARE\\DIR");
  }
};

TEST_P(UnreachableTest, EndsAtTheDeepestFolderOnTheWay) {
  const UnreachableRow& row = GetParam();
  TDirTree& tree = LoadTree();
  tree.SetSelected(Node("D:\\"));
  reports.clear();
  // Removed after the tree was built, before the walk reads it.
  fs.RemoveFolder("C:\\TOOLS\\BIN\\GONE");

  EXPECT_EQ(tree.LocatePath(row.target, true), nullptr);
  if (row.selected != nullptr) {
    EXPECT_EQ(SelectedPath(), row.selected);
    EXPECT_EQ(reports, (Reports{Report{"OnDirChange", row.selected, row.selected},
                                Report{"OnDirChangeLink", row.selected, row.selected}}));
    EXPECT_EQ(tree.Directory(), row.selected);
  } else {
    EXPECT_EQ(SelectedPath(), "D:\\");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(tree.Directory(), "D:\\");
  }
  EXPECT_TRUE(tree.NotifyChanges());
  EXPECT_EQ(tree.Items().UpdateCount(), 0);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UnreachableTest,
    ::testing::Values(UnreachableRow{"ExcludedByAttributes", "C:\\TOOLS\\.HIDDEN", "C:\\TOOLS\\"},
                      UnreachableRow{"RemovedMeanwhile", "C:\\TOOLS\\BIN\\GONE",
                                     "C:\\TOOLS\\BIN\\"},
                      UnreachableRow{"ShortName", "C:\\TOOLS~1\\BIN", "C:\\"},
                      UnreachableRow{"NoSuchFolderBelowADrive", "D:\\NOPE\\DEEPER", "D:\\"},
                      UnreachableRow{"NetworkPath", "\\\\SERVER\\SHARE\\DIR", nullptr},
                      UnreachableRow{"DriveNotInTheTree", "Q:\\DATA", nullptr},
                      UnreachableRow{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Folders made after their parent's node was read: the walk still reaches them.
struct CreatedRow {
  const char* name;
  const char* created;
  const char* target;  // also the node that ends up selected and reported
  const char* parent;
  Strings children;  // the parent's, after the walk
};

class CreatedLaterTest : public DirTreeTest, public ::testing::WithParamInterface<CreatedRow> {};

TEST_P(CreatedLaterTest, TheWalkReadsTheExpandedFolderAgain) {
  const CreatedRow& row = GetParam();
  TDirTree& tree = LoadTree();
  // C:\, TOOLS and BIN expanded; DATA, read without sub-folders, too.
  tree.SetDirectory("C:\\TOOLS\\BIN");
  tree.SetDirectory("C:\\DATA");
  ASSERT_TRUE(Node("C:\\TOOLS\\BIN\\")->Expanded());
  TTreeNode* const x = Node("C:\\TOOLS\\BIN\\X\\");
  ASSERT_NE(x, nullptr);
  fs.AddFolder(row.created);
  reports.clear();

  tree.SetDirectory(row.target);
  EXPECT_EQ(SelectedPath(), row.target);
  EXPECT_EQ(ReportedDirs(), (Strings{row.target, row.target}));
  ASSERT_NE(Node(row.parent), nullptr);
  EXPECT_EQ(ChildPaths(Node(row.parent)), row.children);
  // The nodes that were there stay, with their expansion.
  EXPECT_EQ(Node("C:\\TOOLS\\BIN\\X\\"), x);
  EXPECT_TRUE(Node("C:\\TOOLS\\BIN\\")->Expanded());
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, CreatedLaterTest,
                         ::testing::Values(CreatedRow{"BesideExpandedSiblings",
                                                      "C:\\TOOLS\\CAT",
                                                      "C:\\TOOLS\\CAT\\",
                                                      "C:\\TOOLS\\",
                                                      {"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\CAT\\",
                                                       "C:\\TOOLS\\DOC\\"}},
                                           CreatedRow{"InAFolderReadEmpty",
                                                      "C:\\DATA\\NEW",
                                                      "C:\\DATA\\NEW\\",
                                                      "C:\\DATA\\",
                                                      {"C:\\DATA\\NEW\\"}},
                                           CreatedRow{"TwoLevelsBelowTheExpandedOne",
                                                      "C:\\TOOLS\\CAT\\INNER",
                                                      "C:\\TOOLS\\CAT\\INNER\\",
                                                      "C:\\TOOLS\\CAT\\",
                                                      {"C:\\TOOLS\\CAT\\INNER\\"}},
                                           CreatedRow{"AtTheTopOfADrive",
                                                      "C:\\AAA",
                                                      "C:\\AAA\\",
                                                      "C:\\",
                                                      {"C:\\AAA\\", "C:\\DATA\\", "C:\\TOOLS\\"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirTreeTest, ReadingAFolderAgainDropsTheSubFoldersThatAreGone) {
  TDirTree& tree = LoadTree();
  tree.SetDirectory("C:\\TOOLS\\BIN");
  TTreeNode* const bin = Node("C:\\TOOLS\\BIN\\");
  fs.RemoveFolder("C:\\TOOLS\\DOC");
  fs.AddFolder("C:\\TOOLS\\NEW");
  reports.clear();
  // DOC is still shown, so the walk to it finds it; the new folder needs the read.
  tree.SetDirectory("C:\\TOOLS\\NEW");
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\")), (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\NEW\\"}));
  EXPECT_EQ(Node("C:\\TOOLS\\BIN\\"), bin);
  EXPECT_TRUE(bin->Expanded());
  EXPECT_EQ(SelectedPath(), "C:\\TOOLS\\NEW\\");
}

// On a volume that tells case apart, folders whose names differ only in case
// stand side by side: the walk takes the one of the exact spelling, and
// ignores case only where no folder has it.
struct CaseRow {
  const char* name;
  bool lower_first;  // which of the two the volume lists first
  const char* target;
  const char* reached;
};

class CaseSensitiveWalkTest : public DirTreeTest, public ::testing::WithParamInterface<CaseRow> {
 protected:
  void SetUp() override {
    fs.SetCaseSensitive(true);
    const char* lower = "C:\\TOOLS\\d\\LOWER";
    const char* upper = "C:\\TOOLS\\D\\UPPER";
    fs.AddFolder(GetParam().lower_first ? lower : upper);
    fs.AddFolder(GetParam().lower_first ? upper : lower);
  }
};

TEST_P(CaseSensitiveWalkTest, AnExactSpellingWinsOverOneEqualIgnoringCase) {
  const CaseRow& row = GetParam();
  TDirTree& tree = LoadTree();
  tree.SetDirectory(row.target);
  EXPECT_EQ(SelectedPath(), row.reached);
  EXPECT_EQ(ReportedDirs(), (Strings{row.reached, row.reached}));
  reports.clear();
  // The walk itself, from another folder.
  tree.LocatePath("C:\\DATA", false);
  TTreeNode* const found = tree.LocatePath(row.target, true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(DirPathOf(found), row.reached);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaseSensitiveWalkTest,
    ::testing::Values(
        CaseRow{"Lower", true, "C:\\TOOLS\\d", "C:\\TOOLS\\d\\"},
        CaseRow{"LowerListedSecond", false, "C:\\TOOLS\\d", "C:\\TOOLS\\d\\"},
        CaseRow{"Upper", true, "C:\\TOOLS\\D\\", "C:\\TOOLS\\D\\"},
        CaseRow{"UpperListedSecond", false, "C:\\TOOLS\\D", "C:\\TOOLS\\D\\"},
        CaseRow{"BelowTheLowerOne", false, "C:\\TOOLS\\d\\LOWER", "C:\\TOOLS\\d\\LOWER\\"},
        CaseRow{"NoExactSpelling", true, "c:\\tools\\D\\upper", "C:\\TOOLS\\D\\UPPER\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirTreeTest, TheDirectorySetterOnAFolderTheTreeDoesNotShowReportsTheWayThere) {
  fs.AddFolder("C:\\TOOLS\\.HIDDEN", FILE_ATTRIBUTE_HIDDEN);
  TDirTree& tree = LoadTree();
  tree.SetDirectory("C:\\TOOLS\\.HIDDEN");
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\TOOLS\\.HIDDEN");
  EXPECT_EQ(tree.Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\TOOLS\\", "C:\\TOOLS\\"}));
}

TEST_F(DirTreeTest, AWalkBackToADriveRootAfterAFailedReport) {
  // The road of a file list that could not enter A:\ and falls back to C:\.
  TDirTree& tree = LoadTree();
  tree.OnDirChangeLink = [this](TObject*, const std::string& dir) {
    reports.push_back({"OnDirChangeLink", dir, tree_->Directory()});
    if (dir == "A:\\") tree_->LocatePath("C:\\", true);
  };
  tree.SetSelected(Node("A:\\"));
  EXPECT_EQ(SelectedPath(), "C:\\");
  EXPECT_TRUE(Node("C:\\")->Expanded());
  EXPECT_EQ(ReportedDirs(), (Strings{"A:\\", "A:\\", "C:\\", "C:\\"}));
}

}  // namespace
}  // namespace dv::test
