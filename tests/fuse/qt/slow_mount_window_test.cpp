// The program's window on a real slow mount (the tests' user-space file
// system, a few milliseconds a query): a double-click on the mount's row
// lists it while the window repaints and shows the rows read so far; Esc
// keeps the rows read, counted; and a refresh of the folder cut short runs
// as a listing too, with the window alive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../slow_mount.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtWindow.h"
#include "platform/services/Services.h"
#include "qt/qt_test_support.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

// Enough that reading the folder takes some seconds.
constexpr int kFiles = 4000;

// Asks the main window to repaint all the time while it lives.
class AskRepaints {
 public:
  explicit AskRepaints(QWidget* window) {
    QObject::connect(&timer_, &QTimer::timeout, [window] { window->update(); });
    timer_.start(20);
  }

 private:
  QTimer timer_;
};

// The digits of a text ("Listing cut short: 1,234 entries read" gives 1234).
int DigitsOf(const std::string& text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  return digits.empty() ? -1 : std::stoi(digits);
}

// Captions the window showed: rows of the mount, each with its text (not
// the blank rows of a list that shows nothing yet).
bool ShowsRowsOfTheMount(const std::vector<std::string>& shown) {
  return std::find(shown.begin(), shown.end(), "f0000.txt") != shown.end() &&
         std::none_of(shown.begin(), shown.end(), [](const std::string& s) { return s.empty(); });
}

// The program's form on the host's services, as dirview starts it, with the
// mount's parent listed.
class SlowMountWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount_.Trouble().empty()) GTEST_SKIP() << mount_.Trouble();
    front.SetScale(1.0);
    front.SetDialogAnswer([this](const DialogRequest& request) {
      dialogs.push_back(request.text);
      return mrOk;
    });
    // The tree's probe of the mount gives up soon.
    fs.SetTimeLimit(1500ms);
    TForm1& form = Application().CreateForm<TForm1>();
    form.DirTree1->SetWatchChanges(true);
    form.FileListView1->SetWatchChanges(true);
    form.Show();
    Settle();
    form.DirTree1->SetDirectory(fs.ToWindowsPath(mount_.Parent()));
    Settle();
  }
  void TearDown() override { Application().DestroyForms(); }

  TForm1& Form() const { return static_cast<TForm1&>(*Application().MainForm()); }
  TFileListView& List() const { return *Form().FileListView1; }
  QtListWindow& ListWindow() const {
    return *dynamic_cast<QtListWindow*>(QtWindow::Of(Form().FileListView1));
  }
  QWidget* MainWindow() const { return QtWindow::WidgetOf(&Form()); }
  std::string MountDir() const { return fs.ToWindowsPath(mount_.Path()); }

  std::vector<std::string> ShownCaptions() const { return test::ShownCaptions(ListWindow()); }
  std::vector<std::string> ControlCaptions() const { return test::ControlCaptions(List()); }
  QLabel* Note() const {
    return ListWindow().View()->parentWidget()->findChild<QLabel*>("listNote");
  }

  // Double-clicks the mount's row in the list of its parent; returns once
  // the double-click has been taken (the listing runs inside it).
  void OpenTheMount() {
    int row = -1;
    for (int i = 0; i < List().Items().Count(); ++i)
      if (List().Items().Item(i)->Caption() == std::string(" mnt")) row = i;
    ASSERT_GE(row, 0);
    DoubleClickRow(ListWindow().View(), ListWindow().Model().index(row, 0));
  }

  // Runs action once, after delay, while Qt's loop runs (also inside a listing).
  static void After(std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
  }

  // Runs action once a listing under way shows rows of the mount (as a
  // person would wait to see some), or after 20 s; a loaded machine may take
  // longer to begin than a fixed delay allows.
  void OnceShown(std::function<void()> action) {
    auto* poll = new QTimer(QCoreApplication::instance());
    const auto since = std::chrono::steady_clock::now();
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, since, action] {
      const bool running = List().Note().rfind("Reading the folder", 0) == 0;
      if (!(running && ShowsRowsOfTheMount(ShownCaptions())) &&
          std::chrono::steady_clock::now() - since < 20s)
        return;
      poll->stop();
      poll->deleteLater();
      action();
    });
    poll->start(20);
  }

  // Lets the window run for a while, as a person would wait.
  static void Wait(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  SlowMount mount_{SlowMountOptions{.files = kFiles, .delay_microseconds = 3000, .nested = true}};
  HostFileSystem fs;
  HostShell shell{fs};
  HostLocale locale;
  QtFrontEnd front;
  HostFolderWatcher watcher{fs};
  ScopedServices services{&fs, &shell, &locale, &front, &watcher};
  std::vector<std::string> dialogs;
};

TEST_F(SlowMountWindowTest, TheWindowRepaintsAndShowsTheRowsReadSoFarThenEscKeepsThem) {
  PaintCounter counter;
  const AskRepaints ask(MainWindow());
  int paints_during = -1;
  std::vector<std::string> shown_during;
  int rows_during = -1;
  OnceShown([&] {
    paints_during = counter.paints;
    shown_during = ShownCaptions();
    rows_during = List().Items().Count();
    After(300ms, [&] { Key(ListWindow().View(), Qt::Key_Escape); });
  });
  OpenTheMount();
  Settle();

  EXPECT_EQ(List().CurrentDir(), MountDir());
  // While it ran: painted, and the rows read so far on view, in order.
  EXPECT_GT(paints_during, 0);
  EXPECT_TRUE(ShowsRowsOfTheMount(shown_during));
  EXPECT_LE(static_cast<int>(shown_during.size()), rows_during);
  EXPECT_TRUE(std::is_sorted(shown_during.begin(), shown_during.end()));
  // Cut short: the rows read stay, counted, on view, and the list says so.
  const int rows = List().Items().Count();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kFiles + 4);  // the dots, the files, sub and dead
  EXPECT_EQ(List().DirCount() + List().FileCount(), rows);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_EQ(List().Note().rfind("Listing cut short: ", 0), 0u) << List().Note();
  EXPECT_EQ(DigitsOf(List().Note()), rows) << List().Note();
  ASSERT_NE(Note(), nullptr);
  EXPECT_TRUE(Note()->isVisible());
  EXPECT_TRUE(dialogs.empty());

  // Nothing reads the folder again on the window's thread afterwards: the
  // window goes on painting and the rows stay as they were.
  const int paints_before = counter.paints;
  Wait(1500ms);
  EXPECT_GT(counter.paints, paints_before + 10);
  EXPECT_EQ(List().Items().Count(), rows);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
}

TEST_F(SlowMountWindowTest, ARefreshOfTheFolderCutShortIsAListingTooAndTakesEsc) {
  OnceShown([&] { Key(ListWindow().View(), Qt::Key_Escape); });
  OpenTheMount();
  Settle();
  ASSERT_EQ(List().CurrentDir(), MountDir());
  ASSERT_EQ(List().Note().rfind("Listing cut short: ", 0), 0u) << List().Note();

  PaintCounter counter;
  const AskRepaints ask(MainWindow());
  int paints_during = -1;
  std::vector<std::string> shown_during;
  OnceShown([&] {
    paints_during = counter.paints;
    shown_during = ShownCaptions();
    After(300ms, [&] { Key(ListWindow().View(), Qt::Key_Escape); });
  });
  Key(ListWindow().View(), Qt::Key_F5);
  Settle();
  EXPECT_GT(paints_during, 0);
  EXPECT_TRUE(ShowsRowsOfTheMount(shown_during));
  const int rows = List().Items().Count();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kFiles + 4);
  EXPECT_EQ(DigitsOf(List().Note()), rows) << List().Note();
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_TRUE(dialogs.empty());
}

// Made first, while the program has no other thread.
const bool kNamespace = (MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv::test
