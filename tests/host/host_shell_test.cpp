// Names, type names and icon indexes of the shell on the host.
#include "platform/host/HostShell.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileTypes.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Shell.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::TempTree;

// Checks what the shell says of files, folders and drives: type names, icon indexes, image lists
// and display names. The fixture builds a small tree and sends most queries through one helper,
// which returns the filled record and keeps the call's result aside for tests that need it. The
// last tests call the file type look-up directly, without the shell. The flags here are the
// default query: small icon index and type name.
constexpr unsigned kListing = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME;

class HostShellTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* f :
         {"a.txt", "b.txt", "C.TXT", "photo.png", "README", "data.qqzzx", "trailing.", ".bashrc"})
      tree_.File(f);
    tree_.Dir("folder");
    tree_.Dir("dir.txt");
    tree_.Link("folder", "link");
    root = fs.ToWindowsPath(tree_.Root());
  }
  // The returned image list goes into last, so a test can check both it and the record. An empty
  // rel asks about the root of the tree.
  SHFILEINFO Info(const std::string& rel, unsigned flags = kListing) {
    SHFILEINFO info;
    last = shell.GetFileInfo(rel.empty() ? root : root + "\\" + rel, 0, info, flags);
    return info;
  }

  TempTree tree_;
  HostFileSystem fs;
  // The shell is built on fs, so fs must be declared before it.
  HostShell shell{fs};
  std::string root;
  ImageListHandle last = 0;
};

TEST_F(HostShellTest, TypeNamesComeFromTheExtension) {
  const std::string text = Info("a.txt").szTypeName;
  EXPECT_FALSE(text.empty());
  // "TXT File" is the form made up for an extension the database does not know, as "QQZZX File"
  // below. The check therefore needs a machine with a file type database installed.
  EXPECT_NE(text, "TXT File");  // the database knows it
  EXPECT_TRUE(text[0] >= 'A' && text[0] <= 'Z') << text;
  EXPECT_EQ(Info("C.TXT").szTypeName, text);
  EXPECT_NE(Info("photo.png").szTypeName, text);
  EXPECT_EQ(Info("data.qqzzx").szTypeName, "QQZZX File");
  EXPECT_EQ(Info("README").szTypeName, "File");
  EXPECT_EQ(Info("trailing.").szTypeName, "File");
  EXPECT_EQ(Info("folder").szTypeName, "File Folder");
  EXPECT_EQ(Info("dir.txt").szTypeName, "File Folder");  // a folder whatever its name
  EXPECT_EQ(Info("link").szTypeName, "File Folder");
  // 80 characters is the room Windows gives szTypeName in its structure.
  for (const char* f : {"a.txt", "photo.png", ".bashrc", "data.qqzzx"})
    EXPECT_LE(Info(f).szTypeName.size(), 80u) << f;
}

TEST_F(HostShellTest, OneIconIndexPerKind) {
  const int txt = Info("a.txt").iIcon;
  EXPECT_EQ(Info("b.txt").iIcon, txt);
  EXPECT_EQ(Info("C.TXT").iIcon, txt);
  EXPECT_NE(Info("photo.png").iIcon, txt);
  EXPECT_EQ(shell.IconName(txt), "text-plain");
  EXPECT_EQ(shell.IconName(Info("photo.png").iIcon), "image-png");
  // Unknown kinds share the generic icon.
  EXPECT_EQ(Info("README").iIcon, Info("data.qqzzx").iIcon);
  EXPECT_EQ(shell.IconName(Info("README").iIcon), kUnknownFileIcon);
  const int folder = Info("folder", SHGFI_SYSICONINDEX | SHGFI_SMALLICON).iIcon;
  // Asked without the small icon flag, yet the index is the same: it names the kind of icon, not
  // its size.
  EXPECT_EQ(Info("dir.txt", SHGFI_SYSICONINDEX).iIcon, folder);
  EXPECT_EQ(shell.IconName(folder), "folder");
  EXPECT_EQ(shell.IconName(Info("folder", SHGFI_SYSICONINDEX | SHGFI_OPENICON).iIcon),
            "folder-open");
  // An index below or beyond the known icons gives an empty name.
  EXPECT_EQ(shell.IconName(-1), "");
  EXPECT_EQ(shell.IconName(100000), "");
}

TEST_F(HostShellTest, GivesTheImageListOfTheSizeAsked) {
  SHFILEINFO info;
  // An empty path asks for no file in particular, and the image list comes back all the same.
  EXPECT_EQ(shell.GetFileInfo("", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
            SYSTEM_SMALL_IMAGES);
  EXPECT_EQ(shell.GetFileInfo("", 0, info, SHGFI_SYSICONINDEX | SHGFI_LARGEICON),
            SYSTEM_LARGE_IMAGES);
  Info("a.txt", SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(last, SYSTEM_SMALL_IMAGES);
  Info("a.txt", SHGFI_SYSICONINDEX);
  EXPECT_EQ(last, SYSTEM_LARGE_IMAGES);
  Info("a.txt", SHGFI_TYPENAME);
  // With no icon asked for, the result only has to be other than 0, the value that means failure.
  EXPECT_NE(last, 0u);
}

TEST_F(HostShellTest, DisplayNames) {
  EXPECT_EQ(Info("folder", SHGFI_DISPLAYNAME).szDisplayName, "folder");
  EXPECT_EQ(Info("FOLDER", SHGFI_DISPLAYNAME).szDisplayName, "folder");  // as stored
  EXPECT_EQ(Info("a.txt", SHGFI_DISPLAYNAME).szDisplayName, "a.txt");
  SHFILEINFO info;
  shell.GetFileInfo("C:\\", 0, info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX);
  EXPECT_EQ(info.szDisplayName, "Local Disk (C:)");
  EXPECT_EQ(info.szTypeName, "Local Disk");
  EXPECT_EQ(shell.IconName(info.iIcon), "drive-harddisk");
  EXPECT_EQ(shell.GetFileInfo("Q:\\", 0, info, SHGFI_DISPLAYNAME), 0u);
}

TEST_F(HostShellTest, WhatCannotBeReachedIsDescribedByItsName) {
  SHFILEINFO info;
  // The result 0 says that the file could not be reached, but the record is still filled in from
  // the name. The attributes passed in decide the kind: 0 leads to the text file type by
  // extension, the directory bit to "File Folder".
  EXPECT_EQ(shell.GetFileInfo(root + "\\gone.txt", 0, info, kListing), 0u);
  EXPECT_EQ(info.szTypeName, Info("a.txt").szTypeName);
  EXPECT_EQ(shell.GetFileInfo(root + "\\gone", FILE_ATTRIBUTE_DIRECTORY, info, kListing), 0u);
  EXPECT_EQ(info.szTypeName, "File Folder");
}

TEST(FileTypes, ExtensionIsWhatFollowsTheLastDot) {
  EXPECT_EQ(ExtensionOf("notes.TXT"), "TXT");
  EXPECT_EQ(ExtensionOf("a.tar.gz"), "gz");
  EXPECT_EQ(ExtensionOf(".bashrc"), "bashrc");
  EXPECT_EQ(ExtensionOf("trailing."), "");
  EXPECT_EQ(ExtensionOf("README"), "");
}

// The program loads the database on a thread of its own as it starts, while
// the window's first look-ups may already run.
TEST(FileTypes, LookUpsWhileTheDatabaseLoadsGiveWhatTheyGiveAfter) {
  FileTypeInfo during;
  {
    // The jthread joins at the end of this block, so the second look-up runs with the database
    // loaded. The first may come before, during or after the loading.
    const std::jthread load(LoadFileTypes);
    during = LookUpFileType("txt");
  }
  const FileTypeInfo after = LookUpFileType("TXT");
  EXPECT_EQ(during.type_name, after.type_name);
  EXPECT_EQ(during.icon_name, after.icon_name);
  // Without this check both look-ups could agree merely because neither found the type in the
  // database.
  EXPECT_NE(after.type_name, "TXT File");
}

}  // namespace
}  // namespace dv
