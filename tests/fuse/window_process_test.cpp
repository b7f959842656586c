// The program's window (Qt, offscreen) on a real mount with a folder that
// never answers: closed while a query of that folder is unanswered, the
// process ends (its wait returns) within a second. The window runs in a process of its own,
// this test program started again for the one test that is the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "platform/controls/Forms.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtWindow.h"
#include "platform/services/Services.h"
#include "slow_mount.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kProgramFolder[] = "DV_TEST_WINDOW_FOLDER";
constexpr char kClosing[] = "closing\n";

// The program as its entry runs it, in the mount's root, with a short time
// limit. Half a second in, the tree is given the folder that never answers
// (the list follows); once that has given up, the main window is closed
// while the folder's query is still unanswered.
TEST(WindowProgram, DISABLED_RunsOnTheMountAndIsClosed) {
  const char* folder = std::getenv(kProgramFolder);
  if (folder == nullptr) GTEST_SKIP() << "run by WindowOnADeadMount only";
  ASSERT_EQ(chdir(folder), 0);
  int argc = 1;
  char name[] = "dirview";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  HostFileSystem fs;
  fs.SetTimeLimit(1s);
  HostShell shell(fs);
  HostLocale locale;
  QtFrontEnd front;
  HostFolderWatcher watcher(fs);
  const ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  // A message box about the dead folder is answered.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && qobject_cast<QDialog*>(window) != nullptr) window->close();
  });
  answer.start(50);
  const std::string dead = fs.ToWindowsPath(std::string(folder) + "/dead");
  QTimer::singleShot(500, [&dead] {
    auto& form = static_cast<TForm1&>(*Application().MainForm());
    try {
      form.DirTree1->SetDirectory(dead);
    } catch (const std::exception&) {
      // Not answering is the point.
    }
    (void)!write(1, kClosing, sizeof kClosing - 1);
    QtWindow::WidgetOf(&form)->close();
  });
  EXPECT_EQ(RunDirview(), 0);
}

TEST(WindowOnADeadMount, AClosedWindowEndsTheProcessWithinASecond) {
  test::SlowMount mount(test::SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  const std::string folder = mount.Path();
  std::vector<std::string> env_text{std::string(kProgramFolder) + "=" + folder,
                                    "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env_text.emplace_back(*e);
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=WindowProgram.DISABLED_*",
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    execve(argv[0], argv, env.data());
    _exit(127);
  }
  close(out[1]);
  // Up to the close: the window is made and starts its listing first.
  std::string said;
  auto closing_at = Clock::now() + 60s;
  const auto give_up = closing_at;
  while (said.find(kClosing) == std::string::npos && Clock::now() < give_up) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
    if (said.find(kClosing) != std::string::npos) closing_at = Clock::now();
  }
  ASSERT_NE(said.find(kClosing), std::string::npos) << "the window was never closed:\n" << said;
  int status = -1;
  bool ended = false;
  while (!ended && Clock::now() < closing_at + 1s) {
    if (waitpid(pid, &status, WNOHANG) == pid)
      ended = true;
    else
      std::this_thread::sleep_for(10ms);
  }
  // Read only now, so that what the program writes meanwhile still has a reader.
  close(out[0]);
  if (!ended) kill(pid, SIGKILL);  // it goes with the mount
  EXPECT_TRUE(ended) << "the process still runs 1 s after its window was closed";
  if (ended) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << said;
  }
}

// Made first, while the program has no other thread.
const bool kNamespace = (test::MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv
