// The shell's names and the shared system image lists from SHGetFileInfoA.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32FileSystem.h"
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

// Entries of every kind the shell tells apart: files of one extension in any
// letter case, registered or not (with several dots, letters beyond ASCII),
// plain and read-only folders, programs and icons (which have their own),
// folders named like files.
std::vector<std::string> MakeEntriesOfEveryKind(const TempFolder& t) {
  char program[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  EXPECT_TRUE(::CopyFileA(program, t.Path("tool.exe").c_str(), FALSE));
  t.File("empty.exe");
  t.File("c.TXT");
  t.File("d.Txt");
  t.File("noext");
  t.File("other");
  t.File("e.zzq");
  t.File("f.ZZQ");
  t.File("g.tar.zzq");
  t.File("h.z\xE4q");
  t.Dir("Second");
  t.Dir("Marked");
  t.Attributes("Marked", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  t.Dir("x.txt");
  t.Dir("y.zzq");
  return {"a.txt",  "b.txt",  "c.TXT",     "d.Txt",    "noext",    "other",
          "e.zzq",  "f.ZZQ",  "g.tar.zzq", "h.z\xE4q", "tool.exe", "empty.exe",
          "Folder", "Second", "Marked",    "x.txt",    "y.zzq"};
}

constexpr unsigned kListFlags[] = {SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME,
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON,
                                   SHGFI_SYSICONINDEX | SHGFI_LARGEICON | SHGFI_TYPENAME,
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME,
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON,
                                   SHGFI_DISPLAYNAME};

void ExpectShellsOwn(Win32Shell& shell, const std::string& path, unsigned flags) {
  dv::SHFILEINFO kept;
  dv::SHFILEINFO own;
  const ImageListHandle kept_list = shell.GetFileInfo(path, 0, kept, flags);
  const ImageListHandle own_list = QueryShell(path, 0, own, flags);
  EXPECT_EQ(kept_list, own_list) << path << " " << flags;
  EXPECT_EQ(kept.iIcon, own.iIcon) << path << " " << flags;
  EXPECT_EQ(kept.szTypeName, own.szTypeName) << path << " " << flags;
  EXPECT_EQ(kept.szDisplayName, own.szDisplayName) << path << " " << flags;
}

// Every answer kept for a kind is the one the shell gives each entry of it,
// roots, display names and the current folder included.
TEST_F(Win32ShellTest, KeptAnswersAreTheShellsOwnForEveryEntry) {
  const std::vector<std::string> names = MakeEntriesOfEveryKind(t_);
  for (const unsigned flags : kListFlags)
    for (int pass = 0; pass < 2; ++pass)
      for (const std::string& name : names) ExpectShellsOwn(shell_, t_.Path(name), flags);
  // The tree names its folders with a closing separator.
  for (const unsigned flags : kListFlags)
    for (const char* name : {"Folder", "Second", "Marked", "x.txt"})
      ExpectShellsOwn(shell_, t_.Path(name) + "\\", flags);
  // An empty path stands for the current folder, plain, marked or a root.
  for (const std::string& current : {t_.Root(), t_.Path("Marked"), std::string("C:\\")}) {
    ASSERT_TRUE(::SetCurrentDirectoryA(current.c_str())) << current;
    for (const unsigned flags : kListFlags) ExpectShellsOwn(shell_, "", flags);
  }
  dv::SHFILEINFO root;
  dv::SHFILEINFO own;
  shell_.GetFileInfo("C:\\", 0, root, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  QueryShell("C:\\", 0, own, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(root.iIcon, own.iIcon);
}

// A listing asks about each entry while its search is open, by a full path
// from a pattern that may be relative to the current folder.
TEST_F(Win32ShellTest, EntriesAskedDuringTheirSearchHaveTheShellsOwnAnswers) {
  const std::vector<std::string> names = MakeEntriesOfEveryKind(t_);
  ASSERT_TRUE(::SetCurrentDirectoryA(t_.Root().c_str()));
  Win32FileSystem fs;
  for (const std::string& pattern : {std::string("*.*"), t_.Path("*")}) {
    for (const unsigned flags : kListFlags) {
      FindData found;
      std::uint32_t error = 0;
      const auto search = fs.FindFirstFile(pattern, found, error);
      ASSERT_NE(search, nullptr) << pattern;
      std::size_t seen = 0;
      do {
        if (found.Name == "." || found.Name == "..") continue;
        ++seen;
        ExpectShellsOwn(shell_, t_.Path(found.Name), flags);
      } while (search->Next(found, error));
      EXPECT_EQ(seen, names.size()) << pattern;
    }
  }
}

// What a finished search found says nothing of the entry afterwards.
TEST_F(Win32ShellTest, AnEntryChangedAfterItsSearchIsAskedAnew) {
  constexpr unsigned kFlags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME;
  Win32FileSystem fs;
  t_.File("swap.txt");
  {
    FindData found;
    std::uint32_t error = 0;
    const auto search = fs.FindFirstFile(t_.Path("swap.txt"), found, error);
    ASSERT_NE(search, nullptr);
    ExpectShellsOwn(shell_, t_.Path("swap.txt"), kFlags);
  }
  ASSERT_TRUE(::DeleteFileA(t_.Path("swap.txt").c_str()));
  t_.Dir("swap.txt");
  // A folder and a file differ here, so a stale kind would show.
  EXPECT_NE(Info(t_.Path("swap.txt"), kFlags).iIcon, Info(t_.Path("a.txt"), kFlags).iIcon);
  ExpectShellsOwn(shell_, t_.Path("swap.txt"), kFlags);
}

}  // namespace
}  // namespace dv

namespace dv {
namespace {

// The ".." row shows a folder wherever it leads, also to a drive's root,
// which the search reports with attributes of its own (under Wine, the root
// of drive Z: is a reparse point), and also once the search has ended.
TEST_F(Win32ShellTest, TheParentEntryIsAPlainFolder) {
  const int folder = Info(t_.Path("Folder"), SHGFI_SYSICONINDEX | SHGFI_SMALLICON).iIcon;
  Win32FileSystem fs;
  for (const std::string& below_root : {std::string("Z:\\tmp"), std::string("C:\\windows")}) {
    FindData found;
    std::uint32_t error = 0;
    const auto search = fs.FindFirstFile(below_root + "\\*", found, error);
    if (search == nullptr) continue;
    do {
      if (found.Name != "..") continue;
      EXPECT_EQ(Info(below_root + "\\..", SHGFI_SYSICONINDEX | SHGFI_SMALLICON).iIcon, folder)
          << below_root << " attributes " << found.Attributes;
    } while (search->Next(found, error));
  }
  EXPECT_EQ(Info(t_.Path("Folder\\.."), SHGFI_SYSICONINDEX | SHGFI_SMALLICON).iIcon, folder);
}

}  // namespace
}  // namespace dv
