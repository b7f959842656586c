// The list kept true to its folder: changes the folder watcher reports (and
// F5) list the folder again with the person's order, focus and selection
// kept, a burst of changes costs one listing, a watch that cannot be set
// leaves F5, and the keys the list answers itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "navigation_fixture.h"
#include "platform/memory/MemoryFolderWatcher.h"
#include "platform/system/RunTime.h"

namespace dv::test {
namespace {

constexpr std::uint16_t kF5 = 0x74, kEnter = 0x0D, kBackspace = 0x08;

class LiveRefresh : public NavigationTest {
 protected:
  LiveRefresh() {
    previous = InstallFolderWatcher(&watcher);
    list->SetDisplaySizeasKB(false);
    list->SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
  }
  ~LiveRefresh() override { InstallFolderWatcher(previous); }

  MemoryFolderWatcher watcher{fs};

 private:
  FolderWatcher* previous = nullptr;
};

TEST_F(LiveRefresh, AChangeIsListedOnlyWhenDeliveredAndOnlyWhileWatching) {
  fs.AddFile("C:\\DATA\\NEW.TXT", 5);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);  // off by default
  watcher.Deliver();
  EXPECT_EQ(Row("NEW.TXT"), nullptr);

  list->SetWatchChanges(true);
  EXPECT_TRUE(watcher.Watching("C:\\DATA"));
  fs.AddFile("C:\\DATA\\LATER.TXT", 6);
  Reset();
  EXPECT_EQ(Row("LATER.TXT"), nullptr);  // nothing before the delivery
  EXPECT_EQ(watcher.Deliver(), 1);
  EXPECT_NE(Row("LATER.TXT"), nullptr);
  EXPECT_NE(Row("NEW.TXT"), nullptr);
  EXPECT_EQ(Listings(), 1);
  fs.RemoveFile("C:\\DATA\\LATER.TXT");
  watcher.Deliver();
  EXPECT_EQ(Row("LATER.TXT"), nullptr);

  list->SetWatchChanges(false);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);
}

TEST_F(LiveRefresh, ABurstOfChangesIsOneListing) {
  list->SetWatchChanges(true);
  Reset();
  for (int i = 0; i < 200; ++i) fs.AddFile("C:\\DATA\\BUILD" + std::to_string(i) + ".O", i);
  EXPECT_EQ(watcher.Deliver(), 1);
  EXPECT_EQ(Listings(), 1);
  EXPECT_EQ(watcher.Deliver(), 0);
  EXPECT_EQ(Listings(), 1);
}

TEST_F(LiveRefresh, TheOrderFocusAndSelectionStayAcrossARefresh) {
  list->SetWatchChanges(true);
  // Largest first, by the Size column.
  list->ClickColumn(1);
  list->ClickColumn(1);
  ASSERT_TRUE(list->SortIndicatorDescending());
  const bool flags[] = {list->SortAscending(0), list->SortAscending(1)};
  list->SetItemFocused(Row("FILE2.TXT"));
  Row("FILE2.TXT")->SetSelected(true);

  for (const auto& change : {std::function<void()>([this] { fs.AddFile("C:\\DATA\\BIG", 99); }),
                             std::function<void()>([this] { list->NavigationKey(kF5); })}) {
    change();
    watcher.Deliver();
    EXPECT_EQ(Captions(), (Strings{" .", " ..", " FILEDIR", " SUB", "BIG", "FILEB.DOC", "FILE2.TXT",
                                   "FILE.TXT"}));
    EXPECT_EQ(list->SortIndicatorColumn(), 1);
    EXPECT_TRUE(list->SortIndicatorDescending());
    EXPECT_EQ(list->SortAscending(0), flags[0]);
    EXPECT_EQ(list->SortAscending(1), flags[1]);
    ASSERT_NE(list->ItemFocused(), nullptr);
    EXPECT_EQ(list->ItemFocused()->Caption(), "FILE2.TXT");
    EXPECT_EQ(list->SelectedName(), "FILE2.TXT");
  }
}

// The view stays where the person scrolled: the row that stood at the top
// stands there again, also when rows came before it; when it went, the row
// now at its place does.
TEST_F(LiveRefresh, TheScrollPositionStaysAcrossARefresh) {
  for (int i = 0; i < 60; ++i) fs.AddFile("C:\\DATA\\M" + std::to_string(100 + i), 1);
  list->SetWatchChanges(true);
  list->NavigationKey(kF5);
  list->WindowScrolled(30);  // as the window reports a person's scrolling
  const std::string top = list->Items().Item(30)->Caption();
  fs.AddFile("C:\\DATA\\A1", 1);
  fs.AddFile("C:\\DATA\\A2", 1);
  front.ClearNotices();
  watcher.Deliver();
  EXPECT_EQ(list->Items().Item(list->TopIndex())->Caption(), top);
  EXPECT_EQ(list->TopIndex(), 32);
  const std::vector<WindowNotice> notices = front.Notices(*list);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().change, WindowChange::ScrolledTo);
  EXPECT_EQ(notices.back().index, 32);
  EXPECT_EQ(notices.back().count, TCustomListView::kScrollToTop);

  fs.RemoveFile("C:\\DATA\\" + top);
  watcher.Deliver();
  EXPECT_EQ(list->TopIndex(), 32);
}

TEST_F(LiveRefresh, TheWatchFollowsTheListedFolder) {
  list->SetWatchChanges(true);
  list->ChangeDirectory("C:\\DATA\\SUB");
  EXPECT_TRUE(watcher.Watching("C:\\DATA\\SUB"));
  EXPECT_FALSE(watcher.Watching("C:\\DATA"));
  EXPECT_EQ(watcher.ActiveWatches(), 1u);
  // The listed folder removed: the refresh fails quietly; nothing else moves.
  fs.RemoveFolder("C:\\DATA\\SUB");
  Reset();
  watcher.Deliver();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
}

TEST_F(LiveRefresh, AListedFolderRemovedMovesTreeAndListToItsParent) {
  LinkTree();
  tree->SetWatchChanges(true);
  list->SetWatchChanges(true);
  tree->LocatePath("C:\\DATA\\SUB", true);
  ASSERT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  fs.AddFolder("C:\\DATA\\NEWDIR");
  fs.RemoveFolder("C:\\DATA\\SUB");
  Reset();
  watcher.Deliver();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(TreeSelection(), "C:\\DATA\\");
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_EQ(Captions(),
            (Strings{" .", " ..", " FILEDIR", " NEWDIR", "FILE.TXT", "FILE2.TXT", "FILEB.DOC"}));
  EXPECT_TRUE(watcher.Watching("C:\\DATA"));
  EXPECT_FALSE(watcher.Watching("C:\\DATA\\SUB"));
}

TEST_F(LiveRefresh, AWatchThatCannotBeSetLeavesF5) {
  watcher.SetRefusing(true);
  list->SetWatchChanges(true);
  EXPECT_EQ(watcher.ActiveWatches(), 0u);
  fs.AddFile("C:\\DATA\\NEW.TXT", 5);
  watcher.Deliver();
  EXPECT_EQ(Row("NEW.TXT"), nullptr);
  Reset();
  EXPECT_TRUE(list->NavigationKey(kF5));
  EXPECT_NE(Row("NEW.TXT"), nullptr);
  EXPECT_TRUE(front.Events().size() >= 2u);  // a listing, without any message
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LiveRefresh, EnterOpensTheFocusedFolderBackspaceGoesUp) {
  LinkTree();
  tree->LocatePath("C:\\DATA", true);
  list->SetItemFocused(Row("FILE.TXT"));
  EXPECT_FALSE(list->NavigationKey(kEnter));  // a file row: nothing here
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  list->SetItemFocused(Row(" SUB"));
  EXPECT_TRUE(list->NavigationKey(kEnter));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA\\SUB");
  EXPECT_EQ(TreeSelection(), "C:\\DATA\\SUB\\");
  EXPECT_TRUE(list->NavigationKey(kBackspace));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  EXPECT_TRUE(list->NavigationKey(kBackspace));
  EXPECT_EQ(list->CurrentDir(), "C:\\");
  EXPECT_EQ(TreeSelection(), "C:\\");
  EXPECT_FALSE(list->NavigationKey(kBackspace));  // a root has no parent
  EXPECT_FALSE(list->NavigationKey('A'));

  // Through the keyboard: the list's own answer comes after OnKeyDown, which
  // may swallow the key.
  list->SetItemFocused(Row(" DATA"));
  std::uint16_t key = kEnter;
  list->UserKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  list->OnKeyDown = [](TObject*, std::uint16_t& k, TShiftState) {
    if (k == kBackspace) k = 0;
  };
  key = kBackspace;
  list->UserKeyDown(key, 0);
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
}

// A move by a key leaves a place to go on from: the first row after Enter
// into a folder, kept without a notification of its own (the tree's and the
// list's are those of the move alone); the folder come from, chosen, after
// Backspace or Enter on "..".
TEST_F(LiveRefresh, AMoveByAKeyKeepsAPlaceInTheFolderReached) {
  LinkTree();
  tree->LocatePath("C:\\DATA", true);
  Strings state_changes;
  list->OnChange = [&](TObject*, TListItem* item, int change) {
    if (change == 0) changes.push_back(item != nullptr ? item->Caption() : "(none)");
    if (change == ctState) state_changes.push_back(item->Caption());
  };
  list->OnChanging = [&](TObject*, TListItem* item, int change, bool&) {
    if (change == ctState) state_changes.push_back("asked " + item->Caption());
  };
  struct Step {
    const char* focused;  // the row Enter opens; null for Backspace
    const char* reached;
    const char* place;  // the row focused afterwards
  };
  for (const Step& step :
       {Step{" SUB", "C:\\DATA\\SUB", " ."}, Step{" ..", "C:\\DATA", " SUB"},
        Step{nullptr, "C:\\", " DATA"}, Step{" DATA", "C:\\DATA", " ."},
        Step{" FILEDIR", "C:\\DATA\\FILEDIR", " ."}, Step{nullptr, "C:\\DATA", " FILEDIR"}}) {
    SCOPED_TRACE(step.reached);
    if (step.focused != nullptr) list->SetItemFocused(Row(step.focused));
    Reset();
    state_changes.clear();
    ASSERT_TRUE(list->NavigationKey(step.focused != nullptr ? kEnter : kBackspace));
    EXPECT_EQ(list->CurrentDir(), step.reached);
    ASSERT_NE(list->ItemFocused(), nullptr);
    EXPECT_EQ(list->ItemFocused()->Caption(), step.place);
    EXPECT_EQ(reports, Strings{TreeSelection()});
    EXPECT_EQ(Scrolled().back(), list->ItemFocused());
    if (std::string(step.place) != " .") {
      EXPECT_TRUE(list->ItemFocused()->Selected());
      continue;
    }
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(state_changes.empty());
  }

  // A key that moves nowhere leaves the focus where it was.
  list->SetItemFocused(Row("FILE.TXT"));
  EXPECT_FALSE(list->NavigationKey(kEnter));
  EXPECT_EQ(list->ItemFocused(), Row("FILE.TXT"));
}

TEST_F(LiveRefresh, TypeAheadFindsAFolderByItsNameWithoutTheBlank) {
  struct Case {
    const char* typed;
    const char* found;  // null: none
  };
  for (const Case& c : {Case{"sub", " SUB"}, Case{"FILED", " FILEDIR"}, Case{"file2", "FILE2.TXT"},
                        Case{"f", " FILEDIR"}, Case{"zz", nullptr}}) {
    SCOPED_TRACE(c.typed);
    list->ClearSelection();
    EXPECT_EQ(list->TypeAhead(c.typed), c.found != nullptr);
    if (c.found == nullptr) continue;
    ASSERT_NE(list->ItemFocused(), nullptr);
    EXPECT_EQ(list->ItemFocused()->Caption(), c.found);
    EXPECT_EQ(list->SelectedName(), c.found);
  }
}

// A row renamed from outside keeps the focus and selection it had: the row
// that went and the one that came in the same re-read, a folder for a folder
// or a file of the same size and time. Any doubt leaves them lost.
TEST_F(LiveRefresh, FocusAndSelectionFollowARenamedRow) {
  struct Case {
    const char* name;
    std::vector<const char*> kept;  // focused first, all selected
    std::function<void(MemoryFileSystem&)> change;
    std::vector<const char*> after;  // the kept rows now (empty: lost)
  };
  const auto rename = [](const char* from, const char* to, std::uint64_t size) {
    return [=](MemoryFileSystem& disk) {
      disk.RemoveFile(std::string("C:\\DATA\\") + from);
      disk.AddFile(std::string("C:\\DATA\\") + to, size);
    };
  };
  const Case cases[] = {
      {"a file renamed", {"FILE2.TXT"}, rename("FILE2.TXT", "NOTES.MD", 20), {"NOTES.MD"}},
      {"two selected renamed",
       {"FILE.TXT", "FILEB.DOC"},
       [&](MemoryFileSystem& disk) {
         rename("FILE.TXT", "A.TXT", 10)(disk);
         rename("FILEB.DOC", "Z.DOC", 30)(disk);
       },
       {"A.TXT", "Z.DOC"}},
      {"a folder renamed",
       {" FILEDIR"},
       [](MemoryFileSystem& disk) { disk.MoveFolder("C:\\DATA\\FILEDIR", "C:\\DATA\\PAPERS"); },
       {" PAPERS"}},
      {"removed, another file came", {"NOTES.MD"}, rename("NOTES.MD", "OTHER.TXT", 21), {}},
      {"two of a kind went, two came",
       {"A.TXT"},
       [&](MemoryFileSystem& disk) {
         disk.AddFile("C:\\DATA\\TWIN.TXT", 10);
         list->NavigationKey(kF5);
         rename("A.TXT", "B1.TXT", 10)(disk);
         rename("TWIN.TXT", "B2.TXT", 10)(disk);
       },
       {}},
  };
  list->SetWatchChanges(true);
  list->SetMultiSelect(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ClearSelection();
    list->SetItemFocused(Row(c.kept.front()));
    for (const char* caption : c.kept) Row(caption)->SetSelected(true);
    c.change(fs);
    watcher.Deliver();
    Strings selected;
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i]->Selected()) selected.push_back(list->Items()[i]->Caption());
    EXPECT_EQ(selected, Strings(c.after.begin(), c.after.end()));
    if (c.after.empty()) {
      EXPECT_EQ(list->ItemFocused(), nullptr);
    } else {
      ASSERT_NE(list->ItemFocused(), nullptr);
      EXPECT_EQ(list->ItemFocused()->Caption(), c.after.front());
    }
  }
}

}  // namespace
}  // namespace dv::test
