// The tree and the list over the host's file system when it holds what a
// browser must live with: folders it may not read, folders removed while
// listed, link loops, dangling links, names the platform's paths cannot hold,
// the longest names, paths beyond the host's limit and a very large folder.
// Nothing may crash, lose a row it has shown, or name another entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "temp_tree.h"
#include "unprivileged.h"

namespace dv {
namespace {

using test::RunUnprivileged;
using test::TempTree;

std::vector<std::string> Captions(const TFileListView& list) {
  std::vector<std::string> captions;
  for (int i = 0; i < list.Items().Count(); ++i) captions.push_back(list.Items()[i]->Caption());
  return captions;
}

std::vector<std::string> ChildPaths(const TTreeNode& node) {
  std::vector<std::string> paths;
  for (int i = 0; i < node.Count(); ++i) paths.push_back(DirPathOf(node.Item(i)));
  return paths;
}

// The list of a folder with every kind of entry and its three count labels.
struct Listing {
  Listing() {
    list.SetCaptDirNum(&folders);
    list.SetCaptFileNum(&files);
    list.SetCaptFileSize(&bytes);
    list.SetFileType(TFileType{ftDirectory, ftNormal, ftHidden, ftSystem});
    list.SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
  }
  TLabel folders{nullptr}, files{nullptr}, bytes{nullptr};
  TFileListView list{nullptr};
};

class ComponentFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);  // the unprivileged child must reach it
    root = fs_.ToWindowsPath(tree_.Root());
    ASSERT_FALSE(root.empty());
    ChDir(root);
  }

  std::string Win(const std::string& rel) const { return root + "\\" + rel; }

  // A loaded tree walked to folder and expanded there.
  TTreeNode* Walk(TDirTree& tree, const std::string& folder) {
    tree.Loaded();
    return tree.LocatePath(folder, true);
  }

  TempTree tree_;  // puts the process's current directory back
  HostFileSystem fs_;
  HostShell shell_{fs_};
  HeadlessFrontEnd front_;
  const ScopedServices services_{&fs_, &shell_, nullptr, &front_};
  std::string root;
};

// A folder that may not be read shows no sub-folders in the tree; a list
// whose folder is closed meanwhile shows no rows on a refresh, zeros in its
// labels and the reason in its empty area, and raises nothing.
TEST_F(ComponentFaultTest, AFolderWithoutPermission) {
  tree_.Dir("closed");
  tree_.Dir("closed/sub");
  tree_.Dir("mine");
  tree_.Dir("mine/sub");
  tree_.File("mine/a.txt");
  ASSERT_EQ(chmod(tree_.Path("closed").c_str(), 0), 0);
  ASSERT_EQ(chown(tree_.Path("mine").c_str(), 65534, 65534), 0);

  const int failed = RunUnprivileged([&] {
    HostFileSystem fs;
    HostShell shell(fs);
    HeadlessFrontEnd front;
    const ScopedServices services(&fs, &shell, nullptr, &front);
    int first = 0;
    const auto check = [&first](int id, bool ok) {
      if (!ok && first == 0) first = id;
    };
    {
      TDirTree tree(nullptr);
      TTreeNode* node = Walk(tree, Win("closed"));
      check(1, node != nullptr);
      if (node != nullptr) check(2, node->Count() == 0 && !node->HasChildren());
    }
    ChDir(Win("mine"));
    Listing l;
    l.list.UpdateFileList();
    const std::vector<std::string> before = Captions(l.list);
    check(3, before.size() == 4);  // ".", "..", "sub", "a.txt"
    check(4, l.list.EmptyText().empty());
    if (chmod(tree_.Path("mine").c_str(), 0) != 0) return 100;
    try {
      l.list.UpdateFileList();
    } catch (const EInOutError&) {
      check(5, false);
    }
    check(6, Captions(l.list).empty() && l.list.EmptyText() == "Access is denied.");
    check(7, l.files.Caption() == "0" && l.folders.Caption() == "0");
    chmod(tree_.Path("mine").c_str(), 0755);
    return first;
  });
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0) << "check " << failed << " failed in the unprivileged child";
}

// Selecting a folder this user may not enter or read, whatever bits close
// it, makes it the list's folder, shown empty with the reason and zero
// counts; no dialog, no jump, and the tree shows it without an expand mark.
// A folder that is gone still gets the recovery dialog.
TEST_F(ComponentFaultTest, FoldersClosedToTheUserListAsEmptyWithTheReason) {
  struct Case {
    const char* name;
    mode_t mode;
    bool marked;
  };
  // "noenter" may be read, its sub-folder's name among the rest, but not
  // entered: it has no sub-folder to open either.
  const std::vector<Case> cases = {
      {"none", 0, false}, {"noread", 0311, false}, {"noenter", 0644, false}};
  tree_.Dir("open");
  tree_.File("open/a.txt");
  for (const Case& c : cases) {
    tree_.Dir(c.name);
    tree_.Dir(std::string(c.name) + "/sub");
    tree_.File(std::string(c.name) + "/f.txt");
    ASSERT_EQ(chmod(tree_.Path(c.name).c_str(), c.mode), 0);
  }
  // The unprivileged child removes "open" itself.
  ASSERT_EQ(chmod(tree_.Root().c_str(), 0777), 0);
  ASSERT_EQ(chown(tree_.Path("open").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(tree_.Path("open/a.txt").c_str(), 65534, 65534), 0);

  const int failed = RunUnprivileged([&] {
    HostFileSystem fs;
    HostShell shell(fs);
    HeadlessFrontEnd front;
    const ScopedServices services(&fs, &shell, nullptr, &front);
    int first = 0;
    const auto check = [&first](int id, bool ok) {
      if (!ok && first == 0) first = id;
    };
    TDirTree tree(nullptr);
    Listing l;
    l.list.SetDirectoryTree(&tree);
    TTreeNode* top = Walk(tree, root);
    if (top == nullptr) return 100;
    int id = 10;
    for (const Case& c : cases) {
      const std::string path = Win(c.name);
      TTreeNode* node = nullptr;
      for (int i = 0; i < top->Count(); ++i)
        if (DirPathOf(top->Item(i)) == path + "\\") node = top->Item(i);
      check(id + 1, node != nullptr && node->HasChildren() == c.marked);
      if (node == nullptr) continue;
      front.ClearEvents();
      tree.SetSelected(node);
      check(id + 2, l.list.CurrentDir() == path && Captions(l.list).empty());
      check(id + 3, l.list.EmptyText() == "Access is denied.");
      check(id + 4,
            l.folders.Caption() == "0" && l.files.Caption() == "0" && l.bytes.Caption() == "0");
      check(id + 5, tree.Selected() == node && tree.Directory() == path + "\\");
      for (const FrontEvent& event : front.Records())
        check(id + 6, event.kind == FrontEvent::Kind::Cursor);
      // Back to an open folder: its rows, no reason.
      tree.SetSelected(top);
      check(id + 7, !Captions(l.list).empty() && l.list.EmptyText().empty());
      id += 10;
    }
    // A folder removed meanwhile keeps the recovery dialog.
    TTreeNode* open = nullptr;
    for (int i = 0; i < top->Count(); ++i)
      if (DirPathOf(top->Item(i)) == Win("open\\")) open = top->Item(i);
    if (open == nullptr) return 99;
    std::error_code removed;
    std::filesystem::remove_all(tree_.Path("open"), removed);
    if (removed) return 97;
    front.ClearEvents();
    tree.SetSelected(open);
    const std::vector<std::string> events = front.Events();
    check(98, std::count(events.begin(), events.end(),
                         "MessageDlg mtError [mbYes] Drive not available, switching to current "
                         "drive") == 1);
    for (const Case& c : cases) chmod(tree_.Path(c.name).c_str(), 0755);
    return first;
  });
  for (const Case& c : cases) chmod(tree_.Path(c.name).c_str(), 0755);
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0) << "check " << failed << " failed in the unprivileged child";
}

// The listed folder removed: a refresh reports it and keeps the rows; the
// tree, asked again, shows the folder's parent without it.
TEST_F(ComponentFaultTest, AFolderRemovedWhileListed) {
  tree_.Dir("gone");
  tree_.Dir("gone/sub");
  for (int i = 0; i < 20; ++i) tree_.File("gone/f" + std::to_string(i) + ".txt");
  ChDir(Win("gone"));
  Listing l;
  l.list.UpdateFileList();
  const std::vector<std::string> before = Captions(l.list);
  ASSERT_EQ(before.size(), 23u);

  TDirTree tree(nullptr);
  TTreeNode* top = Walk(tree, root);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ChildPaths(*top), (std::vector<std::string>{Win("gone\\")}));

  ChDir(root);
  std::filesystem::remove_all(tree_.Path("gone"));
  try {
    l.list.UpdateFileList();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(Captions(l.list), before);
  EXPECT_EQ(l.files.Caption(), "20");
  EXPECT_EQ(GetCurrentDir(), root);

  // The node of the removed folder opens empty; its parent, read again, has none.
  TTreeNode* gone = top->Item(0);
  gone->Expand();
  EXPECT_EQ(gone->Count(), 0);
  top->Collapse();
  tree.CollapseReset(top);
  top->Expand();
  EXPECT_EQ(top->Count(), 0);
  EXPECT_THROW(tree.SetDirectory(Win("gone")), ENoValidDir);
}

// A folder that disappears in the middle of a listing: the rows shown are
// those read before, and the counts are the rows'.
TEST_F(ComponentFaultTest, AFolderRemovedDuringTheListing) {
  tree_.Dir("going");
  for (int i = 0; i < 2000; ++i) tree_.File("going/f" + std::to_string(i) + ".txt", "12");
  ChDir(Win("going"));

  // Removes the folder right after the next search has started.
  struct RemovingFileSystem final : FileSystem {
    RemovingFileSystem(HostFileSystem& h, std::string f) : host(h), folder(std::move(f)) {}
    std::uint32_t GetLogicalDrives() override { return host.GetLogicalDrives(); }
    unsigned GetDriveType(const std::string& r) override { return host.GetDriveType(r); }
    std::uint32_t GetFileAttributes(const std::string& p, std::uint32_t& e) override {
      return host.GetFileAttributes(p, e);
    }
    std::unique_ptr<FindSearch> FindFirstFile(const std::string& p, FindData& d,
                                              std::uint32_t& e) override {
      auto search = host.FindFirstFile(p, d, e);
      if (!folder.empty()) std::filesystem::remove_all(folder);
      folder.clear();
      return search;
    }
    std::string GetCurrentDirectory() override { return host.GetCurrentDirectory(); }
    std::uint32_t SetCurrentDirectory(const std::string& p) override {
      return host.SetCurrentDirectory(p);
    }
    HostFileSystem& host;
    std::string folder;
  } removing(fs_, tree_.Path("going"));

  Listing l;
  ASSERT_EQ(l.list.Items().Count(), 2002);
  const ScopedServices services(&removing, nullptr);
  l.list.UpdateFileList();
  const int rows = l.list.Items().Count();
  EXPECT_GE(rows, 1);
  EXPECT_LE(rows, 2002);
  EXPECT_EQ(l.list.DirCount() + l.list.FileCount(), rows);
  std::string counted = l.files.Caption();
  std::erase_if(counted, [](char c) { return c < '0' || c > '9'; });  // the digit groups
  EXPECT_EQ(counted, std::to_string(l.list.FileCount()));
}

// Links round in a circle are files of their own; a link to its own folder
// can be opened in the tree level after level until the host says no more.
TEST_F(ComponentFaultTest, SymbolicLinkLoops) {
  tree_.Link("b", "a");
  tree_.Link("a", "b");
  tree_.Link(".", "up");
  ChDir(root);
  Listing l;
  l.list.UpdateFileList();
  std::vector<std::string> captions = Captions(l.list);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{" .", " ..", " up", "a", "b"}));
  for (int column = 0; column < 4; ++column) l.list.ClickColumn(column);

  TDirTree tree(nullptr);
  TTreeNode* node = Walk(tree, root);
  ASSERT_NE(node, nullptr);
  int levels = 0;
  while (node->Count() > 0) {
    ASSERT_EQ(node->Count(), 1);
    node = node->Item(0);
    ASSERT_EQ(DirPathOf(node), DirPathOf(node->Parent()) + "up\\");
    node->Expand();
    ASSERT_LT(++levels, 200);
  }
  // The host follows at most 40 links in one path.
  EXPECT_GT(levels, 10);
  EXPECT_LT(levels, 60);
}

// A dangling link is a file row, never a folder of the tree.
TEST_F(ComponentFaultTest, DanglingSymbolicLinks) {
  tree_.Link("missing", "dangling");
  tree_.Dir("real");
  Listing l;
  l.list.UpdateFileList();
  std::vector<std::string> captions = Captions(l.list);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{" .", " ..", " real", "dangling"}));
  EXPECT_EQ(l.list.FileCount(), 1);

  TDirTree tree(nullptr);
  TTreeNode* node = Walk(tree, root);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ChildPaths(*node), (std::vector<std::string>{Win("real\\")}));
}

// Names as the host may store them are shown byte for byte and sorted; a name
// with "\" is not shown at all; a folder whose name holds a wildcard is shown
// but cannot be opened, and its neighbour is never opened in its place.
TEST_F(ComponentFaultTest, NamesThePlatformDoesNotExpect) {
  const std::string bad_file = "\xff\xfe-\xe9.txt";
  const std::string bad_dir = "half\xc3(";
  tree_.File(bad_file);
  tree_.Dir(bad_dir);
  tree_.Dir(bad_dir + "/inner");
  tree_.File("back\\slash.txt");
  tree_.File("star*");
  tree_.File("what?");
  tree_.Dir("a*b");
  tree_.Dir("a*b/inside");
  tree_.Dir("axb");
  tree_.Dir("axb/other");

  Listing l;
  l.list.UpdateFileList();
  for (int column = 0; column < 4; ++column) {
    l.list.ClickColumn(column);
    l.list.ClickColumn(column);
  }
  const std::vector<std::string> captions = Captions(l.list);
  const std::set<std::string> shown(captions.begin(), captions.end());
  EXPECT_EQ(shown, (std::set<std::string>{" .", " ..", " " + bad_dir, " a*b", " axb", bad_file,
                                          "star*", "what?"}));
  EXPECT_EQ(l.list.FileCount(), 3);

  TDirTree tree(nullptr);
  TTreeNode* top = Walk(tree, root);
  ASSERT_NE(top, nullptr);
  std::vector<std::string> paths = ChildPaths(*top);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{Win("a*b\\"), Win("axb\\"), Win(bad_dir + "\\")}));
  for (int i = 0; i < top->Count(); ++i) {
    TTreeNode* child = top->Item(i);
    child->Expand();
    const std::string path = DirPathOf(child);
    if (path == Win("a*b\\")) {
      EXPECT_EQ(child->Count(), 0);
    } else if (path == Win("axb\\")) {
      EXPECT_EQ(ChildPaths(*child), (std::vector<std::string>{path + "other\\"}));
    } else {
      EXPECT_EQ(ChildPaths(*child), (std::vector<std::string>{path + "inner\\"}));
    }
  }

  // Into the folder whose name is not UTF-8, and back.
  l.list.ChangeDirectory(Win(bad_dir));
  EXPECT_EQ(l.list.CurrentDir(), Win(bad_dir));
  EXPECT_EQ(Captions(l.list), (std::vector<std::string>{" .", " ..", " inner"}));
}

// The host's longest names, as a file row, a folder row and a tree node.
TEST_F(ComponentFaultTest, NamesOfTheHostsLongestLength) {
  const std::string file(255, 'f');
  std::string folder;
  for (int i = 0; i < 85; ++i) folder += "\xe2\x82\xac";  // 255 bytes of UTF-8
  tree_.File(file, "1234");
  tree_.Dir(folder);
  tree_.Dir(folder + "/" + std::string(255, 'd'));

  Listing l;
  l.list.UpdateFileList();
  std::vector<std::string> captions = Captions(l.list);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{" .", " ..", " " + folder, file}));
  EXPECT_EQ(l.bytes.Caption(), "4");

  TDirTree tree(nullptr);
  TTreeNode* top = Walk(tree, root);
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->Count(), 1);
  TTreeNode* node = top->Item(0);
  EXPECT_EQ(DirPathOf(node), Win(folder + "\\"));
  EXPECT_TRUE(node->HasChildren());
  node->Expand();
  EXPECT_EQ(ChildPaths(*node),
            (std::vector<std::string>{Win(folder + "\\" + std::string(255, 'd') + "\\")}));

  // Beyond what the current folder may be: the list stays where it was.
  const std::string listed = l.list.CurrentDir();
  l.list.ChangeDirectory(Win(folder));
  EXPECT_EQ(l.list.CurrentDir(), listed);
  EXPECT_EQ(GetCurrentDir(), listed);
}

// Folders deeper than the host's path limit: the tree opens down to the last
// folder the host can read and shows nothing below; the list and the tree
// refuse to go there and stay where they were.
TEST_F(ComponentFaultTest, PathsDeeperThanTheHostsLimit) {
  const std::string name(200, 'y');
  const std::string chain = tree_.DeepChain(name, 4096 + 400);
  const std::string host = tree_.Path(chain);
  std::string win = root + "\\" + chain;
  std::replace(win.begin(), win.end(), '/', '\\');

  TDirTree tree(nullptr);
  TTreeNode* node = Walk(tree, root);
  ASSERT_NE(node, nullptr);
  int levels = 0;
  while (node->Count() > 0) {
    node = node->Item(0);
    node->Expand();
    ASSERT_LT(++levels, 100);
  }
  EXPECT_GT(DirPathOf(node).size(), 3800u);
  EXPECT_EQ(tree.LocatePath(win, false), nullptr);
  EXPECT_THROW(tree.SetDirectory(win), ENoValidDir);

  ChDir(root);
  Listing l;
  l.list.UpdateFileList();
  const std::vector<std::string> before = Captions(l.list);
  l.list.ChangeDirectory(win);
  EXPECT_EQ(l.list.CurrentDir(), root);
  EXPECT_EQ(Captions(l.list), before);
}

// A folder of 100,000 entries is listed whole, counted right and sorted by
// every column; the tree shows its thousand sub-folders.
TEST_F(ComponentFaultTest, AFolderOfAHundredThousandEntries) {
  constexpr int kFolders = 1'000;
  constexpr int kFiles = 99'000;
  tree_.Crowd("big", kFolders, kFiles, ".txt");

  ChDir(Win("big"));
  Listing l;
  l.list.UpdateFileList();
  EXPECT_EQ(l.list.Items().Count(), kFolders + kFiles + 2);
  EXPECT_EQ(l.folders.Caption(), "1,002");
  EXPECT_EQ(l.files.Caption(), "99,000");
  EXPECT_EQ(l.bytes.Caption(), "0");
  l.list.ClickColumn(0);
  const std::vector<std::string> by_name = Captions(l.list);
  EXPECT_EQ(std::set<std::string>(by_name.begin(), by_name.end()).size(), by_name.size());
  for (int column = 1; column < 4; ++column) l.list.ClickColumn(column);
  EXPECT_EQ(l.list.Items().Count(), kFolders + kFiles + 2);

  TDirTree tree(nullptr);
  TTreeNode* node = Walk(tree, Win("big"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Count(), kFolders);
}

}  // namespace
}  // namespace dv
