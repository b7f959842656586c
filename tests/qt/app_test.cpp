// The program in its window: start-up, a click in the tree, a double click in
// the list, a header click, a drive without a medium, errors at start-up and
// in handlers, the end of the loop and the scaling to the screen.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "app/Program.h"
#include "app_fixture.h"
#include "platform/memory/MemoryFolderWatcher.h"
#include "platform/qt/QtSplitter.h"
#include "platform/system/Waiting.h"

namespace dv::test {
namespace {

using AppTest = AppFixture;

TEST_F(AppTest, StartsAtTheRootOfTheCurrentDriveWithTheRootListed) {
  Start();
  // The drives, in letter order, with the current drive's root selected.
  QtTreeModel& model = TreeWindow().Model();
  ASSERT_EQ(model.rowCount(QModelIndex()), 3);
  EXPECT_EQ(QtTreeModel::NodeOf(model.index(1, 0, QModelIndex())), NodeOf("C:\\"));
  EXPECT_EQ(TreeWindow().View()->selectionModel()->selectedRows(),
            QModelIndexList{TreeIndexOf("C:\\")});
  EXPECT_TRUE(TreeWindow().View()->isExpanded(TreeIndexOf("C:\\")));
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\");
  EXPECT_EQ(fs_.GetCurrentDirectory(), "C:\\");
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_NE(ShownRowOf(" TOOLS"), -1);
  EXPECT_NE(ShownRowOf("README.TXT"), -1);
  // The window: caption, the five columns, nothing asked.
  EXPECT_EQ(MainWindow()->windowTitle(),
            QStringLiteral("This is a demo of the TDirtree and TFileListView components..."));
  EXPECT_EQ(ListWindow().View()->header()->count(), 5);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(AppTest, AClickOnAFolderInTheTreeListsIt) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  EXPECT_EQ(Tree().Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\TOOLS\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_NE(ShownRowOf("a.txt"), -1);
  EXPECT_NE(ShownRowOf(" SUB"), -1);
  EXPECT_EQ(ShownRowOf("README.TXT"), -1);
}

TEST_F(AppTest, ADoubleClickOnAFolderRowMovesTreeAndList) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  QTreeView* list = ListWindow().View();
  DoubleClickRow(list, ListWindow().Model().index(ShownRowOf(" SUB"), 0));
  EXPECT_EQ(Tree().Directory(), "C:\\TOOLS\\SUB\\");
  EXPECT_EQ(TreeWindow().View()->selectionModel()->selectedRows(),
            QModelIndexList{TreeIndexOf("C:\\TOOLS\\SUB\\")});
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\TOOLS\\SUB\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS\\SUB");
  EXPECT_NE(ShownRowOf(" DEEP"), -1);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());

  // A file row moves nothing.
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  DoubleClickRow(list, ListWindow().Model().index(ShownRowOf("a.txt"), 0));
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
}

TEST_F(AppTest, AHeaderClickSortsByThatColumnInTurn) {
  Start();
  QHeaderView* header = ListWindow().View()->header();
  auto click_size = [&] {
    Click(header->viewport(),
          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                 header->height() / 2));
  };
  click_size();
  std::vector<std::string> shown = ShownCaptions();
  EXPECT_EQ(shown, ControlCaptions());
  ASSERT_LT(ShownRowOf("README.TXT"), ShownRowOf("BIG.DAT")) << testing::PrintToString(shown);
  click_size();
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_GT(ShownRowOf("README.TXT"), ShownRowOf("BIG.DAT"));
}

// The sorted column shows the direction in the header, as the rows stand.
TEST_F(AppTest, TheSortedColumnShowsItsDirection) {
  Start();
  QHeaderView* header = ListWindow().View()->header();
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  const auto click = [&](int column) {
    Click(header->viewport(),
          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                 header->height() / 2));
  };
  struct Step {
    int clicked, column;
    Qt::SortOrder order;
  };
  for (const Step& step : {Step{1, 1, Qt::AscendingOrder}, Step{1, 1, Qt::DescendingOrder},
                           Step{0, 0, Qt::DescendingOrder}, Step{4, 0, Qt::DescendingOrder}}) {
    SCOPED_TRACE(step.clicked);
    click(step.clicked);
    EXPECT_EQ(header->sortIndicatorSection(), step.column);
    EXPECT_EQ(header->sortIndicatorOrder(), step.order);
  }
}

// The tree starts 151 pixels wide, as stored; a person drags the grip
// between tree and list to widen it, and the list takes what is left.
TEST_F(AppTest, AGripBetweenTreeAndListWidensTheTree) {
  Start();
  ASSERT_EQ(Tree().Width(), 151);
  dynamic_cast<QtFormWindow&>(*Form().Window()).AddSplitters();
  QtSplitter* grip = nullptr;
  for (QObject* child : MainWindow()->children())
    if (auto* s = dynamic_cast<QtSplitter*>(child)) grip = s;
  ASSERT_NE(grip, nullptr);
  const QWidget* tree = QtWindow::WidgetOf(&Tree());
  EXPECT_LE(std::abs(grip->geometry().center().x() - tree->geometry().right()), 3);
  const QPoint at = grip->rect().center();
  SendMouse(grip, QEvent::MouseButtonPress, at);
  SendMouse(grip, QEvent::MouseMove, at + QPoint(60, 0));
  SendMouse(grip, QEvent::MouseButtonRelease, at + QPoint(60, 0));
  Settle();
  EXPECT_NEAR(Tree().Width(), 211, 3);
  EXPECT_EQ(List().Left(), Tree().Width());
  EXPECT_EQ(List().Left() + List().Width(), Form().ClientWidth());
  EXPECT_EQ(tree->width(), Tree().Width());
  EXPECT_LE(std::abs(grip->geometry().center().x() - tree->geometry().right()), 3);
}

// With the File Name column filling, as the program has it, a wider window
// shows more of the names: the extra width goes to File Name, the other
// columns keep theirs, and the stored widths stay as they are.
TEST_F(AppTest, AWiderWindowGivesItsWidthToTheNameColumn) {
  Start();
  List().SetFillColumn(0);
  Settle();
  const QHeaderView* header = ListWindow().View()->header();
  const int count = header->count();
  ASSERT_EQ(count, 5);  // File Name, Size, Type, Date/Time, Attr
  const int name_before = header->sectionSize(0);
  EXPECT_GE(name_before, 85);
  EXPECT_EQ(header->sectionSize(count - 1), 40);
  Form().SetBounds(Form().Left(), Form().Top(), Form().Width() + 300, Form().Height());
  Settle();
  EXPECT_EQ(header->sectionSize(0), name_before + 300);
  EXPECT_EQ(header->sectionSize(1), 85);
  EXPECT_EQ(header->sectionSize(count - 1), 40);
  EXPECT_EQ(List().Column(0)->Width(), 85);
  EXPECT_EQ(List().Column(count - 1)->Width(), 40);
}

// The view without the focus shows its selection as HideSelection says:
// not at all, or in the muted colour of an inactive selection, never in the
// colour of the focused one.
TEST_F(AppTest, TheViewWithoutTheFocusShowsItsSelectionAsHideSelectionSays) {
  Start();
  // The list makes a new window for a new HideSelection, so its view is asked anew.
  struct Case {
    std::function<QAbstractItemView*()> view;
    std::function<void(bool)> set;
  };
  const std::vector<Case> cases = {
      {[this] { return TreeWindow().View(); },
       [this](bool hide) { Tree().SetHideSelection(hide); }},
      {[this] { return ListWindow().View(); },
       [this](bool hide) { List().SetHideSelection(hide); }},
  };
  for (const Case& c : cases) {
    for (const bool hide : {true, false}) {
      c.set(hide);
      Settle();
      const QPalette& p = c.view()->palette();
      const QColor inactive = p.color(QPalette::Inactive, QPalette::Highlight);
      EXPECT_NE(inactive, p.color(QPalette::Active, QPalette::Highlight));
      EXPECT_EQ(inactive == p.color(QPalette::Inactive, QPalette::Base), hide);
    }
  }
}

// The keys a person uses in the list: Enter opens the focused folder,
// Backspace goes up, F5 lists again.
TEST_F(AppTest, EnterBackspaceAndF5InTheList) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  QTreeView* view = ListWindow().View();
  view->setFocus();
  ClickRow(view, ListWindow().Model().index(ShownRowOf(" SUB"), 0));
  Key(view, Qt::Key_Return);
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS\\SUB");
  EXPECT_EQ(Tree().Selected(), NodeOf("C:\\TOOLS\\SUB\\"));
  Key(ListWindow().View(), Qt::Key_Backspace);
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
  fs_.AddFile("C:\\TOOLS\\fresh.txt", 1);
  EXPECT_EQ(ShownRowOf("fresh.txt"), -1);
  Key(ListWindow().View(), Qt::Key_F5);
  EXPECT_NE(ShownRowOf("fresh.txt"), -1);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_TRUE(dialogs_.empty());
}

// Typing a name's first letters in the list goes to that row; a folder is
// found by its name, without the blank its caption begins with.
TEST_F(AppTest, TypingInTheListFindsARowByItsName) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  QTreeView* view = ListWindow().View();
  view->setFocus();
  for (const char* letter : {"s", "u"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(letter));
    QApplication::sendEvent(view, &press);
  }
  Settle();
  ASSERT_NE(List().ItemFocused(), nullptr);
  EXPECT_EQ(List().ItemFocused()->Caption(), " SUB");
  EXPECT_EQ(List().SelectedName(), " SUB");
  EXPECT_EQ(view->currentIndex().row(), ShownRowOf(" SUB"));
}

// A file made in the listed folder shows up by itself, the order the person
// chose kept: the front end delivers the watcher's changes from its loop.
TEST_F(AppTest, AFileCreatedInTheListedFolderAppearsWithoutInput) {
  MemoryFolderWatcher watcher(fs_);
  FolderWatcher* const previous = InstallFolderWatcher(&watcher);
  Start();
  List().SetWatchChanges(true);
  Tree().SetWatchChanges(true);
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  ASSERT_EQ(List().CurrentDir(), "C:\\TOOLS");
  NodeOf("C:\\TOOLS\\")->Expand();
  List().ClickColumn(0);  // names descending
  Settle();
  fs_.AddFile("C:\\TOOLS\\m.new", 3);
  fs_.AddFolder("C:\\TOOLS\\NEWDIR");
  QElapsedTimer waited;
  waited.start();
  while (ShownRowOf("m.new") < 0 && waited.elapsed() < 3000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_EQ(ShownCaptions(),
            (std::vector<std::string>{"z.log", "m.new", "a.txt", " SUB", " NEWDIR", " ..", " ."}));
  EXPECT_NE(NodeOf("C:\\TOOLS\\NEWDIR\\"), nullptr);
  EXPECT_TRUE(dialogs_.empty());
  Application().DestroyForms();
  InstallFolderWatcher(previous);
}

TEST_F(AppTest, ADriveWithoutAMediumIsReportedAndTheRootOfTheCurrentDriveComesBack) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("A:\\"));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].text, "Drive not available, switching to current drive");
  EXPECT_EQ(dialogs_[0].type, mtError);
  EXPECT_EQ(dialogs_[0].buttons, TMsgDlgButtons{mbYes});
  EXPECT_FALSE(dialogs_[0].is_error_report);
  EXPECT_EQ(Tree().Selected(), NodeOf("C:\\"));
  EXPECT_EQ(TreeWindow().View()->selectionModel()->selectedRows(),
            QModelIndexList{TreeIndexOf("C:\\")});
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\");
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_NE(ShownRowOf("README.TXT"), -1);
}

// A choice made while the message is open (it asks long work to stop) is
// taken after the recovery, which it does not cut short.
TEST_F(AppTest, AChoiceWhileTheDriveMessageIsOpenLeavesTheRecoveryWhole) {
  Start();
  front_.SetDialogAnswer([this](const DialogRequest& request) {
    dialogs_.push_back(request);
    RequestStop();
    return mrYes;
  });
  ClickRow(TreeWindow().View(), TreeIndexOf("A:\\"));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(List().CurrentDir(), "C:\\");
  EXPECT_NE(ShownRowOf("README.TXT"), -1);
  EXPECT_TRUE(List().Note().empty()) << List().Note();
}

TEST_F(AppTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
  // A stamp no calendar holds (29 February 1981) stops the listing of WINDOWS.
  fs_.AddFile("C:\\WINDOWS\\BAD.DAT", 1, PackDosTimeRaw(1981, 2, 29, 12, 0, 0));
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\WINDOWS\\"));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].is_error_report);
  EXPECT_EQ(dialogs_[0].text, "Invalid argument to date encode");
  EXPECT_EQ(List().CurrentDir(), "C:\\WINDOWS");
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\WINDOWS\\"));  // the form's handler ran first
  // Still running: the next choice works.
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
}

TEST_F(AppTest, AnErrorWhileTheFormIsCreatedEndsTheProgramWithExitCode1) {
  fs_.AddShare("\\\\SERVER\\SHARE");
  fs_.AddFolder("\\\\SERVER\\SHARE\\DIR");
  fs_.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(RunDirview(), 1);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].is_error_report);
  EXPECT_EQ(dialogs_[0].text, "Directory not valid !!!");
  EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST_F(AppTest, ClosingTheWindowEndsTheLoopWithExitCode0) {
  bool was_shown = false;
  QTimer::singleShot(0, [&] {
    QWidget* window = MainWindow();
    was_shown = window != nullptr && window->isVisible();
    if (window != nullptr) window->close();  // the close box
  });
  EXPECT_EQ(RunDirview(), 0);
  EXPECT_TRUE(was_shown);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(AppTest, TheProgramClosingItsMainFormEndsTheLoop) {
  bool held = false;
  QTimer guard;  // ends a loop that would not end
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    held = true;
    QCoreApplication::quit();
  });
  guard.start(5000);
  QTimer::singleShot(0, [&] { Form().Close(); });
  EXPECT_EQ(RunDirview(), 0);
  guard.stop();
  EXPECT_FALSE(held);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(AppTest, OnAScreenOfAnotherResolutionTheWindowAndItsPartsScale) {
  front_.SetScale(1.5);
  Start();
  QWidget* window = MainWindow();
  EXPECT_EQ(window->size(), QSize(947, 410));  // 631 x 273 client, scaled
  QWidget* bar = QtWindow::WidgetOf(Form().StatusBar);
  QWidget* tree = TreeWindow().View();
  QWidget* list = ListWindow().View();
  EXPECT_EQ(bar->geometry(), QRect(0, 381, 947, 29));
  EXPECT_EQ(tree->geometry(), QRect(0, 0, 227, 381));
  EXPECT_EQ(list->geometry(), QRect(227, 0, 720, 381));
  EXPECT_EQ(ListWindow().View()->header()->sectionSize(0), 128);  // 85 scaled
  EXPECT_EQ(tree->font().pixelSize(), 17);                        // 11 scaled

  // A person makes the window larger: the parts follow their alignment.
  window->resize(1200, 600);
  Settle();
  EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);
  EXPECT_EQ(bar->width(), window->width());
  EXPECT_EQ(tree->width(), 227);
  EXPECT_EQ(list->geometry().right(), window->width() - 1);
}

// The window as a person sees it, saved next to the build for a look.
TEST_F(AppTest, SavesAPictureOfTheMainWindow) {
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  const QString file = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
                           .absoluteFilePath(QStringLiteral("dirview-main.png"));
  ASSERT_TRUE(MainWindow()->grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace dv::test
