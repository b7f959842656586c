// Typed paths, the selected entry's name and path, finding a row by the start
// of its caption, and the linked edit box's initial text.
#include <gtest/gtest.h>

#include "filelist/FileListView.h"
#include "navigation_fixture.h"
#include "platform/base/Exceptions.h"
#include "platform/system/RunTime.h"

namespace dv::test {
namespace {

// Every case runs without a tree and with one: the results must agree.
class ApplyPath : public NavigationTest, public testing::WithParamInterface<bool> {
 protected:
  // LinkTree ends in Reset, so both variants start with empty records and zeroed counters. The
  // linked tree has nothing selected until a path moves it.
  ApplyPath() {
    if (GetParam()) LinkTree();
  }
  bool WithTree() const { return GetParam(); }
  // The tree, when there is one, shows the list's folder.
  void ExpectTreeOn(const std::string& node_path) {
    // Without a tree this checks nothing. Node paths end in a backslash, unlike CurrentDir: the
    // list on C:\DATA goes with the node C:\DATA\.
    if (WithTree()) {
      EXPECT_EQ(TreeSelection(), node_path);
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Links, ApplyPath, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithTree" : "WithoutTree";
                         });

TEST_P(ApplyPath, APatternListsItsFolderUnderThatMask) {
  // Starting on another drive makes the one call change both the folder and the mask. FILEB.DOC
  // and the folder rows fail *.TXT, so two rows remain.
  list->ChangeDirectory("D:\\WORK");
  list->ApplyPath("C:\\DATA\\*.TXT");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(list->Mask(), "*.TXT");
  EXPECT_EQ(Captions(), (Strings{"FILE.TXT", "FILE2.TXT"}));
  ExpectTreeOn("C:\\DATA\\");
  EXPECT_TRUE(Messages().empty());
}

TEST_P(ApplyPath, AFileInAnotherFolderIsListedAloneAndShown) {
  list->ChangeDirectory("D:\\WORK");
  Reset();
  list->ApplyPath("C:\\DATA\\FILE.TXT");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(list->Mask(), "FILE.TXT");
  EXPECT_EQ(Captions(), (Strings{"FILE.TXT"}));
  // Stops the test here if nothing was scrolled, because back() on an empty vector is undefined.
  // The last scroll must be to the row of the new listing, which is shown and reported through
  // OnChange but not selected.
  ASSERT_FALSE(Scrolled().empty());
  EXPECT_EQ(Scrolled().back(), Row("FILE.TXT"));
  EXPECT_EQ(changes.back(), "FILE.TXT");
  EXPECT_EQ(list->SelCount(), 0);
  ExpectTreeOn("C:\\DATA\\");
}

TEST_P(ApplyPath, AFolderIsListedUnderTheSameMask) {
  // The path names a folder, so no part of it becomes the mask, in contrast to a file path, whose
  // last part does.
  list->ApplyPath("C:\\DATA\\SUB");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  EXPECT_EQ(list->Mask(), "*.*");
  EXPECT_EQ(Captions(), (Strings{" .", " ..", "INNER.TXT"}));
  ExpectTreeOn("C:\\DATA\\SUB\\");
}

TEST_P(ApplyPath, ARelativePathCountsFromTheListedFolder) {
  // Resolved against C:\DATA, the text splits into the folder C:\DATA\SUB and the mask INNER.TXT.
  list->ApplyPath("SUB\\INNER.TXT");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  EXPECT_EQ(list->Mask(), "INNER.TXT");
  ExpectTreeOn("C:\\DATA\\SUB\\");
}

// A network folder is entered as it was typed, with or without a tree (the
// tree has no node for it).
TEST_P(ApplyPath, ANetworkFileIsListedFromItsShare) {
  list->ApplyPath("\\\\SERVER\\SHARE\\DIR\\FILE.TXT");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(list->CurrentDir(), "\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(list->Mask(), "FILE.TXT");
  EXPECT_EQ(Captions(), (Strings{"FILE.TXT"}));
}

TEST_P(ApplyPath, AnEmptyTextDoesNothing) {
  list->ApplyPath("");
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
  EXPECT_EQ(Listings(), 0);
}

TEST_P(ApplyPath, TheSelectedEntrysOwnPathInOtherCaseDoesNothing) {
  list->SetSelected(Row("FILE.TXT"));
  // Drops whatever the selection itself recorded, so the checks below see only what ApplyPath did.
  Reset();
  list->ApplyPath("c:\\data\\file.txt");
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
  EXPECT_EQ(Listings(), 0);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(list->Mask(), "*.*");
}

TEST_P(ApplyPath, AFileThatVanishesOnTheWayIsAnInvalidFileName) {
  list->ChangeDirectory("D:\\WORK");
  // The hook runs once the list has entered C:\DATA, which is after the path was found to name a
  // file and before that file is shown. Starting from D:\WORK is what makes this folder change
  // happen. The argument is compared exactly, without a trailing backslash.
  fs.SetAfterCall([this](MemoryFileSystem::Call call, const std::string& argument) {
    if (call == MemoryFileSystem::Call::SetCurrentDirectory && argument == "C:\\DATA")
      fs.RemoveFile("C:\\DATA\\FILE.TXT");
  });
  // A try block instead of EXPECT_THROW, because the message is checked too. It carries the full
  // path, and the type differs from the EInOutError raised for a name that never existed.
  try {
    list->ApplyPath("C:\\DATA\\FILE.TXT");
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid file name - C:\\DATA\\FILE.TXT");
  }
  // The folder change stands; the mask does not.
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(list->Mask(), "*.*");
}

TEST_P(ApplyPath, ANameThatIsNothingChangesNothing) {
  list->ChangeDirectory("D:\\WORK");
  Reset();
  EXPECT_THROW(list->ApplyPath("C:\\DATA\\NOPE.TXT"), EInOutError);
  EXPECT_THROW(list->ApplyPath("A:\\FILE.TXT"), EInOutError);
  EXPECT_EQ(list->CurrentDir(), "D:\\WORK");
  EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
  EXPECT_EQ(list->Mask(), "*.*");
  EXPECT_EQ(Listings(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(NavigationTest, AFileInTheListedFolderIsOnlyPointedAtWhileARowIsSelected) {
  list->SetSelected(Row("FILE2.TXT"));
  Reset();
  // With FILE2.TXT selected, OnChange reports FILE.TXT while the selection, the mask and the
  // listing stay as they were. The same path applied from another folder narrows the mask to
  // FILE.TXT.
  list->ApplyPath("C:\\DATA\\FILE.TXT");
  EXPECT_EQ(list->Mask(), "*.*");
  EXPECT_EQ(changes, (Strings{"FILE.TXT"}));
  EXPECT_EQ(list->SelectedName(), "FILE2.TXT");
  EXPECT_EQ(Listings(), 0);
}

// A descendant's own selected path is what ApplyPath compares with.
TEST_F(NavigationTest, ApplyPathAsksTheVirtualSelectedPath) {
  struct Derived : TFileListView {
    using TFileListView::TFileListView;
    // The override returns the applied pattern in other case. If ApplyPath used the base's own
    // path, which is empty with no row selected, it would go on and set the mask to *.TXT.
    std::string GetSelectedPath() override { return "C:\\DATA\\*.TXT"; }
  };
  Derived derived(nullptr);
  // Counting starts after the construction, so folder calls made by it do not matter.
  fs.ResetCounters();
  derived.ApplyPath("c:\\data\\*.txt");
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 0u);
  EXPECT_EQ(derived.Mask(), "*.*");
}

// ---- SelectedName and GetSelectedPath ----------------------------------------

TEST_F(NavigationTest, TheSelectedNameAndPathNeedExactlyOneSelectedRow) {
  EXPECT_EQ(list->SelectedName(), "");
  EXPECT_EQ(list->GetSelectedPath(), "");
  list->SetSelected(Row(" SUB"));
  EXPECT_EQ(list->SelectedName(), " SUB");
  EXPECT_EQ(list->GetSelectedPath(), "C:\\DATA\\ SUB");  // the folder's blank kept
  list->SetMultiSelect(true);                            // re-creates the window, which lists anew
  // Rows are looked up again by caption, since the new listing replaced the items and a pointer
  // from before it must not be used.
  Row(" SUB")->SetSelected(true);
  Row("FILE.TXT")->SetSelected(true);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_EQ(list->SelectedName(), "");
  EXPECT_EQ(list->GetSelectedPath(), "");
}

TEST_F(NavigationTest, TheSelectedPathInADriveRootHasOneSeparator) {
  // CurrentDir ends in a backslash at a root (C:\) but not below it (C:\DATA), so the separator
  // may be added only in the second case.
  list->ChangeDirectory("C:\\");
  list->SetSelected(Row("README.TXT"));
  EXPECT_EQ(list->GetSelectedPath(), "C:\\README.TXT");
}

// ---- RevealFile ----------------------------------------------------------------

TEST_F(NavigationTest, RevealFileFindsTheFirstRowInDisplayOrderByItsStart) {
  // Case is ignored, and FILE.TXT, FILE2.TXT and FILEB.DOC all start this way; the topmost one
  // wins. The row FILEDIR does not count, as its caption starts with a blank.
  list->RevealFile("file");
  EXPECT_EQ(changes, (Strings{"FILE.TXT"}));
  EXPECT_EQ(Scrolled(), (std::vector<const void*>{Row("FILE.TXT")}));
  // Nothing is selected or focused by it.
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_EQ(list->ItemFocused(), nullptr);

  list->ClickColumn(0);  // names descending
  // Confirms that the sort turned the order round, otherwise the same search could not be expected
  // to find another row.
  ASSERT_EQ(Captions().front(), "FILEB.DOC");
  Reset();
  list->RevealFile("FILE");
  EXPECT_EQ(changes, (Strings{"FILEB.DOC"}));
}

TEST_F(NavigationTest, RevealFileFindsFoldersOnlyWithTheirBlank) {
  // A search without a match still fires OnChange, with a null item that the fixture records as
  // "(none)", and scrolls nothing.
  list->RevealFile("FILED");
  list->RevealFile("SUB");
  EXPECT_EQ(changes, (Strings{"(none)", "(none)"}));
  EXPECT_TRUE(Scrolled().empty());
  list->RevealFile(" sub");
  EXPECT_EQ(changes.back(), " SUB");
}

TEST_F(NavigationTest, RevealFileOfTheSelectedNameDoesNothing) {
  list->SetSelected(Row("FILE2.TXT"));
  Reset();
  // The whole selected name, compared without regard to case, ends the call before OnChange fires.
  list->RevealFile("file2.txt");
  EXPECT_TRUE(changes.empty());
  list->RevealFile("FILE2");  // only a start: not the selected name
  EXPECT_EQ(changes, (Strings{"FILE2.TXT"}));
}

// ---- FileEdit ----------------------------------------------------------------

TEST_F(NavigationTest, TheEditShowsTheSelectedCaptionOrElseTheMask) {
  TEdit edit(nullptr);
  list->SetFileEdit(&edit);
  EXPECT_EQ(list->FileEdit(), &edit);
  EXPECT_EQ(edit.Text(), "*.*");

  list->SetSelected(Row(" SUB"));
  list->SetFileEdit(&edit);  // the same edit again is written again
  EXPECT_EQ(edit.Text(), " SUB");

  list->SetSelected(Row("FILE.TXT"));
  list->SetFileEdit(&edit);
  EXPECT_EQ(edit.Text(), "FILE.TXT");

  list->SetMask("*.TXT");  // the new listing has no selected row
  list->SetFileEdit(&edit);
  EXPECT_EQ(edit.Text(), "*.TXT");

  list->SetMultiSelect(true);
  Row("FILE.TXT")->SetSelected(true);
  Row("FILE2.TXT")->SetSelected(true);
  ASSERT_EQ(list->SelCount(), 2);
  // The edit already holds *.TXT from the step before, so other text is put in to prove that
  // linking writes it again. Two selected rows count like none, which gives the mask.
  edit.SetText("typed");
  list->SetFileEdit(&edit);
  EXPECT_EQ(edit.Text(), "*.TXT");
  // The edit is local and is destroyed before the fixture's list, so the link is cut first. Keep
  // this last when adding steps.
  list->SetFileEdit(nullptr);
}

TEST_F(NavigationTest, TheEditIsWrittenOnlyWhenLinked) {
  TEdit edit(nullptr);
  list->SetFileEdit(&edit);
  edit.SetText("typed");
  // The folder, the mask and the selection each change here, yet the typed text stays: SetFileEdit
  // is what writes the edit, not later changes in the list.
  list->ChangeDirectory("D:\\WORK");
  list->SetMask("*.TXT");
  list->SetSelected(Row("README.TXT"));
  EXPECT_EQ(edit.Text(), "typed");
  list->SetFileEdit(nullptr);
  EXPECT_EQ(list->FileEdit(), nullptr);
}

}  // namespace
}  // namespace dv::test
