// The run-time library's services over the host backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::TempTree;

// Runs the run-time library's search and folder calls against a real temporary tree, with the host
// backends installed as the services for as long as the scoped object lives. ChDir sets the folder
// from which the later relative names are read, so the steps depend on their order.
TEST(HostRunTime, SearchesAndChangesFoldersThroughTheInstalledBackend) {
  TempTree tree;
  tree.Dir("sub");
  tree.Dir(".hidden-dir");
  tree.File("a.txt");
  tree.File(".hidden.txt");
  HostFileSystem fs;
  HostShell shell(fs);
  const ScopedServices services(&fs, &shell);

  ChDir(fs.ToWindowsPath(tree.Root()));
  std::vector<std::string> names;
  TSearchRec f;
  {
    const SearchGuard guard(f);
    for (int r = FindFirst("*.*", faDirectory, f); r == 0; r = FindNext(f)) names.push_back(f.Name);
  }
  std::sort(names.begin(), names.end());
  // Neither dot name from the tree comes back, since the search asks for folders but not for
  // hidden entries.
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "sub"}));
  EXPECT_EQ(f.FindHandle, nullptr);

  EXPECT_TRUE(FileExists("a.txt"));
  EXPECT_FALSE(FileExists("sub"));
  EXPECT_TRUE(DirectoryExists("SUB"));
  ChDir("sub");
  EXPECT_EQ(GetCurrentDir(), fs.ToWindowsPath(tree.Path("sub")));
  try {
    ChDir("missing");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.Message(), "File not found");
  }
  // The failed change must leave the current folder as it was.
  EXPECT_EQ(GetCurrentDir(), fs.ToWindowsPath(tree.Path("sub")));
}

}  // namespace
}  // namespace dv
