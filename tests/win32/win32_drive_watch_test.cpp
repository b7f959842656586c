// The window kept true to drives and links on the real system: a mapped
// drive whose folder goes leaves the tree and the list, a drive that went
// unseen leaves the tree when its expand mark is clicked, and a link to a
// folder made in an open folder shows up in the tree.
#include <gtest/gtest.h>

#include <string>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "mapped_drive.h"
#include "platform/controls/Forms.h"
#include "platform/services/Services.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FolderWatcher.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32TreeWindow.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

class DriveWatchTest : public ::testing::Test {
 protected:
  DriveWatchTest() {
    temp.Dir("share");
    temp.Dir("share\\docs");
    temp.File("share\\notes.txt");
  }
  ~DriveWatchTest() override {
    Application().DestroyForms();
    ::SetCurrentDirectoryA(saved_.c_str());
  }

  TForm1& ShownForm(bool watching) {
    TForm1& form = Application().CreateForm<TForm1>();
    form.DirTree1->SetWatchChanges(watching);
    form.FileListView1->SetWatchChanges(watching);
    form.Show();
    ProcessPendingMessages();
    return form;
  }
  static TTreeNode* NodeOf(TDirTree& tree, const std::string& path) {
    for (int i = 0; i < tree.Items().Count(); ++i)
      if (CompareText(DirPathOf(tree.Items().Item(i)), path) == 0) return tree.Items().Item(i);
    return nullptr;
  }
  static int NativeDrives(HWND tree) {
    int count = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr;
         item = TreeView_GetNextSibling(tree, item))
      ++count;
    return count;
  }
  static bool Listed(const TFileListView& list, const std::string& caption) {
    for (int i = 0; i < list.Items().Count(); ++i)
      if (CompareText(list.Items()[i]->Caption(), caption) == 0) return true;
    return false;
  }
  // The window's loop and the watches' deliveries, a few seconds at most,
  // until done says so.
  template <class Done>
  bool Until(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      ProcessPendingMessages();
      watcher.Deliver();
      ProcessPendingMessages();
      ::Sleep(10);
    }
    return done();
  }
  std::string saved_ = [] {
    char dir[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(sizeof dir, dir);
    return std::string(dir);
  }();
  test::TempFolder temp;
  Win32FileSystem fs;
  Win32Shell shell;
  Win32FrontEnd front;
  Win32FolderWatcher watcher;
  ScopedServices services{&fs, &shell, nullptr, &front, &watcher};
};

// The folder behind a mapped drive is removed from outside while the drive's
// root is listed: the letter stays in the system's mask with no root behind
// it, and the drive leaves the tree, taking the list's old rows with it.
TEST_F(DriveWatchTest, AMappedDriveWhoseFolderWentLeavesTheTreeAndTheList) {
  test::MappedDrive drive(temp.Path("share"));
  if (!drive.Mapped()) GTEST_SKIP() << "no drive letter can be mapped here";
  TForm1& form = ShownForm(true);
  TDirTree& tree = *form.DirTree1;
  const std::string root = drive.Root();
  ASSERT_NE(NodeOf(tree, root), nullptr);
  tree.LocatePath(root, false);
  ProcessPendingMessages();
  ASSERT_EQ(CompareText(form.FileListView1->CurrentDir(), root), 0);
  ASSERT_TRUE(Listed(*form.FileListView1, "notes.txt"));

  // Removed by another program (on the host under Wine, where the watches'
  // handles do not let this one remove it).
  ::SetCurrentDirectoryA(saved_.c_str());  // the system keeps a current folder in use
  if (test::UnderWine())
    ASSERT_TRUE(test::RunOnHost({"/bin/rm", "-rf", test::HostPath(temp.Path("share"))}));
  else
    test::TempFolder::Remove(temp.Path("share"));
  ASSERT_EQ(::GetFileAttributesA(temp.Path("share").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Until([&] { return NodeOf(tree, root) == nullptr; })) << root << " stays";
  EXPECT_NE(CompareText(tree.Directory(), root), 0);
  EXPECT_TRUE(Until([&] { return !Listed(*form.FileListView1, "notes.txt"); }));
  EXPECT_EQ(NativeDrives(static_cast<HWND>(NativeWindowOf(tree))), tree.Items().TopLevelCount());
}

// A drive taken away while nothing tells the window (no watch, no F5): a
// click on its expand mark takes it from the tree instead of opening it
// empty with its mark kept.
TEST_F(DriveWatchTest, ADriveThatWentUnseenLeavesWhenItsMarkIsClicked) {
  test::MappedDrive drive(temp.Path("share"));
  if (!drive.Mapped()) GTEST_SKIP() << "no drive letter can be mapped here";
  TForm1& form = ShownForm(false);
  TDirTree& tree = *form.DirTree1;
  const std::string root = drive.Root();
  ASSERT_NE(NodeOf(tree, root), nullptr);
  const HWND native = static_cast<HWND>(NativeWindowOf(tree));
  const int before = NativeDrives(native);
  drive.Unmap();

  // The expand button of the drive's line, found as a person finds it.
  const auto* window = dynamic_cast<Win32TreeWindow*>(Win32Window::Of(&tree));
  ASSERT_NE(window, nullptr);
  HTREEITEM item = window->ItemOf(NodeOf(tree, root));
  ASSERT_NE(item, nullptr);
  TreeView_EnsureVisible(native, item);
  RECT line{};
  ASSERT_TRUE(TreeView_GetItemRect(native, item, &line, TRUE));
  POINT at{-1, (line.top + line.bottom) / 2};
  for (int x = 0; x < line.left && at.x < 0; ++x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, at.y};
    if (TreeView_HitTest(native, &hit) == item && (hit.flags & TVHT_ONITEMBUTTON) != 0) at.x = x;
  }
  ASSERT_GE(at.x, 0) << "no expand button";
  ::PostMessageA(native, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ::SendMessageA(native, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ProcessPendingMessages();

  EXPECT_EQ(NodeOf(tree, root), nullptr);
  EXPECT_EQ(NativeDrives(native), before - 1);
}

// A link to a folder made in a folder open in the tree shows up as its
// sub-folder without the folder being chosen again.
TEST_F(DriveWatchTest, ALinkToAFolderMadeInAnOpenFolderShowsUp) {
  temp.Dir("open");
  temp.Dir("open\\plain");
  TForm1& form = ShownForm(true);
  TDirTree& tree = *form.DirTree1;
  tree.LocatePath(temp.Path("open"), true);
  ProcessPendingMessages();
  TTreeNode* open = NodeOf(tree, temp.Path("open") + "\\");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->Expanded());
  ASSERT_EQ(open->Count(), 1);
  // Nothing reported yet.
  watcher.Deliver();
  ProcessPendingMessages();

  const std::string link = temp.Path("open\\linked");
  if (!test::MakeFolderLink(link, temp.Path("share"))) GTEST_SKIP() << "no link can be made here";
  EXPECT_TRUE(Until([&] { return NodeOf(tree, link + "\\") != nullptr; }));
  EXPECT_EQ(open->Count(), 2);
  test::RemoveFolderLink(link);
}

}  // namespace
}  // namespace dv
