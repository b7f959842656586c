// The shell's names and the shared system image lists from SHGetFileInfoA.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32Shell.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::TempFolder;

class Win32ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    t_.Dir("Folder");
    t_.File("a.txt");
    t_.File("b.txt");
  }
  dv::SHFILEINFO Info(const std::string& path, unsigned flags, ImageListHandle* list = nullptr) {
    dv::SHFILEINFO info;
    const ImageListHandle h = shell_.GetFileInfo(path, 0, info, flags);
    if (list != nullptr) *list = h;
    return info;
  }

  TempFolder t_;
  Win32Shell shell_;
};

TEST_F(Win32ShellTest, TheSystemListsAreSharedAndOneIndexStandsForOneKind) {
  constexpr unsigned kSmall = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
  ImageListHandle small = 0, large = 0, again = 0;
  Info("", kSmall, &small);  // an empty path asks only for the list
  Info("", SHGFI_SYSICONINDEX | SHGFI_LARGEICON, &large);
  EXPECT_NE(small, 0u);
  EXPECT_NE(large, 0u);
  EXPECT_NE(small, large);
  const int a = Info(t_.Path("a.txt"), kSmall, &again).iIcon;
  EXPECT_EQ(again, small);
  EXPECT_EQ(Info(t_.Path("b.txt"), kSmall).iIcon, a);
  EXPECT_NE(Info(t_.Path("Folder"), kSmall).iIcon, a);
  EXPECT_TRUE(shell_.IconName(a).empty());
}

TEST_F(Win32ShellTest, NamesComeFromTheShell) {
  EXPECT_EQ(Info(t_.Path("a.txt"), SHGFI_DISPLAYNAME).szDisplayName, "a.txt");
  EXPECT_EQ(Info(t_.Path("a.txt"), SHGFI_TYPENAME).szTypeName, "Text Document");
  EXPECT_EQ(Info(t_.Path("Folder"), SHGFI_DISPLAYNAME).szDisplayName, "Folder");
  EXPECT_NE(Info("C:\\", SHGFI_DISPLAYNAME).szDisplayName.find("(C:)"), std::string::npos);
}

}  // namespace
}  // namespace dv
