// Pipes, sockets, device nodes and links as the list shows them on the host:
// left out as system files to begin with, or listed as files of their kinds
// (type from the desktop's MIME database), never handed to an application to
// open; a link's icon carries the link emblem.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileTypes.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/Shell.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::TempTree;

class SpecialFiles : public testing::Test {
 protected:
  void SetUp() override {
    tree_.Dir("data");
    tree_.File("data/notes.txt");
    tree_.Link("notes.txt", "data/notes-link.txt");
    tree_.Dir("data/folder");
    tree_.Link("folder", "data/folder-link");
    ASSERT_EQ(mkfifo(tree_.Path("data/pipe").c_str(), 0644), 0);
    // A socket bound to a name stays in its folder after the descriptor closes.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = tree_.Path("data/socket");
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(sock);
    tree_.Link("/dev/null", "data/null-link");
    data = fs.ToWindowsPath(tree_.Path("data"));
  }
  // The list of the folder as the application makes it.
  void List() {
    list.SetFileType(TFileType{ftDirectory, ftNormal});
    list.SetHeader(THeaderType{hdrSize, hdrType, hdrDateTime, hdrAttr});
    list.ChangeDirectory(data);
  }
  const TListItem* Row(const std::string& caption) const {
    for (int i = 0; i < list.Items().Count(); ++i)
      if (list.Items()[i]->Caption() == caption) return list.Items()[i];
    return nullptr;
  }
  std::string Type(const std::string& caption) const {
    const TListItem* row = Row(caption);
    if (row == nullptr) return "(not listed)";
    return std::string(row->SubItems()[1]);
  }
  std::string Icon(const std::string& caption) const {
    const TListItem* row = Row(caption);
    return row != nullptr ? shell.IconName(row->ImageIndex()) : std::string("(not listed)");
  }

  TempTree tree_;
  HostFileSystem fs;
  HostShell shell{fs};
  HeadlessFrontEnd front;
  const ScopedServices services{&fs, &shell, nullptr, &front};
  TFileListView list{nullptr};
  std::string data;
};

TEST_F(SpecialFiles, AreLeftOutAsSystemFilesToBeginWith) {
  EXPECT_EQ(fs.SpecialFiles(), SpecialFilesAs::System);
  List();
  ASSERT_NE(Row("notes.txt"), nullptr);
  for (const char* name : {"pipe", "socket", "null-link"}) EXPECT_EQ(Row(name), nullptr) << name;
}

TEST_F(SpecialFiles, AreListedAsFilesOfTheirKinds) {
  fs.SetSpecialFiles(SpecialFilesAs::Files);
  List();
  struct Case {
    const char* name;
    const char* mime;
  };
  for (const Case& c : {Case{"pipe", "inode/fifo"}, Case{"socket", "inode/socket"},
                        Case{"null-link", "inode/chardevice"}}) {
    SCOPED_TRACE(c.name);
    const TListItem* row = Row(c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Type(c.name), LookUpMimeType(c.mime).type_name);
    EXPECT_NE(Type(c.name), Type("notes.txt"));
    EXPECT_EQ(std::string(row->SubItems()[3]), "------");  // a file, but no archive bit
  }
  // The database names them as the desktop does.
  EXPECT_NE(LookUpMimeType("inode/fifo").type_name, "File");
  EXPECT_EQ(LookUpMimeType("no/such-type").type_name, "File");
}

TEST_F(SpecialFiles, AreNeverOpenedAsDocuments) {
  fs.SetSpecialFiles(SpecialFilesAs::Files);
  for (const char* name : {"pipe", "socket", "null-link"})
    EXPECT_FALSE(fs.OpensAsDocument(data + "\\" + name)) << name;
  for (const char* name : {"notes.txt", "notes-link.txt", "folder", "gone.txt"})
    EXPECT_TRUE(fs.OpensAsDocument(data + "\\" + name)) << name;
}

TEST_F(SpecialFiles, ALinkCarriesTheLinkEmblemOverItsTargetsIcon) {
  List();
  const std::string emblem = std::string(1, kEmblemSeparator) + std::string(kLinkEmblem);
  EXPECT_EQ(Icon("notes-link.txt"), Icon("notes.txt") + emblem);
  EXPECT_EQ(Icon(" folder-link"), Icon(" folder") + emblem);
  EXPECT_EQ(Icon("notes.txt").find(kEmblemSeparator), std::string::npos);
  // Also where no search has just delivered it (a tree's node on a walk).
  SHFILEINFO info;
  shell.GetFileInfo(data + "\\folder-link", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(shell.IconName(info.iIcon), "folder" + emblem);
  shell.GetFileInfo(data + "\\folder", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(shell.IconName(info.iIcon), "folder");
}

}  // namespace
}  // namespace dv
