#pragma once
// A mount of the slow user-space file system (tests/fuse/slowfs), made in
// the test program's own mount namespace and ended by the test: unmounted,
// then its process killed, which also frees the queries it never answered.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace dv::test {

// The whole test program runs in a private mount namespace, made before any
// thread starts; empty, or why there is none.
inline const std::string& MountNamespaceTrouble() {
  static const std::string trouble = []() -> std::string {
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no usable /dev/fuse";
    if (unshare(CLONE_NEWNS) != 0) return "no private mount namespace (unshare -m)";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "mounts cannot be made private";
    return {};
  }();
  return trouble;
}

struct SlowMountOptions {
  int files = 200;
  int delay_microseconds = 0;
  bool hang = false;                // /dead never answers
  bool hang_reads = false;          // reads of / never answer; its statuses do
  int denied_from = -1;             // files from this index on deny their status
  int threads = 0;                  // queries answered at once (0: the file system's own)
  const char* peak_file = nullptr;  // given the most status queries in flight at once
  // Mounted on a folder of its own inside a fresh folder (which then holds
  // the mount alone), so that the mount can be listed as a folder row.
  bool nested = false;
  int wide = 0;        // files in /wide/files (no /wide when 0)
  bool kinds = false;  // folder reads tell the entries' types
};

class SlowMount {
 public:
  explicit SlowMount(SlowMountOptions options) {
    trouble_ = MountNamespaceTrouble();
    if (!trouble_.empty()) return;
    char dir[] = "/tmp/dvfuse-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
      trouble_ = "no temporary folder";
      return;
    }
    path_ = dir;
    if (options.nested) {
      parent_ = path_;
      path_ += "/mnt";
      if (mkdir(path_.c_str(), 0755) != 0) {
        trouble_ = "no folder to mount on";
        return;
      }
    }
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // A test program that dies without its destructors (a sanitizer's
      // abort) takes the file system with it, so that nothing it started
      // holds the test runner's output open.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != test) _exit(127);
      setenv("SLOWFS_FILES", std::to_string(options.files).c_str(), 1);
      setenv("SLOWFS_DELAY_US", std::to_string(options.delay_microseconds).c_str(), 1);
      if (options.hang) setenv("SLOWFS_HANG", "1", 1);
      if (options.hang_reads) setenv("SLOWFS_HANG_READS", "1", 1);
      if (options.wide > 0) setenv("SLOWFS_WIDE", std::to_string(options.wide).c_str(), 1);
      if (options.kinds) setenv("SLOWFS_KINDS", "1", 1);
      if (options.denied_from >= 0)
        setenv("SLOWFS_DENIED_FROM", std::to_string(options.denied_from).c_str(), 1);
      if (options.threads > 0) setenv("SLOWFS_THREADS", std::to_string(options.threads).c_str(), 1);
      if (options.peak_file != nullptr) setenv("SLOWFS_PEAK_FILE", options.peak_file, 1);
      execl(DIRVIEW_SLOW_FS, "slow_fs", path_.c_str(), "-f", nullptr);
      _exit(127);
    }
    // Mounted once the folder is of the user-space kind.
    for (int i = 0; i < 500 && !Mounted(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Mounted()) trouble_ = "the user-space file system did not mount";
  }
  ~SlowMount() {
    if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!path_.empty()) rmdir(path_.c_str());
    if (!parent_.empty()) rmdir(parent_.c_str());
  }
  SlowMount(const SlowMount&) = delete;
  SlowMount& operator=(const SlowMount&) = delete;

  // Stops the file system's process: every query on the mount waits from
  // now on, as on a mount whose server went away.
  void Freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }

  // Empty when mounted; otherwise why the test is skipped.
  const std::string& Trouble() const { return trouble_; }
  const std::string& Path() const { return path_; }
  // The folder that holds the mount when nested, otherwise empty.
  const std::string& Parent() const { return parent_; }

 private:
  bool Mounted() const {
    struct statfs fs;
    return statfs(path_.c_str(), &fs) == 0 && fs.f_type == 0x65735546;
  }

  std::string trouble_;
  std::string path_;
  std::string parent_;
  pid_t pid_ = -1;
};

}  // namespace dv::test
