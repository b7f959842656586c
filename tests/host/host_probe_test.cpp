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

}  // namespace
}  // namespace dv
