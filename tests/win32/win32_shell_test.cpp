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

// Every answer kept for a kind is the one the shell gives each entry of it:
// files of one extension in any letter case, plain and read-only folders,
// programs and icons (which have their own), roots and display names.
TEST_F(Win32ShellTest, KeptAnswersAreTheShellsOwnForEveryEntry) {
  char program[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  ASSERT_TRUE(::CopyFileA(program, t_.Path("tool.exe").c_str(), FALSE));
  t_.File("empty.exe");
  t_.File("c.TXT");
  t_.File("d.Txt");
  t_.File("noext");
  t_.File("other");
  t_.File("e.zzq");
  t_.Dir("Second");
  t_.Dir("Marked");
  t_.Attributes("Marked", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  t_.Dir("x.txt");  // a folder named like a file
  const std::string names[] = {"a.txt",  "b.txt",  "c.TXT",    "d.Txt",     "noext",
                               "other",  "e.zzq",  "tool.exe", "empty.exe", "Folder",
                               "Second", "Marked", "x.txt"};
  for (const unsigned flags :
       {SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME, SHGFI_SYSICONINDEX | SHGFI_SMALLICON,
        SHGFI_SYSICONINDEX | SHGFI_LARGEICON | SHGFI_TYPENAME,
        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME}) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::string& name : names) {
        const std::string path = t_.Path(name);
        dv::SHFILEINFO kept;
        dv::SHFILEINFO own;
        const ImageListHandle kept_list = shell_.GetFileInfo(path, 0, kept, flags);
        const ImageListHandle own_list = QueryShell(path, 0, own, flags);
        EXPECT_EQ(kept_list, own_list) << name << " " << flags;
        EXPECT_EQ(kept.iIcon, own.iIcon) << name << " " << flags;
        EXPECT_EQ(kept.szTypeName, own.szTypeName) << name << " " << flags;
        EXPECT_EQ(kept.szDisplayName, own.szDisplayName) << name << " " << flags;
      }
    }
  }
  dv::SHFILEINFO root;
  dv::SHFILEINFO own;
  shell_.GetFileInfo("C:\\", 0, root, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  QueryShell("C:\\", 0, own, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(root.iIcon, own.iIcon);
}

}  // namespace
}  // namespace dv
