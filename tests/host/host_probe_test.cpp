// The tree's probe of many folders at once on the host gives the marks that
// one search after another gives.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/HostFileSystem.h"
#include "temp_tree.h"
#include "unprivileged.h"

namespace dv {
namespace {

TEST(HostProbeTest, ProbesAtOnceGiveTheMarksOfOneSearchAfterAnother) {
  test::TempTree tree;
  for (const char* parent : {"plain", "files", "hidden", "Mixed", "locked"}) tree.Dir(parent);
  tree.Dir("plain/sub");     // a sub-folder
  tree.File("files/a.txt");  // files only
  tree.Dir("empty");         // nothing
  tree.Dir("hidden/.sub");   // a hidden sub-folder only
  tree.Dir("target");        // reached through a link:
  tree.Dir("linked");
  tree.Link("../target", "linked/to_folder");  // a link to a folder is one
  tree.Dir("dangling");
  tree.Link("nowhere", "dangling/gone");  // a dangling link is a file
  tree.Dir("fifo");
  ASSERT_EQ(mkfifo(tree.Path("fifo/pipe").c_str(), 0644), 0);  // a system file
  tree.Dir("Mixed/Inner");                                     // asked in another letter case
  tree.Dir("locked/sub", 0755);
  chmod(tree.Path("locked").c_str(), 0);  // cannot be read (root may still)

  HostFileSystem fs;
  const std::string root = fs.ToWindowsPath(tree.Root()) + "\\";
  std::vector<std::string> folders;
  for (const char* name : {"plain", "files", "empty", "hidden", "linked", "dangling", "fifo",
                           "MIXED", "locked", "missing", "plain\\sub"})
    folders.push_back(root + name + "\\");
  for (const std::uint32_t exclude : {0x0Eu, 0x0Cu, 0x0Au, 0x08u}) {
    const std::vector<bool> at_once = fs.HaveSubFolders(folders, exclude);
    const std::vector<bool> serial = fs.FileSystem::HaveSubFolders(folders, exclude);
    EXPECT_EQ(at_once, serial) << exclude;
  }
  const std::vector<bool> marks = fs.HaveSubFolders(folders, 0x0E);
  EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false, true, false, false, true, marks[8],
                                      false, false}));
  EXPECT_TRUE(fs.HaveSubFolders(folders, 0x0C)[3]);  // hidden ones admitted
  chmod(tree.Path("locked").c_str(), 0755);
}

// A folder of another owner that this user may read but not enter (its
// names, a sub-folder's among them, can be listed) offers nothing to open:
// no mark, like a folder that cannot be read at all.
TEST(HostProbeTest, AFolderThatMayBeReadButNotEnteredHasNoMark) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder of another owner needs root to make";
  test::TempTree tree;
  for (const char* name : {"readonly", "closed", "open"}) {
    tree.Dir(name);
    tree.Dir(std::string(name) + "/sub");
  }
  ASSERT_EQ(chmod(tree.Path("readonly").c_str(), 0744), 0);
  ASSERT_EQ(chmod(tree.Path("closed").c_str(), 0700), 0);
  ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);
  const int failed = test::RunUnprivileged([&] {
    HostFileSystem fs;
    const std::string root = fs.ToWindowsPath(tree.Root()) + "\\";
    const std::vector<bool> marks =
        fs.HaveSubFolders({root + "readonly\\", root + "closed\\", root + "open\\"}, 0x0E);
    if (marks != std::vector<bool>{false, false, true}) return 1;
    // The serial probe of the default answers alike where it can read.
    if (fs.FileSystem::HaveSubFolders({root + "open\\"}, 0x0E) != std::vector<bool>{true}) return 2;
    return 0;
  });
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace dv
