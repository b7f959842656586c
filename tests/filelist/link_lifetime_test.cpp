// The list's links never reach a destroyed component: a tree that outlives
// the list, and an edit box, label or tree destroyed while linked, in every
// order of destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "filelist/FileListView.h"
#include "navigation_fixture.h"

namespace dv::test {
namespace {

TEST_F(NavigationTest, ATreeThatOutlivesTheListNoLongerCallsIt) {
  TDirTree& t = LinkTree();
  list.reset();
  EXPECT_FALSE(t.OnDirChangeLink);
  t.LocatePath("D:\\WORK", false);
  EXPECT_EQ(reports, (Strings{"D:\\WORK\\"}));
  EXPECT_EQ(Listings(), 0);
}

TEST_F(NavigationTest, AnUnlinkedTreeGoesQuietWhenTheListIsDestroyed) {
  TDirTree& t = LinkTree();
  list->SetDirectoryTree(nullptr);
  list.reset();
  t.LocatePath("C:\\", false);
  EXPECT_EQ(reports, (Strings{"C:\\"}));
  EXPECT_EQ(Listings(), 0);
}

TEST_F(NavigationTest, ATreeDestroyedWhileLinkedIsDropped) {
  LinkTree();
  tree.reset();
  EXPECT_EQ(list->DirectoryTree(), nullptr);
  // A double-click on a folder row and a failed change no longer go to a tree.
  list->SetItemFocused(Row(" SUB"));
  list->DoubleClick();
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
  list->ChangeDirectory("A:\\");
  EXPECT_EQ(Messages(), (std::vector<MessageBox>{kDriveMessage}));
  EXPECT_EQ(list->CurrentDir(), "C:\\DATA");
}

TEST_F(NavigationTest, AnEditDestroyedWhileLinkedIsDropped) {
  auto edit = std::make_unique<TEdit>(nullptr);
  list->SetFileEdit(edit.get());
  edit.reset();
  EXPECT_EQ(list->FileEdit(), nullptr);
}

TEST_F(NavigationTest, ALabelDestroyedWhileLinkedIsDroppedAndTheOthersStillCount) {
  TWinControl form(nullptr);
  form.HandleNeeded();
  auto dirs = std::make_unique<TLabel>(nullptr);
  TLabel files(nullptr);
  auto bytes = std::make_unique<TLabel>(nullptr);
  for (TLabel* label : {dirs.get(), &files, bytes.get()}) label->SetParent(&form);
  list->SetCaptDirNum(dirs.get());
  list->SetCaptFileNum(&files);
  list->SetCaptFileSize(bytes.get());
  dirs.reset();
  bytes.reset();
  EXPECT_EQ(list->CaptDirNum(), nullptr);
  EXPECT_EQ(list->CaptFileSize(), nullptr);
  list->ChangeDirectory("D:\\WORK");
  EXPECT_EQ(list->CaptFileNum(), &files);
  EXPECT_NE(files.Caption(), "");
  list->SetCaptFileNum(nullptr);
}

// The four components, linked and in use, destroyed one by one in each of
// the 24 orders; whatever survives goes on working after each step.
TEST_F(NavigationTest, DestructionInEveryOrderIsSafe) {
  list.reset();
  std::array<int, 4> order = {0, 1, 2, 3};  // list, tree, edit, label
  int orders = 0;
  do {
    SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2] << order[3]);
    fs.SetCurrentDirectory("C:\\DATA");
    TWinControl form(nullptr);
    form.HandleNeeded();
    auto l = std::make_unique<TFileListView>(nullptr);
    auto t = std::make_unique<TDirTree>(nullptr);
    auto e = std::make_unique<TEdit>(nullptr);
    auto c = std::make_unique<TLabel>(nullptr);
    c->SetParent(&form);
    t->Loaded();
    l->SetFileType(TFileType{ftDirectory, ftNormal});
    l->SetDirectoryTree(t.get());
    l->SetFileEdit(e.get());
    l->SetCaptDirNum(c.get());
    l->SetCaptFileNum(c.get());
    t->LocatePath("C:\\DATA", true);

    for (int which : order) {
      switch (which) {
        case 0:
          l.reset();
          break;
        case 1:
          t.reset();
          break;
        case 2:
          e.reset();
          break;
        default:
          c.reset();
          break;
      }
      if (t) t->LocatePath(l ? "D:\\WORK" : "C:\\", false);
      if (l) {
        l->ChangeDirectory("A:\\");  // the recovery uses the tree when it is there
        l->SetItemFocused(l->Items().Count() > 0 ? l->Items()[0] : nullptr);
        l->DoubleClick();
        EXPECT_EQ(l->DirectoryTree(), t.get());
        EXPECT_EQ(l->FileEdit(), e.get());
        EXPECT_EQ(l->CaptDirNum(), c.get());
        EXPECT_EQ(l->CaptFileNum(), c.get());
      }
    }
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 24);
}

// The application's way: one owner destroys the list and the tree with
// itself, the one made last first; both orders of making them.
TEST_F(NavigationTest, AnOwnerDestroysTreeAndListInEitherOrder) {
  for (bool list_first : {true, false}) {
    SCOPED_TRACE(list_first ? "list made first" : "tree made first");
    fs.SetCurrentDirectory("C:\\DATA");
    auto form = std::make_unique<TWinControl>(nullptr);
    TFileListView* l = nullptr;
    TDirTree* t = nullptr;
    if (list_first) l = &MakeComponent<TFileListView>(*form);
    t = &MakeComponent<TDirTree>(*form);
    if (!list_first) l = &MakeComponent<TFileListView>(*form);
    t->Loaded();
    l->SetDirectoryTree(t);
    t->LocatePath("C:\\DATA\\SUB", true);
    EXPECT_EQ(l->CurrentDir(), "C:\\DATA\\SUB");
    form.reset();
  }
}

}  // namespace
}  // namespace dv::test
