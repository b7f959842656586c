// Changing the listed folder, following a linked tree and recovering from a
// folder that cannot be entered; the tree link itself; double-clicks.
#include <gtest/gtest.h>

#include "filelist/FileListView.h"
#include "navigation_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/system/RunTime.h"

namespace dv::test {
namespace {

// ---- ChangeDirectory -------------------------------------------------------

TEST_F(NavigationTest, TheListedFolderInOtherCaseChangesNothing) {
  list->ChangeDirectory("c:\\data");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 0);
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
}

TEST_F(NavigationTest, EntersAFolderAndListsIt) {
  list->ChangeDirectory("C:\\DATA\\SUB\\");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");  // read back in the platform's form
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "INNER.TXT"}));
  EXPECT_EQ(Listings(), 1);
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA\\SUB");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(NavigationTest, ARelativeFolderCountsFromTheListedOne) {
  fs.SetCurrentDirectory("D:\\WORK");  // moved away meanwhile
  list->ChangeDirectory("SUB");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
}

TEST_F(NavigationTest, ABareDriveListsItsRootNotItsRememberedFolder) {
  list->ChangeDirectory("D:");
  EXPECT_EQ(list->CurrentDir(), "D:\\");
  EXPECT_EQ(Captions(), (Strings{" WORK"}));
  list->ChangeDirectory("C:\\DATA");
  list->ChangeDirectory("C:");  // also for the listed folder's own drive
  EXPECT_EQ(list->CurrentDir(), "C:\\");
}

// On a volume that tells case apart, a folder whose name differs from the
// listed one's only in case is another folder, unless no folder of that
// spelling exists.
class CaseSensitiveChange : public NavigationTest {
 protected:
  CaseSensitiveChange() {
    fs.SetCaseSensitive(true);
    fs.AddFile("C:\\DATA\\d\\LOWER.TXT");
    fs.AddFile("C:\\DATA\\D\\UPPER.TXT");
    list->ChangeDirectory("C:\\DATA\\d");
    Reset();
  }
};

TEST_F(CaseSensitiveChange, AFolderOfOtherCaseIsListed) {
  list->ChangeDirectory("C:\\DATA\\D");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\D");
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "UPPER.TXT"}));
  EXPECT_EQ(Listings(), 1);
}

TEST_F(CaseSensitiveChange, ASpellingNoFolderHasStillNamesTheListedOne) {
  list->ChangeDirectory("c:\\data\\d");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\d");
  EXPECT_EQ(Listings(), 0);
}

TEST_F(CaseSensitiveChange, APathOfOtherCaseThanTheSelectedEntryIsApplied) {
  fs.AddFile("C:\\DATA\\d\\lower.txt");
  list->ChangeDirectory("C:\\DATA");
  list->ChangeDirectory("C:\\DATA\\d");
  list->SetSelected(Row("lower.txt"));
  Reset();
  list->ApplyPath("C:\\DATA\\d\\LOWER.TXT");
  // Another file: the list shows it (the selected one is not it).
  EXPECT_EQ(changes, (Strings{"LOWER.TXT"}));
  list->ApplyPath("C:\\DATA\\d\\lower.txt");  // the selected entry itself
  EXPECT_EQ(changes, (Strings{"LOWER.TXT"}));
}

// Without a tree the list goes back to its old folder and lists it again.
class FailedChange : public NavigationTest, public testing::WithParamInterface<const char*> {};

TEST_P(FailedChange, ShowsTheMessageAndListsTheOldFolderAgain) {
  list->ChangeDirectory(GetParam());
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 1);
  EXPECT_NE(Row(" SUB"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedChange,
                         testing::Values("A:\\",      // a drive without a medium
                                         "C:\\NOPE",  // a folder that does not exist
                                         "Q:\\",      // a drive that is not there
                                         "FILE.TXT",  // a file, not a folder
                                         "\\\\SERVER\\NONE"));

TEST_F(NavigationTest, ARemovedListedFolderIsRaisedUntouchedForARelativeFolder) {
  list->ChangeDirectory("C:\\DATA\\SUB");
  fs.RemoveFolder("C:\\DATA\\SUB");
  Reset();
  EXPECT_THROW(list->ChangeDirectory("INNER"), EInOutError);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  EXPECT_EQ(Listings(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(NavigationTest, AListWhoseFolderWasRemovedStillMovesToAFullPath) {
  for (const char* next : {"C:\\WINDOWS", "D:", "\\\\SERVER\\SHARE\\DIR"}) {
    SCOPED_TRACE(next);
    list->ChangeDirectory("C:\\DATA\\SUB");
    fs.RemoveFolder("C:\\DATA\\SUB");
    Reset();
    list->ChangeDirectory(next);
    EXPECT_NE(list->CurrentDir(), "C:\\DATA\\SUB");
    EXPECT_EQ(Listings(), 1);
    EXPECT_TRUE(Messages().empty());
    fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 1);
  }
}

TEST_F(NavigationTest, ABareDriveThatIsNotReadyIsRaisedUntouched) {
  try {
    list->ChangeDirectory("A:");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_NOT_READY);
  }
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 0);
  EXPECT_TRUE(Messages().empty());
}

// ---- Following the tree ------------------------------------------------------

TEST_F(NavigationTest, LinkingInstallsTheHandlerButDoesNotMoveTheList) {
  TDirTree& t = LinkTree();
  EXPECT_EQ(list->DirectoryTree(), &t);
  EXPECT_EQ(t.OnDirChangeLink.Object(), list.get());
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 0);
}

TEST_F(NavigationTest, TheListFollowsTheTreesReports) {
  TDirTree& t = LinkTree();
  t.LocatePath("D:\\WORK\\SUB", false);
  EXPECT_EQ(reports, (Strings{"D:\\WORK\\SUB\\"}));
  EXPECT_EQ(list->CurrentDir(), "D:\\WORK\\SUB");
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "FILE.TXT"}));
  EXPECT_EQ(Listings(), 1);
}

TEST_F(NavigationTest, ARepeatedRootReportChangesNothingAnyOtherListsAgain) {
  LinkTree();
  list->TreeDirChanged(tree.get(), "C:\\");
  list->TreeDirChanged(tree.get(), "C:\\");
  EXPECT_EQ(Listings(), 1);
  list->TreeDirChanged(tree.get(), "C:\\DATA\\");
  list->TreeDirChanged(tree.get(), "C:\\DATA\\");
  EXPECT_EQ(Listings(), 3);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
}

TEST_F(NavigationTest, ADriveWithoutAMediumSendsTreeAndListToTheListsDriveRoot) {
  TDirTree& t = LinkTree();
  t.SetSelected(t.Items().Item(0));  // a click on A:\ (first drive)
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  // The tree reported A:\, then, from the recovery, the root of drive C.
  EXPECT_EQ(reports, (Strings{"A:\\", "C:\\"}));
  EXPECT_EQ(TreeSelection(), "C:\\");
  EXPECT_TRUE(t.Selected()->Expanded());
  EXPECT_EQ(list->CurrentDir(), "C:\\");
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  EXPECT_EQ(Captions(), (Strings{" DATA", " WINDOWS", "README.TXT"}));
  // Listed by the inner change (the tree's report) and again by the outer one.
  EXPECT_EQ(Listings(), 2);
}

TEST_F(NavigationTest, AMissingFolderWithATreeAlsoRecoversToTheDriveRoot) {
  TDirTree& t = LinkTree();
  list->ChangeDirectory("C:\\NOPE");
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  EXPECT_EQ(TreeSelection(), "C:\\");
  EXPECT_EQ(t.Directory(), "C:\\");
  EXPECT_EQ(list->CurrentDir(), "C:\\");
  EXPECT_EQ(Listings(), 2);
}

// A network folder has no drive root in the tree to go back to: the list
// stays on it, and the tree is left alone.
TEST_F(NavigationTest, RecoveryFromANetworkFolderKeepsTheListThere) {
  list->ChangeDirectory("\\\\SERVER\\SHARE\\DIR");
  ASSERT_EQ(list->CurrentDir(), "\\\\SERVER\\SHARE\\DIR");
  TDirTree& t = LinkTree();
  int selections = 0;
  t.OnChange = [&selections](TObject*, TTreeNode*) { ++selections; };
  list->ChangeDirectory("C:\\NOPE");
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  EXPECT_EQ(selections, 0);  // no walk at all
  EXPECT_EQ(list->CurrentDir(), "\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(GetCurrentDir(), "\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "FILE.TXT"}));
  EXPECT_EQ(Listings(), 1);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(t.Selected(), nullptr);
}

// A linked tree that holds no nodes yet has nothing to walk either.
TEST_F(NavigationTest, RecoveryWithATreeWithoutNodesListsTheOldFolder) {
  TDirTree bare(nullptr);
  list->SetDirectoryTree(&bare);
  list->ChangeDirectory("A:\\");
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 1);
  list->SetDirectoryTree(nullptr);
}

// ---- The DirectoryTree setter -----------------------------------------------

TEST_F(NavigationTest, LinkingTheSameTreeAgainInstallsNothing) {
  TDirTree& t = LinkTree();
  int other = 0;
  t.OnDirChangeLink = [&other](TObject*, const std::string&) { ++other; };
  list->SetDirectoryTree(&t);
  t.LocatePath("C:\\", false);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
}

TEST_F(NavigationTest, LinkingAtDesignTimeInstallsNoHandler) {
  list->SetDesigning(true);
  TDirTree t(nullptr);
  list->SetDirectoryTree(&t);
  EXPECT_EQ(list->DirectoryTree(), &t);
  EXPECT_FALSE(t.OnDirChangeLink);
  list->SetDirectoryTree(nullptr);
}

TEST_F(NavigationTest, AnUnlinkedTreeKeepsTheHandlerAndStillMovesTheList) {
  TDirTree& first = LinkTree();
  TDirTree second(nullptr);
  second.Loaded();
  list->SetDirectoryTree(&second);
  EXPECT_EQ(first.OnDirChangeLink.Object(), list.get());
  EXPECT_EQ(second.OnDirChangeLink.Object(), list.get());
  list->SetDirectoryTree(nullptr);
  EXPECT_EQ(list->DirectoryTree(), nullptr);
  EXPECT_EQ(second.OnDirChangeLink.Object(), list.get());
  first.LocatePath("D:\\WORK", false);
  EXPECT_EQ(list->CurrentDir(), "D:\\WORK");
}

// ---- Double-clicks -----------------------------------------------------------

class DoubleClick : public NavigationTest {
 protected:
  DoubleClick() {
    LinkTree();
    tree->LocatePath("C:\\DATA", true);
    list->OnDblClick = [this](TObject*) { clicks.push_back(list->CurrentDir()); };
    Reset();
  }
  void ClickOn(const std::string& caption) {
    list->SetItemFocused(Row(caption));
    list->DoubleClick();
  }
  Strings clicks;  // the listed folder as OnDblClick saw it
};

TEST_F(DoubleClick, OnAFolderRowMovesTreeAndListIntoIt) {
  ClickOn(" SUB");
  EXPECT_EQ(clicks, (Strings{"C:\\DATA"}));  // the base's handling first
  EXPECT_EQ(TreeSelection(), "C:\\DATA\\SUB\\");
  EXPECT_EQ(reports, (Strings{"C:\\DATA\\SUB\\"}));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "INNER.TXT"}));
}

TEST_F(DoubleClick, OnTheParentRowMovesUp) {
  ClickOn(" ..");
  EXPECT_EQ(TreeSelection(), "C:\\");
  EXPECT_EQ(list->CurrentDir(), "C:\\");
}

TEST_F(DoubleClick, OnAFileRowMovesNothing) {
  ClickOn("FILE.TXT");
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Listings(), 0);
}

TEST_F(DoubleClick, TheFocusedRowCountsNotTheSelectedOne) {
  list->SetSelected(Row(" SUB"));
  ClickOn("FILE.TXT");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  list->SetSelected(Row("FILE.TXT"));
  ClickOn(" FILEDIR");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\FILEDIR");
}

TEST_F(DoubleClick, OnlyAFirstSubItemOfExactlyDirectoryMoves) {
  fs.AddFolder("C:\\DATA\\LOWER");
  TListItem* row = list->Items().Add();
  row->SetCaption(" LOWER");
  row->SubItems().Add("directory");
  ClickOn(" LOWER");
  TListItem* bare = list->Items().Add();
  bare->SetCaption(" SUB");
  list->SetItemFocused(bare);
  list->DoubleClick();
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_TRUE(reports.empty());
}

// Folders whose names the caption must give back exactly, each made (with
// its look-alike) after the listing was read, then listed again.
struct NameRow {
  const char* name;
  bool case_sensitive;  // the volume tells "d" from "D"
  std::string folder;
  std::string look_alike;  // a folder a careless reading of the caption would open
};

class DoubleClickOnName : public DoubleClick, public testing::WithParamInterface<NameRow> {};

TEST_P(DoubleClickOnName, OpensTheFolderOfThatExactName) {
  const NameRow& row = GetParam();
  fs.SetCaseSensitive(row.case_sensitive);
  fs.AddFolder("C:\\DATA\\" + row.look_alike + "\\WRONG");
  fs.AddFolder("C:\\DATA\\" + row.folder + "\\RIGHT");
  tree->LocatePath("C:\\DATA", true);  // "." in the list: read again
  ASSERT_NE(Row(" " + row.folder), nullptr);
  Reset();
  ClickOn(" " + row.folder);
  EXPECT_EQ(TreeSelection(), "C:\\DATA\\" + row.folder + "\\");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\" + row.folder);
  EXPECT_EQ(Captions(), (Strings{" .", " ..", " RIGHT"}));
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DoubleClickOnName,
                         testing::Values(NameRow{"LeadingBlank", false, " lead", "lead"},
                                         NameRow{"LeadingControlCharacter", false,
                                                 "\x01"
                                                 "ctl",
                                                 "ctl"},
                                         NameRow{"MadeAfterTheTreeReadItsFolder", false, "NEW",
                                                 "NEWER"},
                                         NameRow{"LowerBesideUpper", true, "d", "D"},
                                         NameRow{"UpperBesideLower", true, "D", "d"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoubleClick, WithoutAFocusedRowOrWithoutATreeOnlyTheEventFires) {
  list->SetItemFocused(nullptr);
  list->DoubleClick();
  list->SetDirectoryTree(nullptr);
  ClickOn(" SUB");
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace dv::test
