#pragma once
// The main form on in-memory volumes, drawn by the Qt front end:
//
//   A:  a removable drive without a medium
//   C:  README.TXT (10 bytes), BIG.DAT (5000), TOOLS with SUB (holding DEEP),
//       a.txt and z.log, and WINDOWS
//   D:  an empty fixed drive

#include <QHeaderView>
#include <QTreeView>
#include <string>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtStatusBarWindow.h"
#include "platform/qt/QtTreeWindow.h"
#include "qt_test_support.h"

namespace dv::test {

class AppFixture : public FrontEndFixture {
 protected:
  AppFixture() {
    fs_.AddDrive('A', DRIVE_REMOVABLE, false);
    fs_.AddDrive('C', DRIVE_FIXED);
    fs_.AddDrive('D', DRIVE_FIXED);
    fs_.AddFile("C:\\README.TXT", 10);
    fs_.AddFile("C:\\BIG.DAT", 5000);
    fs_.AddFolder("C:\\TOOLS\\SUB\\DEEP");
    fs_.AddFile("C:\\TOOLS\\a.txt", 1);
    fs_.AddFile("C:\\TOOLS\\z.log", 2);
    fs_.AddFolder("C:\\WINDOWS");
    fs_.SetCurrentDirectory("C:\\TOOLS\\SUB");
  }
  ~AppFixture() override { Application().DestroyForms(); }

  // Creates Form1 as the program does and shows it.
  TForm1& Start() {
    TForm1& form = Application().CreateForm<TForm1>();
    form.Show();
    Settle();
    return form;
  }

  TForm1& Form() const { return static_cast<TForm1&>(*Application().MainForm()); }
  TDirTree& Tree() const { return *Form().DirTree1; }
  TFileListView& List() const { return *Form().FileListView1; }
  QtTreeWindow& TreeWindow() const { return *WindowOf<QtTreeWindow>(Tree()); }
  QtListWindow& ListWindow() const { return *WindowOf<QtListWindow>(List()); }
  QWidget* MainWindow() const { return QtWindow::WidgetOf(&Form()); }
  QString StatusText() const {
    const QStringList texts = WindowOf<QtStatusBarWindow>(*Form().StatusBar)->Texts();
    return texts.size() == 1 ? texts.front() : QStringLiteral("<%1 panels>").arg(texts.size());
  }

  // The tree's node for a folder path ("C:\TOOLS\"), when shown.
  TTreeNode* NodeOf(const std::string& path) const {
    for (int i = 0; i < Tree().Items().Count(); ++i)
      if (DirPathOf(Tree().Items().Item(i)) == path) return Tree().Items().Item(i);
    return nullptr;
  }
  QModelIndex TreeIndexOf(const std::string& path) const {
    return TreeWindow().Model().IndexOf(NodeOf(path));
  }

  // What the list window shows: the texts of column 0, top to bottom.
  std::vector<std::string> ShownCaptions() const { return test::ShownCaptions(ListWindow()); }
  std::vector<std::string> ControlCaptions() const { return test::ControlCaptions(List()); }
  int ShownRowOf(const std::string& caption) const {
    const std::vector<std::string> shown = ShownCaptions();
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == caption) return static_cast<int>(i);
    return -1;
  }

  MemoryFileSystem fs_;
  MemoryShell shell;
  MemoryLocale locale;

 private:
  ScopedServices backends{&fs_, &shell, &locale};
};

}  // namespace dv::test
