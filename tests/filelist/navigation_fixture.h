#pragma once
// The machine the navigation tests run on:
//
//   A:  removable, no medium
//   C:  \README.TXT  \WINDOWS  \DATA\ FILE.TXT FILE2.TXT FILEB.DOC FILEDIR\ SUB\INNER.TXT
//   D:  \WORK\ README.TXT SUB\FILE.TXT    (drive D remembers D:\WORK)
//   \\SERVER\SHARE\DIR\FILE.TXT
//
// with the headless front end, which records the message boxes, the listings
// (one hourglass each) and the rows scrolled into view, and a list on C:\DATA
// that lists folders and files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"

namespace dv::test {

using Strings = std::vector<std::string>;

struct MessageBox {
  std::string text;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  int help_context;
  bool operator==(const MessageBox&) const = default;
};

inline const MessageBox kDriveMessage{"Drive not available, switching to current drive", mtError,
                                      mbYes, 0};

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() {
    fs.AddDrive('A', DRIVE_REMOVABLE, /*medium*/ false);
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddDrive('D', DRIVE_FIXED);
    fs.AddShare("\\\\SERVER\\SHARE");
    fs.AddFile("C:\\README.TXT", 3);
    fs.AddFolder("C:\\WINDOWS");
    fs.AddFile("C:\\DATA\\FILE.TXT", 10);
    fs.AddFile("C:\\DATA\\FILE2.TXT", 20);
    fs.AddFile("C:\\DATA\\FILEB.DOC", 30);
    fs.AddFolder("C:\\DATA\\FILEDIR");
    fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 1);
    fs.AddFile("D:\\WORK\\README.TXT", 5);
    fs.AddFile("D:\\WORK\\SUB\\FILE.TXT", 6);
    fs.AddFile("\\\\SERVER\\SHARE\\DIR\\FILE.TXT", 7);
    fs.SetCurrentDirectory("D:\\WORK");
    fs.SetCurrentDirectory("C:\\DATA");

    list = std::make_unique<TFileListView>(nullptr);
    list->SetFileType(TFileType{ftDirectory, ftNormal});
    list->OnChange = [this](TObject*, TListItem* item, int change) {
      if (change == 0) changes.push_back(item != nullptr ? item->Caption() : "(none)");
    };
    list->HandleNeeded();
    front.RecordNotices(true);
    Reset();
  }

  // A loaded tree (drives built, nothing selected) linked to the list.
  TDirTree& LinkTree() {
    tree = std::make_unique<TDirTree>(nullptr);
    tree->Loaded();
    tree->OnDirChange = [this](TObject*, const std::string& dir) { reports.push_back(dir); };
    list->SetDirectoryTree(tree.get());
    Reset();
    return *tree;
  }

  void Reset() {
    front.ClearEvents();
    front.ClearNotices();
    changes.clear();
    reports.clear();
    fs.ResetCounters();
  }

  // The message boxes shown since the last Reset.
  std::vector<MessageBox> Messages() const {
    std::vector<MessageBox> out;
    for (const FrontEvent& e : front.Records())
      if (e.kind == FrontEvent::Kind::Message)
        out.push_back({e.text, e.type, e.buttons, e.help_context});
    return out;
  }
  // Listings since the last Reset: each shows the hourglass once.
  int Listings() const {
    int n = 0;
    for (const FrontEvent& e : front.Records())
      if (e.kind == FrontEvent::Kind::Cursor && e.cursor == crHourGlass) ++n;
    return n;
  }
  // The rows the list scrolled into view since the last Reset.
  std::vector<const void*> Scrolled() const {
    std::vector<const void*> out;
    for (const WindowNotice& n : front.Notices(*list))
      if (n.change == WindowChange::ScrolledTo) out.push_back(n.item);
    return out;
  }

  // The list's rows, in display order.
  Strings Captions() const {
    Strings out;
    for (int i = 0; i < list->Items().Count(); ++i) out.push_back(list->Items()[i]->Caption());
    return out;
  }
  TListItem* Row(const std::string& caption) const {
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i]->Caption() == caption) return list->Items()[i];
    return nullptr;
  }
  std::string TreeSelection() const { return tree ? DirPathOf(tree->Selected()) : ""; }

  MemoryFileSystem fs;
  MemoryShell shell;
  MemoryLocale locale{','};
  HeadlessFrontEnd front;
  ScopedServices services{&fs, &shell, &locale, &front};

  std::unique_ptr<TDirTree> tree;
  std::unique_ptr<TFileListView> list;  // destroyed before the tree
  Strings changes;                      // OnChange with change code 0: the captions
  Strings reports;                      // the tree's OnDirChange
};

}  // namespace dv::test
