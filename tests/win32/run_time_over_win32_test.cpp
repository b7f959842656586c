// The run-time library's services and the folder scan over the real API:
// the attribute mask of the search, the strict change with its messages, the
// existence tests and the drives and sub-folders the tree offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dirtree/FolderScan.h"
#include "platform/base/Exceptions.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Shell.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::TempFolder;

// Builds a small real folder tree for each test and installs the Win32 file system and shell as
// the current services, so that the free functions under test reach the system itself. Hidden,
// system and read-only entries stand beside plain ones, and the tests tell from the names that
// come back which attribute bits keep an entry out.
class RunTimeOverWin32Test : public testing::Test {
 protected:
  void SetUp() override {
    t_.Dir("Sub");
    t_.Dir("HiddenDir");
    t_.Attributes("HiddenDir", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    t_.Dir("SystemDir");
    t_.Attributes("SystemDir", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
    t_.File("a.txt");
    t_.File("Hidden.dat");
    t_.Attributes("Hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    t_.File("ReadOnly.dat");
    t_.Attributes("ReadOnly.dat", FILE_ATTRIBUTE_READONLY);
  }

  // A nonzero result from either call ends the loop, so a search that fails to start gives an
  // empty list, not an error.
  std::vector<std::string> Found(int attr) {
    std::vector<std::string> names;
    TSearchRec f;
    SearchGuard guard(f);
    for (int r = FindFirst(t_.Path("*.*"), attr, f); r == 0; r = FindNext(f))
      names.push_back(f.Name);
    // The sort goes by bytes, capitals before small letters, so the expected lists put
    // "ReadOnly.dat" before "a.txt".
    std::sort(names.begin(), names.end());  // the system's own order is not promised
    return names;
  }

  TempFolder t_;
  Win32FileSystem fs;
  Win32Shell shell;
  // Declared after fs and shell because it holds their addresses: it is built after them and
  // destroyed before them.
  ScopedServices services{&fs, &shell};
};

TEST_F(RunTimeOverWin32Test, TheMaskKeepsOutHiddenSystemAndFolderEntriesItLacks) {
  using V = std::vector<std::string>;
  // ReadOnly.dat is listed although the mask lacks the read-only bit: that bit does not keep an
  // entry out.
  EXPECT_EQ(Found(0), (V{"ReadOnly.dat", "a.txt"}));
  EXPECT_EQ(Found(faDirectory), (V{".", "..", "ReadOnly.dat", "Sub", "a.txt"}));
  // HiddenDir needs both bits. SystemDir still stays out, as the system bit is missing.
  EXPECT_EQ(Found(faDirectory | faHidden),
            (V{".", "..", "Hidden.dat", "HiddenDir", "ReadOnly.dat", "Sub", "a.txt"}));
  EXPECT_EQ(Found(faAnyFile),
            (V{".", "..", "Hidden.dat", "HiddenDir", "ReadOnly.dat", "Sub", "SystemDir", "a.txt"}));
}

TEST_F(RunTimeOverWin32Test, AStrictChangeRaisesTheCodesMessage) {
  struct Case {
    std::string dir;
    std::uint32_t code;
    const char* message;
  };
  // In turn: the last part is missing, a parent is missing, and the path names a file.
  const Case cases[] = {
      {t_.Path("nope"), 2, "File not found"},
      {t_.Path("nope\\x"), 3, "Invalid filename"},
      {t_.Path("a.txt"), 267, "I/O error 267"},
  };
  // Gives a known starting folder, against which each failed change is checked to have moved
  // nothing.
  ChDir(t_.Path("Sub"));
  for (const Case& c : cases) {
    try {
      ChDir(c.dir);
      ADD_FAILURE() << c.dir;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.dir;
      EXPECT_EQ(e.Message(), c.message) << c.dir;
    }
    EXPECT_EQ(GetCurrentDir(), t_.Path("Sub"));
  }
}

TEST_F(RunTimeOverWin32Test, ExistenceTestsTellFoldersFromFiles) {
  EXPECT_TRUE(DirectoryExists(t_.Path("Sub")));
  EXPECT_FALSE(DirectoryExists(t_.Path("a.txt")));
  EXPECT_FALSE(DirectoryExists(t_.Path("nope")));
  // The bare names below are resolved against the current folder.
  ChDir(t_.Root());
  EXPECT_TRUE(FileExists("a.txt"));
  EXPECT_TRUE(FileExists("A.TXT"));
  EXPECT_FALSE(FileExists("Sub"));
  // The pattern would match a.txt in a search, but it is not itself a file's name.
  EXPECT_FALSE(FileExists("*.txt"));
}

TEST_F(RunTimeOverWin32Test, TheScanOffersTheVisibleSubFoldersUnlessTheMaskLetsMoreIn) {
  auto scan = [&](int attr) {
    std::vector<std::string> paths;
    ScanSubDirs(t_.Root() + "\\", attr, [&](const std::string& p) {
      paths.push_back(p);
      return true;
    });
    std::sort(paths.begin(), paths.end());
    return paths;
  };
  using V = std::vector<std::string>;
  // Unlike the plain search with this mask, the scan leaves out ".", ".." and the files.
  EXPECT_EQ(scan(faDirectory), (V{t_.Path("Sub\\")}));
  EXPECT_EQ(scan(faDirectory | faHidden | faSysFile),
            (V{t_.Path("HiddenDir\\"), t_.Path("Sub\\"), t_.Path("SystemDir\\")}));
  EXPECT_EQ(scan(faDirectory), scan(faDirectory | faArchive | faReadOnly));
}

TEST_F(RunTimeOverWin32Test, TheDrivesOfferedIncludeTheSystemDrive) {
  const std::vector<std::string> drives = ListDrives();
  EXPECT_NE(std::find(drives.begin(), drives.end(), "C:\\"), drives.end());
  // Three characters are the letter, the colon and the backslash, as in "C:\".
  for (const std::string& root : drives) EXPECT_EQ(root.size(), 3u) << root;
}

}  // namespace
}  // namespace dv
