// The host on a real slow and a real dead mount: the entries of a slow
// folder come in the folder's order with the serial search's values, and a
// folder that never answers fails its listing in time while the rest of the
// mount, the tree and the program go on.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "dirtree/FolderScan.h"
#include "platform/busy_turns.h"
#include "platform/host/HostAttributes.h"
#include "platform/host/HostFileSystem.h"
#include "platform/services/Services.h"
#include "slow_mount.h"
#include "tools/dirlist/DirListCommand.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::SlowMount;
using test::SlowMountOptions;

struct Entry {
  std::string name;
  std::uint32_t attributes, time;
  std::uint64_t size;
  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.name << " " << e.attributes << " " << e.size << " " << e.time;
}

// What a plain readdir + fstatat loop finds, "." and ".." first.
std::vector<Entry> SerialEntries(const std::string& folder) {
  std::vector<Entry> out;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return out;
  std::vector<std::string> names{".", ".."};
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, 0) != 0) continue;
    out.push_back({name, AttributesOf(name, st), DosTimeOf(st.st_mtime),
                   S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size)});
  }
  closedir(dir);
  return out;
}

std::vector<Entry> SearchedEntries(HostFileSystem& fs, const std::string& pattern,
                                   std::uint32_t& error) {
  std::vector<Entry> out;
  FindData d;
  const auto search = fs.FindFirstFile(pattern, d, error);
  if (search == nullptr) return out;
  do out.push_back({d.Name, d.Attributes, d.Time, d.Size});
  while (search->Next(d, error));
  return out;
}

int RunDirListIn(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int status = RunDirList(args, o, e);
  out = o.str();
  err = e.str();
  return status;
}

TEST(SlowMountTest, ASlowFolderComesInItsOrderWithTheSerialValues) {
  SlowMount mount(SlowMountOptions{.files = 300, .delay_microseconds = 1000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  std::uint32_t error = 0;
  const auto searched = SearchedEntries(fs, fs.ToWindowsPath(mount.Path()) + "\\*.*", error);
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  ASSERT_EQ(searched.size(), 304u);  // the dots, the files, sub and dead
  std::vector<Entry> serial = SerialEntries(mount.Path());
  // ".." is the mount's parent, a busy temporary folder whose time may move
  // between the two readings.
  ASSERT_EQ(serial.size(), searched.size());
  serial[1].time = searched[1].time;
  EXPECT_EQ(searched, serial);
  EXPECT_EQ(searched[2].name, "f0000.txt");
  EXPECT_EQ(searched[99].name, "f0097.txt");
  EXPECT_EQ(searched[99].size, 0u);
  EXPECT_EQ(searched[100].size, 1u);
  // A pattern takes only its own names, in the same order.
  const auto some = SearchedEntries(fs, fs.ToWindowsPath(mount.Path()) + "\\F02?5.TXT", error);
  ASSERT_EQ(some.size(), 10u);
  EXPECT_EQ(some.front().name, "f0205.txt");
  EXPECT_EQ(some.back().name, "f0295.txt");
}

TEST(SlowMountTest, AFolderThatNeverAnswersFailsInTimeAndTheRestGoesOn) {
  SlowMount mount(SlowMountOptions{.files = 20, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(300ms);
  const std::string root = fs.ToWindowsPath(mount.Path());
  std::uint32_t error = 0;
  EXPECT_TRUE(SearchedEntries(fs, root + "\\dead\\*.*", error).empty());
  EXPECT_EQ(error, ERROR_SEM_TIMEOUT);
  // The rest of the mount answers.
  EXPECT_EQ(SearchedEntries(fs, root + "\\*.*", error).size(), 24u);
  EXPECT_EQ(fs.SetCurrentDirectory(root + "\\sub"), ERROR_SUCCESS);
  EXPECT_EQ(fs.GetCurrentDirectory(), root + "\\sub");

  // The tree's scan: the dead folder has no sub-folder to show.
  const ScopedServices services(&fs, nullptr);
  std::vector<std::string> found;
  ScanSubDirs(root + "\\", 16, [&](const std::string& path) {
    found.push_back(path);
    return true;
  });
  EXPECT_EQ(found, (std::vector<std::string>{root + "\\sub\\", root + "\\dead\\"}));
  EXPECT_EQ(ScanSubDirs(root + "\\dead\\", 16, [](const std::string&) { return false; }), 0u);
  EXPECT_EQ(ScanSubDirs(root + "\\sub\\", 16, [](const std::string&) { return false; }), 1u);
}

TEST(SlowMountTest, DirlistGivesUpAfterTheLimitItsEnvironmentSets) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  setenv("DIRLIST_TIME_LIMIT", "0.3", 1);
  std::string out, err;
  EXPECT_EQ(RunDirListIn({mount.Path() + "/dead"}, out, err), 1);
  EXPECT_NE(err.find("Network path not responding"), std::string::npos) << err;
  EXPECT_EQ(RunDirListIn({"--totals", mount.Path()}, out, err), 0) << err;
  EXPECT_EQ(out, "4\t5\t10\n");  // the dots, sub and dead; 0+1+2+3+4 bytes
  // The tree shows the dead folder with its expand mark: nothing is hidden
  // for a folder that did not answer.
  EXPECT_EQ(RunDirListIn({"--tree", mount.Path()}, out, err), 0) << err;
  EXPECT_NE(out.find("sub\t"), std::string::npos) << out;
  EXPECT_NE(out.find("dead\t"), std::string::npos) << out;
  const std::string dead_line = out.substr(out.find("dead\t"));
  EXPECT_EQ(dead_line.substr(0, dead_line.find('\n')).back(), '+') << out;
  unsetenv("DIRLIST_TIME_LIMIT");
}

// A folder whose one sub-folder holds many files and no folder: the probe
// reads the files' types where the folder's read gives them, asks the rest
// for their statuses, and finds no sub-folder either way; a probe cut short
// by the time limit keeps the mark.
TEST(SlowMountTest, TheProbeOfAFolderOfManyFilesFindsNoSubFolderAndKeepsTheMarkWhenCut) {
  for (const bool kinds : {false, true}) {
    SlowMount mount(SlowMountOptions{.files = 3, .wide = 3000, .kinds = kinds});
    if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
    HostFileSystem fs;
    const std::string root = fs.ToWindowsPath(mount.Path());
    const std::vector<std::string> folders = {root + "\\wide\\", root + "\\wide\\files\\",
                                              root + "\\sub\\deeper\\"};
    EXPECT_EQ(fs.HaveSubFolders(folders, 0x0E), (std::vector<bool>{true, false, false})) << kinds;
    EXPECT_EQ(fs.FileSystem::HaveSubFolders(folders, 0x0E), (std::vector<bool>{true, false, false}))
        << kinds;
  }
  // At least a millisecond for each of 20,000 status queries is far more
  // than the limit, however many run at once.
  SlowMount slow(SlowMountOptions{.files = 3, .delay_microseconds = 1000, .wide = 20000});
  HostFileSystem fs;
  fs.SetTimeLimit(100ms);
  const std::string root = fs.ToWindowsPath(slow.Path());
  EXPECT_EQ(fs.HaveSubFolders({root + "\\wide\\files\\", root + "\\sub\\"}, 0x0E),
            (std::vector<bool>{true, true}));
}

// Expanding a folder on a slow mount whose sub-folder holds more files than
// its probe can ask about within the limit: the window gets its turns while
// the probe runs, and the sub-folder keeps its mark for its own expansion.
TEST(SlowMountTest, AProbeCutShortOnASlowMountKeepsTheWindowAliveAndTheMark) {
  SlowMount mount(SlowMountOptions{.files = 3, .delay_microseconds = 1000, .wide = 20000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(300ms);
  const ScopedServices services(&fs, nullptr);
  const std::string root = fs.ToWindowsPath(mount.Path());
  TDirTree tree(nullptr);
  tree.Loaded();
  TTreeNode* const wide = tree.LocatePath(root + "\\wide", false);
  ASSERT_NE(wide, nullptr);
  test::BusyTurns turns;
  wide->Expand(false);
  ASSERT_EQ(wide->Count(), 1);
  EXPECT_EQ(DirPathOf(wide->Item(0)), root + "\\wide\\files\\");
  EXPECT_TRUE(wide->Item(0)->HasChildren());
  EXPECT_GT(turns.turns, 0);
  EXPECT_EQ(turns.ended, 1);
}

// A search for names and kinds over a folder that lists no types: the same
// names with the kinds a full search finds, in the same order.
TEST(SlowMountTest, AFolderListedWithoutTypesGivesTheKindsOfAFullSearch) {
  SlowMount mount(SlowMountOptions{.files = 300, .delay_microseconds = 200});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  const std::string pattern = fs.ToWindowsPath(mount.Path()) + "\\*.*";
  std::vector<std::pair<std::string, std::uint32_t>> full, kinds;
  FindData d;
  std::uint32_t error = 0;
  if (const auto search = fs.FindFirstFile(pattern, d, error)) {
    do full.emplace_back(d.Name, d.Attributes & ~FILE_ATTRIBUTE_READONLY);
    while (search->Next(d, error));
  }
  if (const auto search = fs.FindFirstFileKinds(pattern, d, error)) {
    do kinds.emplace_back(d.Name, d.Attributes & ~FILE_ATTRIBUTE_READONLY);
    while (search->Next(d, error));
  }
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  ASSERT_EQ(full.size(), 304u);
  EXPECT_EQ(kinds, full);
}

// Expanding a folder of many files listed without their types on a slow
// mount: the types are asked off the window's thread, which gets its turns.
TEST(SlowMountTest, ExpandingAFolderListedWithoutTypesKeepsTheWindowAlive) {
  SlowMount mount(SlowMountOptions{.files = 3, .delay_microseconds = 1000, .wide = 1000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  const ScopedServices services(&fs, nullptr);
  const std::string root = fs.ToWindowsPath(mount.Path());
  TDirTree tree(nullptr);
  tree.Loaded();
  TTreeNode* const files = tree.LocatePath(root + "\\wide\\files", false);
  ASSERT_NE(files, nullptr);
  // Its probe found nothing: a later look at it, as after a change there.
  files->SetHasChildren(true);
  test::BusyTurns turns;
  files->Expand(false);
  EXPECT_EQ(files->Count(), 0);
  EXPECT_GT(turns.turns, 0);
}

// The folder closed to us midway: the entries whose status is denied fail
// the search with the system's reason, never a listing that looks whole.
TEST(SlowMountTest, AStatusDeniedMidwayFailsTheListing) {
  SlowMount mount(SlowMountOptions{.files = 300, .denied_from = 150});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  std::uint32_t error = 0;
  const auto searched = SearchedEntries(fs, fs.ToWindowsPath(mount.Path()) + "\\*.*", error);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  // The dots and the files before the first denied one, in the folder's order.
  ASSERT_EQ(searched.size(), 152u);
  EXPECT_EQ(searched.back().name, "f0149.txt");

  std::string out, err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{mount.Path()}, std::vector<std::string>{"--tsv", mount.Path()},
        std::vector<std::string>{"--totals", mount.Path()}}) {
    EXPECT_EQ(RunDirListIn(args, out, err), 1) << args.front() << "\n" << out;
    EXPECT_EQ(out, "") << args.front();
    EXPECT_NE(err.find("File access denied"), std::string::npos) << err;
  }
}

// A small folder of a slow mount keeps every thread asking: far more
// statuses are in flight at once than the few threads a claim of many
// entries at a time would keep busy.
TEST(SlowMountTest, ASmallSlowFolderKeepsEveryThreadAsking) {
  char peak_file[] = "/tmp/dvpeak-XXXXXX";
  const int fd = mkstemp(peak_file);
  ASSERT_GE(fd, 0);
  close(fd);
  // 48 files, sub and dead, the dots: at 16 entries a claim, 4 threads.
  SlowMount mount(SlowMountOptions{
      .files = 48, .delay_microseconds = 30'000, .threads = 64, .peak_file = peak_file});
  if (!mount.Trouble().empty()) {
    unlink(peak_file);
    GTEST_SKIP() << mount.Trouble();
  }
  HostFileSystem fs;
  std::uint32_t error = 0;
  const std::string pattern = fs.ToWindowsPath(mount.Path()) + "\\*.*";
  // The kernel looks up a name it has not met yet one at a time in each
  // folder; the second reading only asks again, all at once.
  ASSERT_EQ(SearchedEntries(fs, pattern, error).size(), 52u);
  ASSERT_EQ(SearchedEntries(fs, pattern, error).size(), 52u);
  std::ifstream in(peak_file);
  int peak = 0;
  in >> peak;
  unlink(peak_file);
  EXPECT_GE(peak, 16) << "statuses in flight at once";
}

// Made first, while the program has no other thread.
const bool kNamespace = (test::MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv
