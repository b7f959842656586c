// dirlist on a real dead mount, as the shell runs it: in every mode the
// process ends (its wait returns) within its time limit and a second, and
// the pipe of its output reaches its end then too. And a slow folder,
// whose queries go through the helper processes, lists as a folder of the
// machine's own disk with the same contents does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/HostQueryPool.h"
#include "slow_mount.h"
#include "tools/dirlist/DirListCommand.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::SlowMount;
using test::SlowMountOptions;

struct Ended {
  bool process = false;  // its wait returned in time
  bool output = false;   // and its output pipe reached its end
  int status = -1;
  std::string text;  // what it wrote, to both streams
};

// Runs dirlist with the time limit in seconds and waits at most within for
// it. A process the kernel still holds is killed and left to the end of the
// mount, which lets it go.
Ended RunDirlistProcess(const std::vector<std::string>& args, const char* limit,
                        std::chrono::milliseconds within) {
  std::vector<std::string> env_text{std::string("DIRLIST_TIME_LIMIT=") + limit};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DIRLIST_TIME_LIMIT=", 19) != 0) env_text.emplace_back(*e);
  std::vector<char*> env, argv{const_cast<char*>(DIRVIEW_DIRLIST)};
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_text = args;
  for (auto& a : arg_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  Ended ended;
  if (pipe2(out, O_CLOEXEC) != 0) return ended;
  const auto started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  close(out[1]);
  const auto deadline = started + within;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) {
      ended.output = got == 0;
      break;
    }
    ended.text.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  while (!ended.process && Clock::now() < deadline) {
    if (waitpid(pid, &ended.status, WNOHANG) == pid)
      ended.process = true;
    else
      std::this_thread::sleep_for(10ms);
  }
  if (!ended.process) kill(pid, SIGKILL);
  return ended;
}

class DirlistOnADeadMount : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DirlistOnADeadMount, EndsAsAProcessWithinItsLimitAndASecond) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  std::vector<std::string> args = GetParam();
  args.push_back(mount.Path() + "/dead");
  const Ended ended = RunDirlistProcess(args, "2", 3s);
  EXPECT_TRUE(ended.process) << "still running after 3 s";
  EXPECT_TRUE(ended.output) << "its output still open after 3 s";
  if (ended.process) {
    EXPECT_TRUE(WIFEXITED(ended.status)) << ended.status;
  }
  if (args.size() == 1) {
    EXPECT_EQ(WEXITSTATUS(ended.status), 1);
    EXPECT_NE(ended.text.find("Network path not responding"), std::string::npos) << ended.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, DirlistOnADeadMount,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--tsv"},
                      std::vector<std::string>{"--totals"}, std::vector<std::string>{"--tree"}),
    [](const auto& info) {
      return info.param.empty() ? std::string("Plain") : info.param.front().substr(2);
    });

// --tree ends, with its answer, below a folder that never answers, on the
// mount holding it, on a mount whose file system stopped answering at all,
// and on the parent of such a mount next to healthy folders: every query it
// makes is time-limited, and a folder that gave no answer is not waited for
// a second time.
TEST(DirlistTreeOnADeadMount, EndsWithItsAnswerBelowANextToADeadFolder) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  const auto tree = [](const std::string& folder) {
    return RunDirlistProcess({"--tree", folder}, "1", 5s);
  };
  const auto said_no_answer = [](const Ended& e) {
    return e.process && WIFEXITED(e.status) && WEXITSTATUS(e.status) == 1 &&
           e.text.find("Network path not responding") != std::string::npos;
  };
  EXPECT_TRUE(said_no_answer(tree(mount.Path() + "/dead/deeper")));
  Ended ended = tree(mount.Path());
  ASSERT_TRUE(ended.process) << ended.text;
  EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.text;
  // Nothing is hidden for a folder that did not answer: its mark stays.
  EXPECT_NE(ended.text.find("\\dead\\\t+\n"), std::string::npos) << ended.text;

  mount.Freeze();
  EXPECT_TRUE(said_no_answer(tree(mount.Path())));
  EXPECT_TRUE(said_no_answer(tree(mount.Path() + "/sub")));
  ended = tree("/tmp");
  ASSERT_TRUE(ended.process) << ended.text;
  EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.text;
  const std::string name = mount.Path().substr(mount.Path().rfind('/') + 1);
  EXPECT_NE(ended.text.find("\\" + name + "\\\t+\n"), std::string::npos) << ended.text;
}

// The slow file system's tree, on the machine's own disk.
class LocalCopy {
 public:
  explicit LocalCopy(int files) {
    char dir[] = "/tmp/dvcopy-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    path_ = dir;
    const std::filesystem::path root = path_;
    std::filesystem::create_directories(root / "sub" / "deeper");
    std::filesystem::create_directories(root / "dead");
    std::ofstream(root / "dead" / "gone.txt");
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%04d.txt", i);
      std::ofstream(root / name) << std::string(static_cast<std::size_t>(i % 97), 'x');
    }
    constexpr time_t kTime = 1577880000;  // the slow file system's one time
    const timespec times[2] = {{kTime, 0}, {kTime, 0}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
    utimensat(AT_FDCWD, path_.c_str(), times, 0);
  }
  ~LocalCopy() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  LocalCopy(const LocalCopy&) = delete;
  LocalCopy& operator=(const LocalCopy&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What dirlist writes for a folder, with the folder's own name as "ROOT".
std::string DirlistText(std::vector<std::string> args, const std::string& folder, int& status) {
  args.push_back(folder);
  std::ostringstream out, err;
  status = RunDirList(args, out, err);
  std::string text = out.str() + err.str();
  const std::string name = folder.substr(folder.rfind('/') + 1);
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
    text.replace(at, name.size(), "ROOT");
  return text;
}

TEST(DirlistOnASlowMount, ListsThroughTheHelpersAsTheSameFolderOnTheOwnDisk) {
  SlowMount mount(SlowMountOptions{.files = 300, .delay_microseconds = 2000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  const LocalCopy copy(300);
  ASSERT_FALSE(copy.Path().empty());
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, {"--tsv"}, {"--totals"}, {"--tree"}}) {
    int mount_status = -1, disk_status = -1;
    const std::string listed = DirlistText(mode, mount.Path(), mount_status);
    EXPECT_EQ(mount_status, 0) << listed;
    EXPECT_EQ(listed, DirlistText(mode, copy.Path(), disk_status))
        << (mode.empty() ? "" : mode.front());
    EXPECT_EQ(disk_status, 0);
  }
  // The slow folder's queries went to helpers, which wait for the next.
  EXPECT_FALSE(HostQueryPool::Shared().IdlePids().empty());
}

// Made first, while the program has no other thread.
const bool kNamespace = (test::MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv
