// What the file system can hold that a browser must live with: folders it may
// not read, folders removed while listed, link loops and dangling links, names
// the platform's paths cannot hold, the longest names, paths beyond the
// host's limit and a very large folder. Everything goes through the run-time
// search, the folder scan of the tree and the strict change of folder, over
// the host's file system; nothing may crash, leave a search open or name
// another entry than the one given.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dirtree/FolderScan.h"
#include "filelist/EntryText.h"
#include "platform/base/Exceptions.h"
#include "platform/host/HostFileSystem.h"
#include "platform/services/Services.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"
#include "temp_tree.h"
#include "unprivileged.h"

namespace dv {
namespace {

using test::OpenDescriptors;
using test::RunUnprivileged;
using test::TempTree;

// Every attribute bit: hidden and system entries are listed too.
constexpr std::int32_t kAllFolders = faDirectory | faHidden | faSysFile;

struct Entry {
  std::string name;
  std::int32_t attr = 0;
};

struct Listing {
  int first = 0;  // FindFirst's result
  std::vector<Entry> entries;
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const auto& e : entries) n.push_back(e.name);
    std::sort(n.begin(), n.end());
    return n;
  }
  const Entry* Find(const std::string& name) const {
    for (const auto& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  }
};

// A whole run-time search, closed on every way out.
Listing List(const std::string& pattern, int attr = faAnyFile) {
  Listing l;
  TSearchRec f;
  const SearchGuard guard(f);
  l.first = FindFirst(pattern, attr, f);
  for (int r = l.first; r == 0; r = FindNext(f)) l.entries.push_back({f.Name, f.Attr});
  return l;
}

std::vector<std::string> SubDirs(const std::string& folder) {
  std::vector<std::string> paths;
  ScanSubDirs(folder, kAllFolders, [&paths](const std::string& path) {
    paths.push_back(path);
    return true;
  });
  return paths;
}

// The error code of a strict change of folder, 0 when it succeeds.
std::uint32_t ChDirError(const std::string& dir) {
  try {
    ChDir(dir);
    return 0;
  } catch (const EInOutError& e) {
    return e.ErrorCode();
  }
}

class HostFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    // The unprivileged children must reach the folder.
    ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);
    root = fs_.ToWindowsPath(tree_.Root());
    ASSERT_FALSE(root.empty());
    ChDir(root);
    descriptors_ = OpenDescriptors();
  }
  void TearDown() override {
    EXPECT_EQ(OpenDescriptors(), descriptors_) << "a search or folder was left open";
  }

  std::string Win(const std::string& rel) const { return root + "\\" + rel; }

  TempTree tree_;  // puts the process's current directory back
  HostFileSystem fs_;
  const ScopedServices services_{&fs_, nullptr};
  std::string root;
  int descriptors_ = 0;
};

// Without read permission a folder cannot be listed; without execute
// permission its entries cannot be looked at or entered. Nothing is shown in
// the place of what cannot be read.
TEST_F(HostFaultTest, FoldersWithoutPermissionShowNothing) {
  for (const char* name : {"closed", "noexec", "noread"}) {
    tree_.Dir(name);
    tree_.Dir(std::string(name) + "/sub");
    tree_.File(std::string(name) + "/file.txt");
  }
  ASSERT_EQ(chmod(tree_.Path("closed").c_str(), 0), 0);
  ASSERT_EQ(chmod(tree_.Path("noexec").c_str(), 0644), 0);
  ASSERT_EQ(chmod(tree_.Path("noread").c_str(), 0311), 0);

  // Each check has a number; the child gives the first that failed, 0 for none.
  const int failed = RunUnprivileged([&] {
    HostFileSystem fs;
    const ScopedServices services(&fs, nullptr);
    const int descriptors = OpenDescriptors();
    int first = 0;
    const auto check = [&first](int id, bool ok) {
      if (!ok && first == 0) first = id;
    };
    check(1, SubDirs(Win("closed\\")).empty());
    // Its names can be read, not looked at: a sub-folder may show by its kind
    // in the listing, but never anything that is not one.
    const std::vector<std::string> noexec = SubDirs(Win("noexec\\"));
    check(2, noexec.empty() || noexec == std::vector<std::string>{Win("noexec\\sub\\")});
    check(3, SubDirs(Win("noread\\")).empty());
    check(4, List(Win("closed\\*.*")).first == static_cast<int>(ERROR_ACCESS_DENIED));
    // Its entries cannot be looked at: at most the folder itself is listed.
    for (const std::string& n : List(Win("noexec\\*.*")).Names()) check(5, n == "." || n == "..");
    check(6, List(Win("noread\\*.*")).first == static_cast<int>(ERROR_ACCESS_DENIED));
    const std::string before = GetCurrentDir();
    check(7, ChDirError(Win("closed")) == ERROR_ACCESS_DENIED);
    check(8, ChDirError(Win("noexec")) == ERROR_ACCESS_DENIED);
    check(9, GetCurrentDir() == before);
    // Execute alone lets the folder be entered, but not listed.
    check(10, ChDirError(Win("noread")) == 0);
    check(11, List("*.*").first == static_cast<int>(ERROR_ACCESS_DENIED));
    check(12, ChDirError("sub") == 0);
    check(13, OpenDescriptors() == descriptors);
    return first;
  });
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0) << "check " << failed << " failed in the unprivileged child";
}

// A folder removed between two reads of its entries ends its search quietly;
// a refresh afterwards finds nothing and raises only the platform's error.
TEST_F(HostFaultTest, AFolderRemovedWhileListedEndsItsSearch) {
  tree_.Dir("gone");
  for (int i = 0; i < 200; ++i) tree_.File("gone/f" + std::to_string(i));
  for (int i = 0; i < 5; ++i) tree_.Dir("gone/d" + std::to_string(i));

  std::size_t delivered = 0;
  {
    TSearchRec f;
    const SearchGuard guard(f);
    ASSERT_EQ(FindFirst(Win("gone\\*.*"), faAnyFile, f), 0);
    std::filesystem::remove_all(tree_.Path("gone"));
    for (int r = 0; r == 0; r = FindNext(f)) {
      EXPECT_FALSE(f.Name.empty());
      ++delivered;
    }
  }
  // What the host had read ahead may still come; never more than was there.
  EXPECT_LE(delivered, 207u);

  EXPECT_EQ(List(Win("gone\\*.*")).first, static_cast<int>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(SubDirs(Win("gone\\")).empty());
  EXPECT_EQ(ChDirError(Win("gone")), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetCurrentDir(), root);
}

// A folder closed to this user while it is listed: the entries whose status
// can no longer be asked fail the search with the system's reason, whether
// their statuses are fetched ahead or one by one; a listing that stops short
// is never reported as the whole folder.
TEST_F(HostFaultTest, AFolderClosedWhileListedFailsItsSearch) {
  tree_.Dir("closing");
  // More entries than are ever read ahead of the search's consumer.
  constexpr int kFiles = 30'000;
  const int dirfd = open(tree_.Path("closing").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dirfd, 0);
  for (int i = 0; i < kFiles; ++i) {
    const int fd = openat(dirfd, ("f" + std::to_string(i)).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << i;
    close(fd);
  }
  close(dirfd);
  // The unprivileged child closes its own folder.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(tree_.Path("closing").c_str(), 65534, 65534), 0);
  }
  const std::string closing = tree_.Path("closing");

  const int failed = RunUnprivileged([&] {
    HostFileSystem fs;
    const ScopedServices services(&fs, nullptr);
    int first = 0;
    const auto check = [&first](int id, bool ok) {
      if (!ok && first == 0) first = id;
    };
    {
      TSearchRec f;
      const SearchGuard guard(f);
      check(1, FindFirst(Win("closing\\*.*"), faAnyFile, f) == 0);
      check(2, chmod(closing.c_str(), 0) == 0);
      std::size_t delivered = 1;
      int r = 0;
      while ((r = FindNext(f)) == 0) ++delivered;
      check(3, r == static_cast<int>(ERROR_ACCESS_DENIED));
      check(4, delivered < static_cast<std::size_t>(kFiles));
      // Once failed, the search stays failed.
      check(5, FindNext(f) != 0);
    }
    // Names that can be read but not looked at, found by the serial search
    // (the name as written does not answer; the folder holds it in another
    // letter case).
    check(6, chmod(closing.c_str(), 0644) == 0);
    check(7, List(Win("closing\\F12")).first == static_cast<int>(ERROR_ACCESS_DENIED));
    check(8, chmod(closing.c_str(), 0755) == 0);
    check(9, List(Win("closing\\F12")).Names() == std::vector<std::string>{"f12"});
    return first;
  });
  if (failed == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(failed, 0) << "check " << failed << " failed in the unprivileged child";
}

// The current folder itself removed: searches in it fail, and a change to any
// existing folder recovers.
TEST_F(HostFaultTest, TheCurrentFolderRemoved) {
  tree_.Dir("here");
  tree_.Dir("here/sub");
  tree_.File("here/a.txt");
  ChDir(Win("here\\sub"));
  std::filesystem::remove_all(tree_.Path("here"));

  EXPECT_NE(List("*.*").first, 0);
  EXPECT_TRUE(SubDirs(GetCurrentDir() + "\\").empty());
  EXPECT_FALSE(FileExists("a.txt"));
  EXPECT_NE(ChDirError(".."), 0u);
  EXPECT_EQ(ChDirError(root), 0u);
  EXPECT_EQ(GetCurrentDir(), root);
  EXPECT_EQ(List("*.*").first, 0);
}

// Links that lead round in a circle are entries of their own, never folders;
// a link to its own folder is a folder whose walk ends at the host's limits.
TEST_F(HostFaultTest, SymbolicLinkLoops) {
  tree_.Link("b", "a");
  tree_.Link("a", "b");
  tree_.Link("self", "self");
  tree_.Link(".", "up");

  const Listing l = List(Win("*.*"));
  ASSERT_EQ(l.first, 0);
  for (const char* name : {"a", "b", "self"}) {
    const Entry* e = l.Find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->attr & faDirectory, 0) << name;
  }
  ASSERT_NE(l.Find("up"), nullptr);
  EXPECT_NE(l.Find("up")->attr & faDirectory, 0);
  EXPECT_EQ(SubDirs(root + "\\"), (std::vector<std::string>{Win("up\\")}));

  EXPECT_NE(ChDirError(Win("a")), 0u);
  EXPECT_NE(ChDirError(Win("self")), 0u);
  EXPECT_EQ(GetCurrentDir(), root);

  // Opening up\ again and again, as a person expanding the tree would: each
  // level shows up once more until the path is longer than the host takes.
  std::string folder = root + "\\";
  int levels = 0;
  for (;; ++levels) {
    const std::vector<std::string> below = SubDirs(folder);
    if (below.empty()) break;
    ASSERT_EQ(below, (std::vector<std::string>{folder + "up\\"}));
    folder = below.front();
    ASSERT_LT(levels, PATH_MAX);
  }
  EXPECT_GT(levels, 10);
}

// A link whose target is missing is listed as what it is, a file of its own;
// it is no folder and cannot be entered.
TEST_F(HostFaultTest, DanglingSymbolicLinks) {
  tree_.Link("missing-target", "dangling");
  tree_.Link("missing/deeper", "dangling-dir");
  tree_.Dir("real");

  const Listing l = List(Win("*.*"));
  ASSERT_EQ(l.first, 0);
  for (const char* name : {"dangling", "dangling-dir"}) {
    const Entry* e = l.Find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->attr & faDirectory, 0) << name;
  }
  EXPECT_EQ(SubDirs(root + "\\"), (std::vector<std::string>{Win("real\\")}));
  EXPECT_NE(ChDirError(Win("dangling")), 0u);
  EXPECT_NE(ChDirError(Win("dangling-dir")), 0u);
  EXPECT_EQ(GetCurrentDir(), root);
  EXPECT_TRUE(FileExists("dangling"));
  EXPECT_EQ(List(Win("dangling-dir\\*.*")).first, static_cast<int>(ERROR_PATH_NOT_FOUND));
}

// Names as the host may store them: bytes that are not UTF-8 come as they
// are; "*" and "?" are listed, but a folder of such a name cannot be named in a
// path; a "\" cannot stand in a path of the platform, so such a name is not
// delivered at all, and never stands for another entry.
TEST_F(HostFaultTest, NamesThePlatformDoesNotExpect) {
  const std::string bad_file = "\xff\xfe-latin1-\xe9.txt";
  const std::string bad_dir = "half\xc3(";
  tree_.File(bad_file);
  tree_.Dir(bad_dir);
  tree_.Dir(bad_dir + "/inner");
  tree_.File("back\\slash.txt");
  tree_.Dir("dir\\x");
  tree_.File("star*");
  tree_.File("what?");
  tree_.Dir("a*b");
  tree_.Dir("a*b/inside");
  tree_.Dir("axb");
  tree_.Dir("axb/other");

  const Listing l = List(Win("*.*"));
  ASSERT_EQ(l.first, 0);
  const std::vector<std::string> listed = l.Names();
  const std::set<std::string> names(listed.begin(), listed.end());
  for (const std::string& n : {bad_file, bad_dir, std::string("star*"), std::string("what?"),
                               std::string("a*b"), std::string("axb")})
    EXPECT_EQ(names.count(n), 1u) << n;
  for (const auto& n : names) EXPECT_EQ(n.find('\\'), std::string::npos) << n;
  EXPECT_EQ(names.size(), 8u);  // and "." and ".."

  // A folder whose name is not UTF-8 is entered and read back byte for byte.
  EXPECT_EQ(SubDirs(Win(bad_dir + "\\")), (std::vector<std::string>{Win(bad_dir + "\\inner\\")}));
  ASSERT_EQ(ChDirError(Win(bad_dir)), 0u);
  EXPECT_EQ(GetCurrentDir(), Win(bad_dir));
  ChDir(root);

  // A wildcard in a folder part is no name: a*b\ is not searched, and above
  // all axb\ is never taken for it.
  const std::vector<std::string> top = SubDirs(root + "\\");
  EXPECT_NE(std::find(top.begin(), top.end(), Win("a*b\\")), top.end());
  EXPECT_TRUE(SubDirs(Win("a*b\\")).empty());
  EXPECT_EQ(ChDirError(Win("a*b")), ERROR_INVALID_NAME);
  EXPECT_EQ(GetCurrentDir(), root);
  // As a pattern, "a*b" is one, and matches both.
  EXPECT_EQ(List(Win("a*b")).Names(), (std::vector<std::string>{"a*b", "axb"}));
}

// The longest name the host holds (255 bytes) is delivered whole, as a file,
// as a folder and in UTF-8; a folder path longer than the current-directory
// services take is refused with their code and changes nothing.
TEST_F(HostFaultTest, NamesOfTheHostsLongestLength) {
  const std::string file(255, 'f');
  const std::string folder(255, 'd');
  std::string euro;
  for (int i = 0; i < 85; ++i) euro += "\xe2\x82\xac";  // 255 bytes
  tree_.File(file);
  tree_.Dir(folder);
  tree_.Dir(folder + "/" + euro);

  const Listing l = List(Win("*.*"));
  ASSERT_EQ(l.first, 0);
  EXPECT_NE(l.Find(file), nullptr);
  EXPECT_NE(l.Find(folder), nullptr);
  EXPECT_EQ(List(Win(std::string(200, 'f') + "*")).Names(), (std::vector<std::string>{file}));

  EXPECT_EQ(SubDirs(Win(folder + "\\")),
            (std::vector<std::string>{Win(folder + "\\" + euro + "\\")}));
  EXPECT_EQ(JoinPath(Win(folder), euro), Win(folder + "\\" + euro));
  EXPECT_EQ(List(Win(folder + "\\*.*")).Names(), (std::vector<std::string>{".", "..", euro}));

  ASSERT_GT(Win(folder).size(), MAX_PATH);
  EXPECT_EQ(ChDirError(Win(folder)), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(GetCurrentDir(), root);
}

// A folder deeper than the host's path limit (4,096 bytes) cannot be read by
// its path: it has no sub-folders, searches fail with the platform's code, and
// the folder above it still shows it.
TEST_F(HostFaultTest, PathsDeeperThanTheHostsLimit) {
  const std::string name(200, 'y');
  const std::string chain = tree_.DeepChain(name, 4096 + 400);
  const std::string host = tree_.Path(chain);
  std::string win = root + "\\" + chain;
  std::replace(win.begin(), win.end(), '/', '\\');

  EXPECT_TRUE(SubDirs(win + "\\").empty());
  EXPECT_EQ(List(win + "\\*.*").first, static_cast<int>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(ChDirError(win), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_FALSE(DirectoryExists(win));
  EXPECT_EQ(GetCurrentDir(), root);

  // Walking down, the last folder the host can still read shows the next.
  std::string folder = root + "\\";
  std::size_t levels = 0;
  for (std::vector<std::string> below; !(below = SubDirs(folder)).empty(); ++levels) {
    ASSERT_EQ(below.size(), 1u);
    folder = below.front();
  }
  EXPECT_GT(folder.size(), 3800u);
  EXPECT_LT(folder.size(), 4096u + 201u);
  EXPECT_GT(levels, 15u);
}

// A folder of 100,000 entries is listed to its end, each entry once.
TEST_F(HostFaultTest, AFolderOfAHundredThousandEntries) {
  constexpr int kFolders = 1'000;
  constexpr int kFiles = 99'000;
  tree_.Crowd("big", kFolders, kFiles, ".txt");

  const Listing l = List(Win("big\\*.*"));
  ASSERT_EQ(l.first, 0);
  EXPECT_EQ(l.entries.size(), static_cast<std::size_t>(kFolders + kFiles + 2));
  std::size_t folders = 0;
  std::set<std::string> names;
  for (const auto& e : l.entries) {
    names.insert(e.name);
    if ((e.attr & faDirectory) != 0) ++folders;
  }
  EXPECT_EQ(names.size(), l.entries.size());
  EXPECT_EQ(folders, static_cast<std::size_t>(kFolders + 2));
  EXPECT_EQ(List(Win("big\\*.txt")).entries.size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(SubDirs(Win("big\\")).size(), static_cast<std::size_t>(kFolders));
}

}  // namespace
}  // namespace dv
