// The two components as widgets in a plain Qt program: a main window with a
// splitter, the tree linked to the list, and the host's own signal handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/VirtualKeys.h"
#include "platform/host/HostFileSystem.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtWindow.h"
#include "platform/services/Services.h"
#include "widgets/DirTreeWidget.h"
#include "widgets/FileListWidget.h"

namespace dv::test {
namespace {

// Tries the tree and list widgets inside an ordinary Qt program. Most tests first install
// in-memory volumes, then build a HostWindow, which links list to tree and shows the reported
// folder in a line edit; being declared earlier, the services outlive the window. A test then
// changes folder by a mouse click or through the control and compares the list, the signals and
// the line edit. Settle runs the event queue five times, so that events posted during one pass can
// be handled in the next.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QTreeView* ViewOf(const TControl& control) {
  // Gives null when the control's widget is not a QTreeView, so callers assert on the result
  // before using it.
  return qobject_cast<QTreeView*>(QtWindow::WidgetOf(&control));
}

// The index of the row captioned text below parent, expanding on the way.
QModelIndex Row(QTreeView* view, const QModelIndex& parent, const QString& text) {
  // Compares the direct rows of parent and opens nothing itself: the caller expands a folder first
  // and calls once per level. No match gives an invalid index.
  const QAbstractItemModel* model = view->model();
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (index.data().toString() == text) return index;
  }
  return {};
}

void Click(QTreeView* view, const QModelIndex& index) {
  // Scrolling comes first because visualRect is in viewport coordinates and changes with the
  // scroll position.
  view->scrollTo(index);
  const QRect row = view->visualRect(index);
  const QPoint at(row.left() + 4, row.center().y());
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event, so it holds the left button on the press
    // and none on the release. The viewport, not the view, is the widget that receives mouse
    // events.
    QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
  Settle();
}

// A host program's window: its own line edit shows the folder the tree reports.
struct HostWindow {
  // Declared first, so it exists when the splitter takes it as parent. The widgets below are
  // created with plain new and pass to the window's object tree as they are placed, so destroying
  // the window deletes them.
  QMainWindow window;
  QSplitter* splitter = new QSplitter(&window);
  QLineEdit* folder = new QLineEdit;
  DirTreeWidget* tree = new DirTreeWidget;
  FileListWidget* list = new FileListWidget;

  HostWindow() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(folder);
    layout->addWidget(splitter);
    splitter->addWidget(tree);
    splitter->addWidget(list);
    window.setCentralWidget(central);
    // This link alone makes the list follow the tree; the line edit is fed separately, by the
    // signal.
    list->Control().SetDirectoryTree(&tree->Control());
    // With folder as the receiver, the connection ends when the line edit is destroyed. The lambda
    // keeps this, so a HostWindow must stay where it was built.
    QObject::connect(tree, &DirTreeWidget::changedDir, folder,
                     [this](const QString&, const QString& native) { folder->setText(native); });
    window.resize(800, 500);
    window.show();
    Settle();
  }
};

TEST(Widgets, OnTheProgramsOwnVolumesAClickInTheTreeListsThatFolder) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFile("C:\\DATA\\A.TXT", 5);
  fs.AddFile("C:\\DATA\\B.TXT", 7);
  fs.AddFolder("C:\\TOOLS");
  // Starting in TOOLS makes the later click on DATA a real change of folder.
  fs.SetCurrentDirectory("C:\\TOOLS");
  MemoryShell shell;
  const ScopedServices services(&fs, &shell);

  HostWindow host;
  EXPECT_EQ(&FileSys(), &fs) << "the program's own volumes stay in use";
  EXPECT_NE(dynamic_cast<QtFrontEnd*>(&Front()), nullptr);
  QTreeView* view = ViewOf(host.tree->Control());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->window(), &host.window) << "inside the host's window, not one of its own";

  const QModelIndex drive = view->model()->index(0, 0);
  ASSERT_TRUE(drive.isValid());
  // The drive is opened first, because Row looks for DATA among its rows without expanding
  // anything.
  view->expand(drive);
  Settle();
  const QModelIndex data = Row(view, drive, QStringLiteral("DATA"));
  ASSERT_TRUE(data.isValid());

  // Connected after the drive is opened, so the exact comparison below covers the click alone: one
  // report, no more.
  QStringList reported;
  QObject::connect(host.tree, &DirTreeWidget::changedDir,
                   [&](const QString& dir, const QString&) { reported << dir; });
  Click(view, data);
  // The tree reports a folder with a closing backslash, the list without one; the two expected
  // texts differ for that reason.
  EXPECT_EQ(host.tree->Control().Directory(), "C:\\DATA\\");
  EXPECT_EQ(host.list->Control().CurrentDir(), "C:\\DATA");
  EXPECT_EQ(host.list->Control().FileCount(), 2);
  EXPECT_EQ(reported, QStringList{QStringLiteral("C:\\DATA\\")});
  EXPECT_EQ(host.folder->text(), QStringLiteral("C:\\DATA\\"));
  QTreeView* rows = ViewOf(host.list->Control());
  ASSERT_NE(rows, nullptr);
  // Compared with the control's items, not with FileCount, because folders can have rows too.
  EXPECT_EQ(rows->model()->rowCount(), host.list->Control().Items().Count());
}

TEST(Widgets, TheComponentsOwnEventsStillFire) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFolder("C:\\DATA");
  fs.SetCurrentDirectory("C:\\");
  MemoryShell shell;
  const ScopedServices services(&fs, &shell);

  HostWindow host;
  std::string told;
  // The host takes the control's own event here, and the widget's signal must still fire, so the
  // signal cannot depend on that handler being free.
  host.tree->Control().OnDirChange = [&](TObject*, const std::string& dir) { told = dir; };
  int signalled = 0;
  QObject::connect(host.tree, &DirTreeWidget::changedDir, [&] { ++signalled; });
  // Set by the program, not by a click: the change must be announced just the same, and once.
  host.tree->Control().SetDirectory("C:\\DATA");
  Settle();
  EXPECT_EQ(told, "C:\\DATA\\");
  EXPECT_EQ(signalled, 1);
  EXPECT_EQ(host.list->Control().CurrentDir(), "C:\\DATA");
}

TEST(Widgets, RowsActivatedAndSelectionsReachTheHost) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFile("C:\\DATA\\A.TXT", 5);
  fs.AddFolder("C:\\DATA\\SUB");
  fs.SetCurrentDirectory("C:\\DATA");
  MemoryShell shell;
  const ScopedServices services(&fs, &shell);

  HostWindow host;
  TFileListView& list = host.list->Control();
  // Asks for folders beside normal files, since the test needs a row of each kind.
  list.SetFileType(TFileType{ftDirectory, ftNormal});
  ASSERT_EQ(list.CurrentDir(), "C:\\DATA");
  QStringList activated;
  int selections = 0;
  QObject::connect(host.list, &FileListWidget::rowActivated,
                   [&](const QString& path, const QString&) { activated << path; });
  QObject::connect(host.list, &FileListWidget::selectionChanged, [&] { ++selections; });
  TListItem* file = nullptr;
  TListItem* folder = nullptr;
  for (int i = 0; i < list.Items().Count(); ++i) {
    TListItem* row = list.Items()[i];
    if (row->Caption() == "A.TXT") file = row;
    // A folder's caption begins with a space, but the activated path expected below has none.
    if (row->Caption() == " SUB") folder = row;
  }
  ASSERT_NE(file, nullptr);
  ASSERT_NE(folder, nullptr);
  // The focus chooses the row that the double click, and later the Enter key, will activate.
  list.SetItemFocused(file);
  file->SetSelected(true);
  EXPECT_GT(selections, 0);
  list.DoubleClick();
  // The folder comes last because entering it moves the list to SUB, after which the row pointers
  // taken above must no longer be used.
  list.SetItemFocused(folder);
  std::uint16_t enter = VK_RETURN;
  list.UserKeyDown(enter, 0);
  Settle();
  EXPECT_EQ(activated,
            (QStringList{QStringLiteral("C:\\DATA\\A.TXT"), QStringLiteral("C:\\DATA\\SUB")}));
  EXPECT_EQ(list.CurrentDir(), "C:\\DATA\\SUB") << "the list's own handling still moves in";
}

TEST(Widgets, WithoutServicesOfItsOwnTheProgramGetsTheHosts) {
  namespace fsys = std::filesystem;
  // The process id keeps the folders of test programs running at the same time apart.
  const fsys::path root = fsys::temp_directory_path() / ("dv-widgets-" + std::to_string(getpid()));
  fsys::create_directories(root / "inner");
  std::ofstream(root / "inner" / "note.txt") << "hello";
  ASSERT_EQ(chdir(root.c_str()), 0);

  {
    // No services are installed beforehand in this test, so building the widgets has to bring in
    // the host's file system. The enclosing block destroys the window before the folder is
    // removed.
    HostWindow host;
    auto* fs = dynamic_cast<HostFileSystem*>(&FileSys());
    ASSERT_NE(fs, nullptr) << "the host's file system is installed";
    // The control is given the Windows form and the signal must give back the native one, so the
    // path is checked in both directions.
    const std::string inner = fs->ToWindowsPath((root / "inner").string());
    QStringList native;
    QObject::connect(host.tree, &DirTreeWidget::changedDir,
                     [&](const QString&, const QString& path) { native << path; });
    host.tree->Control().SetDirectory(inner);
    Settle();
    EXPECT_EQ(host.list->Control().FileCount(), 1);
    ASSERT_FALSE(native.isEmpty());
    // Only the last report is compared, so earlier ones do not matter.
    EXPECT_EQ(native.back().toStdString(), (root / "inner").string());
    EXPECT_EQ(host.folder->text().toStdString(), (root / "inner").string());
  }
  std::error_code ignored;
  // The error_code overload reports a failure instead of throwing, so a failed removal does not
  // fail the test.
  fsys::remove_all(root, ignored);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST(Widgets, TwoPairsInOneWindowEachFollowTheirOwnTree) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFile("C:\\ONE\\A.TXT", 1);
  fs.AddFile("C:\\TWO\\B.TXT", 2);
  fs.AddFile("C:\\TWO\\C.TXT", 3);
  fs.SetCurrentDirectory("C:\\");
  MemoryShell shell;
  const ScopedServices services(&fs, &shell);

  HostWindow left;
  // The second pair shares the splitter, and thus the window's ownership, with the first, but is
  // linked only to its own tree.
  auto* tree = new DirTreeWidget;
  auto* list = new FileListWidget;
  left.splitter->addWidget(tree);
  left.splitter->addWidget(list);
  list->Control().SetDirectoryTree(&tree->Control());
  Settle();
  // Both trees change before events are run, and the folders hold one file and two, so a list
  // following the wrong tree would show in its count as well as its folder.
  left.tree->Control().SetDirectory("C:\\ONE");
  tree->Control().SetDirectory("C:\\TWO");
  Settle();
  EXPECT_EQ(left.list->Control().CurrentDir(), "C:\\ONE");
  EXPECT_EQ(left.list->Control().FileCount(), 1);
  EXPECT_EQ(list->Control().CurrentDir(), "C:\\TWO");
  EXPECT_EQ(list->Control().FileCount(), 2);
}

}  // namespace
}  // namespace dv::test
