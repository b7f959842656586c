// A folder that exists but that may not be entered or read: reached from
// the tree, by a double click or by the list itself, it becomes the list's
// folder, shown empty with the reason and zero counts, with no dialog and no
// jump; the tree keeps it selected. Only a folder that cannot be reached at
// all (no medium, gone) gets the recovery dialog.
#include <chrono>
#include <functional>

#include "navigation_fixture.h"
#include "platform/system/RunTime.h"

namespace dv::test {
namespace {

class ClosedFolder : public NavigationTest {
 protected:
  ClosedFolder() {
    list->SetCaptDirNum(&folders);
    list->SetCaptFileNum(&files);
    list->SetCaptFileSize(&bytes);
    LinkTree();
    tree->LocatePath("C:\\DATA", true);
    Reset();
  }
  TLabel folders{nullptr}, files{nullptr}, bytes{nullptr};
};

TEST_F(ClosedFolder, ListsAsEmptyWithTheReasonHoweverItIsReached) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> close;
    std::function<void()> reach;
    bool by_tree = true;  // the tree moved there (a change of the list alone leaves it)
  };
  const std::vector<Case> cases = {
      {"entry denied, tree", [](MemoryFileSystem& f) { f.DenyEntry("C:\\DATA\\SUB"); },
       [this] { tree->LocatePath("C:\\DATA\\SUB", false); }},
      {"search denied, tree", [](MemoryFileSystem& f) { f.DenySearch("C:\\DATA\\SUB"); },
       [this] { tree->LocatePath("C:\\DATA\\SUB", false); }},
      {"entry denied, double click", [](MemoryFileSystem& f) { f.DenyEntry("C:\\DATA\\SUB"); },
       [this] {
         list->SetItemFocused(Row(" SUB"));
         list->DoubleClick();
       }},
      {"entry denied, list alone", [](MemoryFileSystem& f) { f.DenyEntry("C:\\DATA\\SUB"); },
       [this] { list->ChangeDirectory("C:\\DATA\\SUB"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->LocatePath("C:\\DATA", true);
    fs.AddFolder("C:\\DATA\\SUB");  // open again
    fs.RemoveFolder("C:\\DATA\\SUB");
    fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 1);
    c.close(fs);
    tree->LocatePath("C:\\DATA", true);
    ASSERT_EQ(list->CurrentDir(), "C:\\DATA");
    ASSERT_FALSE(Captions().empty());
    Reset();

    c.reach();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(list->EmptyText(), "Access is denied.");
    EXPECT_EQ(folders.Caption(), "0");
    EXPECT_EQ(files.Caption(), "0");
    EXPECT_EQ(bytes.Caption(), "0");
    EXPECT_TRUE(changes.empty());
    const std::string tree_at = c.by_tree ? "C:\\DATA\\SUB\\" : "C:\\DATA\\";
    EXPECT_EQ(TreeSelection(), tree_at);
    EXPECT_EQ(tree->Directory(), tree_at);

    // Moving on passes over it like any folder; the reason goes.
    tree->LocatePath("C:\\DATA\\FILEDIR", false);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\FILEDIR");
    EXPECT_EQ(Captions(), (Strings{" .", " .."}));
    EXPECT_EQ(list->EmptyText(), "");
  }
}

TEST_F(ClosedFolder, OnlyAFolderThatCannotBeReachedGetsTheDialog) {
  struct Case {
    const char* folder;
    bool dialog;
  };
  fs.DenyEntry("C:\\WINDOWS");
  for (const Case& c : {Case{"A:\\", true}, Case{"C:\\NOPE", true}, Case{"C:\\WINDOWS", false}}) {
    SCOPED_TRACE(c.folder);
    tree->LocatePath("C:\\DATA", true);
    Reset();
    list->ChangeDirectory(c.folder);
    EXPECT_EQ(Messages().size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(list->CurrentDir(), c.dialog ? "C:\\" : c.folder);
  }
}

// A typed path that names a folder which cannot be entered (the entry
// denied, or no answer to it) is never taken for a file of its parent: the
// folder change fails with the system's reason, and nothing has changed.
// One that may be entered but not read is listed as a click on it lists it.
TEST_F(ClosedFolder, AFolderAppliedAsAPathIsNeverTakenForAFile) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> close;
    std::uint32_t raised;  // 0: listed, empty with the reason
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"entry denied", [](MemoryFileSystem& f) { f.DenyEntry("C:\\DATA\\SUB"); },
       ERROR_ACCESS_DENIED, ""},
      {"entry unanswered", [](MemoryFileSystem& f) { f.NeverAnswerEntry("C:\\DATA\\SUB"); },
       ERROR_SEM_TIMEOUT, ""},
      {"search denied", [](MemoryFileSystem& f) { f.DenySearch("C:\\DATA\\SUB"); }, 0,
       "Access is denied."},
      {"search unanswered", [](MemoryFileSystem& f) { f.NeverAnswer("C:\\DATA\\SUB"); }, 0,
       "The semaphore timeout period has expired."},
  };
  fs.SetTimeLimit(std::chrono::milliseconds(200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->LocatePath("C:\\DATA", true);
    fs.AddFolder("C:\\DATA\\SUB");  // open again
    fs.RemoveFolder("C:\\DATA\\SUB");
    fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 1);
    c.close(fs);
    tree->LocatePath("C:\\DATA", true);
    const Strings before = Captions();
    Reset();

    std::uint32_t raised = 0;
    try {
      list->ApplyPath("C:\\DATA\\SUB");
    } catch (const EInOutError& e) {
      raised = e.ErrorCode();
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(list->Mask(), "*.*");
    if (c.raised != 0) {
      EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
      EXPECT_EQ(Captions(), before);
      EXPECT_EQ(tree->Directory(), "C:\\DATA\\");
      EXPECT_EQ(GetCurrentDir(), "C:\\DATA");
    } else {
      EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
      EXPECT_TRUE(Captions().empty());
      EXPECT_EQ(list->EmptyText(), c.reason);
      EXPECT_EQ(tree->Directory(), "C:\\DATA\\SUB\\");
    }
    fs.AnswerAgain("C:\\DATA\\SUB");
  }
}

}  // namespace
}  // namespace dv::test
