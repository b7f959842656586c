#pragma once
// A temporary folder under /tmp for the host tests, removed with everything in
// it afterwards; the process's current directory is put back as it was.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dv::test {

// The descriptors this process holds open, to show that nothing was left open.
inline int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

class TempTree {
 public:
  TempTree() {
    char tmpl[] = "/tmp/dvhost-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = made != nullptr ? made : "/tmp";
    saved_cwd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~TempTree() {
    if (saved_cwd_ >= 0) {
      if (fchdir(saved_cwd_) != 0) ADD_FAILURE() << "could not restore the current directory";
      close(saved_cwd_);
    }
    if (root_ != "/tmp") Remove(root_);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

  // Makes folders `name` inside each other under the root until the chain's
  // path is longer than `bytes`, going down by descriptor (the path itself may
  // be more than the host accepts). Returns the chain, "/"-separated.
  std::string DeepChain(const std::string& name, std::size_t bytes) const {
    std::string chain;
    int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && root_.size() + chain.size() <= bytes) {
      if (mkdirat(fd, name.c_str(), 0755) != 0) ADD_FAILURE() << "mkdirat failed";
      const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      close(fd);
      fd = next;
      chain += "/" + name;
    }
    if (fd < 0)
      ADD_FAILURE() << "could not go down the chain";
    else
      close(fd);
    return chain.substr(1);
  }

  void Dir(const std::string& rel, mode_t mode = 0755) const {
    ASSERT_EQ(mkdir(Path(rel).c_str(), mode), 0) << rel;
  }
  void File(const std::string& rel, const std::string& content = "x", mode_t mode = 0644) const {
    const int fd = open(Path(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << rel;
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    ASSERT_EQ(chmod(Path(rel).c_str(), mode), 0);
  }
  // Makes folder rel holding the folders d0, d1, ... and the empty files
  // f0<suffix>, f1<suffix>, ... (a crowded folder, quickly).
  void Crowd(const std::string& rel, int folders, int files, const std::string& suffix) const {
    Dir(rel);
    const int dirfd = open(Path(rel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirfd, 0);
    for (int i = 0; i < folders; ++i)
      ASSERT_EQ(mkdirat(dirfd, ("d" + std::to_string(i)).c_str(), 0755), 0);
    for (int i = 0; i < files; ++i) {
      const int fd = openat(dirfd, ("f" + std::to_string(i) + suffix).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0) << i;
      close(fd);
    }
    close(dirfd);
  }
  void Link(const std::string& target, const std::string& rel) const {
    ASSERT_EQ(symlink(target.c_str(), Path(rel).c_str()), 0) << rel;
  }
  void Stamp(const std::string& rel, time_t t) const {
    const timeval times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimes(Path(rel).c_str(), times), 0) << rel;
  }

 private:
  // Removes name below the open folder parent with all it holds, by relative
  // names, so trees deeper than the host's path limit go too; folders made
  // unreadable by a test get their permissions back first.
  static void RemoveAt(int parent, const char* name) {
    struct stat st;
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      fchmodat(parent, name, 0700, 0);
      const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        if (DIR* dir = fdopendir(fd)) {
          std::vector<std::string> names;
          while (const dirent* e = readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
          }
          for (const auto& n : names) RemoveAt(dirfd(dir), n.c_str());
          closedir(dir);
        } else {
          close(fd);
        }
      }
      unlinkat(parent, name, AT_REMOVEDIR);
    } else {
      unlinkat(parent, name, 0);
    }
  }
  static void Remove(const std::string& root) { RemoveAt(AT_FDCWD, root.c_str()); }

  std::string root_;
  int saved_cwd_ = -1;
};

}  // namespace dv::test
