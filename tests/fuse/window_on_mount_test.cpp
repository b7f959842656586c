// The program's window on a real slow and a real dead mount: a folder chosen
// while a slow listing runs ends it and is listed, a folder that never
// answers shows the system's reason after the limit without a message box,
// and closing the window while it waits ends the loop at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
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
#include "platform/qt/QtTreeWindow.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "qt/qt_test_support.h"
#include "slow_mount.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

// One application for the program, made after the mount namespace and gone
// before the program's own statics go.
class QtApplication final : public ::testing::Environment {
 public:
  static void Need() {
    static int argc = 1;
    static char name[] = "test_fuse";
    static char* argv[] = {name, nullptr};
    if (app_) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  static inline std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

// The program on the host in its Qt window, with the services it installs,
// run by a test: what the test
// does runs inside the program's loop, and every message box is recorded.
class WindowOnMount {
 public:
  explicit WindowOnMount(std::chrono::milliseconds limit) {
    // The program starts where the process is: at the root, not in a folder
    // an earlier run left it in (which may be the dead one).
    std::filesystem::current_path("/");
    fs_.SetTimeLimit(limit);
    front_.SetScale(1.0);
    front_.SetDialogAnswer([this](const DialogRequest& request) {
      dialogs.push_back(request.text);
      return mrYes;
    });
  }

  // Runs the program until its loop ends, with steps run inside the loop
  // once it has started; returns the exit code.
  int Run(std::function<void()> steps) {
    QTimer::singleShot(0, [steps = std::move(steps)] { steps(); });
    return RunDirview();
  }

  HostFileSystem& Fs() { return fs_; }
  TForm1& Form() const { return static_cast<TForm1&>(*Application().MainForm()); }
  TDirTree& Tree() const { return *Form().DirTree1; }
  TFileListView& List() const { return *Form().FileListView1; }
  QTreeView* TreeView() const { return WindowOf<QtTreeWindow>(Tree())->View(); }
  QTreeView* ListView() const { return WindowOf<QtListWindow>(List())->View(); }
  QWidget* MainWindow() const { return QtWindow::WidgetOf(&Form()); }
  QModelIndex TreeIndexOf(const std::string& path) const {
    for (int i = 0; i < Tree().Items().Count(); ++i)
      if (DirPathOf(Tree().Items().Item(i)) == path)
        return WindowOf<QtTreeWindow>(Tree())->Model().IndexOf(Tree().Items().Item(i));
    return {};
  }

  // A person's click (or double click) on a folder's name in the tree: near
  // the name's start, away from the grip beside the tree.
  void ClickFolder(const std::string& path, bool twice = false) const {
    const QModelIndex index = TreeIndexOf(path);
    ASSERT_TRUE(index.isValid()) << path;
    TreeView()->scrollTo(index);
    const QRect rect = TreeView()->visualRect(index);
    const QPoint at(rect.left() + std::min(20, rect.width() / 2), rect.center().y());
    QWidget* viewport = TreeView()->viewport();
    if (twice)
      DoubleClick(viewport, at);
    else
      Click(viewport, at);
  }

  std::vector<std::string> dialogs;

 private:
  struct CurrentPathKept {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CurrentPathKept() {
      std::error_code ignored;
      std::filesystem::current_path(saved, ignored);
    }
  } kept_;
  HostFileSystem fs_;
  HostShell shell_{fs_};
  HostLocale locale_;
  QtFrontEnd front_;
  HostFolderWatcher watcher_{fs_};
  ScopedServices services{&fs_, &shell_, &locale_, &front_, &watcher_};
};

// Runs action once, after delay, while Qt's loop runs (also inside long work).
void After(std::chrono::milliseconds delay, std::function<void()> action) {
  QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
}

TEST(WindowOnMountTest, AnotherFolderChosenDuringASlowListingIsListed) {
  SlowMount mount(SlowMountOptions{.files = 20000, .delay_microseconds = 2000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  QtApplication::Need();
  struct Case {
    const char* how;
    std::function<void(WindowOnMount&, const std::string& parent)> choose;
  };
  const Case cases[] = {
      {"Backspace in the list",
       [](WindowOnMount& w, const std::string&) { Key(w.ListView(), Qt::Key_Backspace); }},
      {"a click on the parent in the tree",
       [](WindowOnMount& w, const std::string& parent) { w.ClickFolder(parent + "\\"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The probes of the mount's sub-folders (on the way there) give up soon.
    WindowOnMount w(3s);
    const std::string root = w.Fs().ToWindowsPath(mount.Path());
    const std::string parent = root.substr(0, root.rfind('\\'));
    std::string listed_when_chosen;
    std::string note_when_chosen;
    std::string listed;
    int rows = -1;
    const int code = w.Run([&] {
      // Chosen once the listing of the mount has run long enough to tell
      // how far it has got (the timer lives as long as these steps).
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!w.List().Note().starts_with("Reading the folder")) return;
        poll.stop();
        listed_when_chosen = w.List().CurrentDir();
        note_when_chosen = w.List().Note();
        c.choose(w, parent);
      });
      poll.start(20);
      w.Tree().LocatePath(root, false);
      Settle();
      poll.stop();
      listed = w.List().CurrentDir();
      rows = w.List().Items().Count();
      w.MainWindow()->close();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(listed_when_chosen, root) << note_when_chosen;
    EXPECT_EQ(listed, parent);
    EXPECT_GT(rows, 2);
    EXPECT_TRUE(w.dialogs.empty()) << w.dialogs.front();
  }
}

TEST(WindowOnMountTest, AFolderThatNeverAnswersShowsItsReasonWithoutAMessageBox) {
  SlowMount mount(SlowMountOptions{.files = 20, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  QtApplication::Need();
  WindowOnMount w(2s);
  const std::string root = w.Fs().ToWindowsPath(mount.Path());
  const std::string dead = root + "\\dead";
  std::string listed;
  std::string empty_text;
  int rows = -1;
  int repaints = 0;
  const int code = w.Run([&] {
    // The window repaints while the folder is waited for: by the probe for
    // its expand mark as its parent opens, or (when that has not answered
    // either) by its listing.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] {
      w.MainWindow()->repaint();
      ++repaints;
    });
    repaint.start(50);
    w.Tree().LocatePath(root, true);
    Settle();
    w.ClickFolder(dead + "\\");
    Settle();
    repaint.stop();
    listed = w.List().CurrentDir();
    empty_text = w.List().EmptyText();
    rows = w.List().Items().Count();
    w.MainWindow()->close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(w.dialogs.empty()) << w.dialogs.front();
  EXPECT_EQ(listed, dead);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(empty_text, SysErrorMessage(ERROR_SEM_TIMEOUT));
  EXPECT_GT(repaints, 5);  // about one every 50 ms during the 2 s
}

// The close box while the dead folder is waited for, by its listing (which
// a stop ends) or by the probe for its expand mark when its parent's branch
// opens (which only waits): the loop ends at once, not at the limit.
TEST(WindowOnMountTest, ClosingWhileADeadFolderIsWaitedForEndsTheLoopAtOnce) {
  SlowMount mount(SlowMountOptions{.files = 20, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  QtApplication::Need();
  struct Case {
    const char* what;
    // Goes to the dead folder's neighbourhood, then calls close_soon and waits.
    std::function<void(WindowOnMount&, const std::string& root, const std::function<void()>&)> wait;
  };
  const Case cases[] = {
      {"a double click on it",
       [](WindowOnMount& w, const std::string& root, const std::function<void()>& close_soon) {
         w.Tree().LocatePath(root, true);
         Settle();
         w.Fs().SetTimeLimit(60s);
         close_soon();
         w.ClickFolder(root + "\\dead\\", true);
       }},
      {"its parent's branch opened",
       [](WindowOnMount& w, const std::string& root, const std::function<void()>& close_soon) {
         w.Tree().LocatePath(root.substr(0, root.rfind('\\')), true);
         Settle();
         w.Fs().SetTimeLimit(60s);
         close_soon();
         w.TreeView()->expand(w.TreeIndexOf(root + "\\"));
         Settle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowOnMount w(2s);
    const std::string root = w.Fs().ToWindowsPath(mount.Path());
    QElapsedTimer since_close;
    const int code = w.Run([&] {
      c.wait(w, root, [&] {
        After(500ms, [&] {
          since_close.start();
          w.MainWindow()->close();
        });
      });
    });
    ASSERT_TRUE(since_close.isValid());
    EXPECT_LT(since_close.elapsed(), 10'000);  // not the 60 s limit
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(w.dialogs.empty()) << w.dialogs.front();
  }
}

}  // namespace
}  // namespace dv::test
