// The program's path box on a real mount whose folder never answers: a dead
// folder typed in (as the system writes it) is listed as a click on it in the
// tree lists it: empty, with the system's reason, no message box, and the
// tree, the list and the status bar agree on where they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../slow_mount.h"
#include "app/PathBox.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtWindow.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"
#include "qt/qt_test_support.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
  Settle();
}

TEST(PathBoxOnMountTest, ADeadFolderTypedInIsListedEmptyWithItsReasonAsAClickListsIt) {
  SlowMount mount(SlowMountOptions{.files = 20, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  // The program starts where the process is, not in a folder an earlier
  // test left it in.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path("/");
  HostFileSystem fs;
  fs.SetTimeLimit(2s);
  HostShell shell(fs);
  HostLocale locale;
  QtFrontEnd front;
  front.SetScale(1.0);
  std::vector<std::string> dialogs;
  front.SetDialogAnswer([&dialogs](const DialogRequest& request) {
    dialogs.push_back(request.text);
    return mrYes;
  });
  const ScopedServices services(&fs, &shell, &locale, &front);
  PathForms forms;
  forms.to_native = [&fs](const std::string& path) { return fs.ToHostPath(path); };
  forms.from_native = [&fs](const std::string& text) {
    return !text.empty() && text.front() == '/' ? fs.ToWindowsPath(text) : std::string();
  };

  const std::string root = fs.ToWindowsPath(mount.Path());
  const std::string dead = root + "\\dead";
  std::string listed;
  std::string reason;
  std::string shown;
  std::string tree_at;
  int rows = -1;
  QTimer::singleShot(0, [&] {
    auto& form = static_cast<TForm1&>(*Application().MainForm());
    TFileListView& list = *form.FileListView1;
    form.DirTree1->LocatePath(root, true);
    Settle();
    SendKey(QtWindow::WidgetOf(&list), Qt::Key_L, Qt::ControlModifier);
    auto* box = dynamic_cast<TEdit*>(form.FindComponent("PathBox"));
    if (box != nullptr && box->Visible()) {
      box->SetText(mount.Path() + "/dead");
      SendKey(QtWindow::WidgetOf(box), Qt::Key_Return);
      Settle();
    }
    listed = list.CurrentDir();
    reason = list.EmptyText();
    rows = list.Items().Count();
    shown = form.StatusBar->SimpleText();
    tree_at = form.DirTree1->Directory();
    QtWindow::WidgetOf(&form)->close();
  });
  EXPECT_EQ(RunDirview({}, std::move(forms)), 0);
  std::error_code ignored;
  std::filesystem::current_path(saved, ignored);
  EXPECT_TRUE(dialogs.empty()) << dialogs.front();
  // The tree's paths end in a separator.
  EXPECT_EQ(shown, dead + "\\");
  EXPECT_EQ(tree_at, dead + "\\");
  EXPECT_EQ(listed, dead);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(reason, SysErrorMessage(ERROR_SEM_TIMEOUT));
}

}  // namespace
}  // namespace dv::test
