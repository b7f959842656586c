// What the window's thread waits for on a real slow or stuck mount is waited
// for with the window's turns and within the limits of long work: the probe
// of a folder's expand mark ends at Esc, and a path found only ignoring
// letter case, whose lookup reads whole folders, gives up at the time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "platform/busy_turns.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "slow_mount.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::SlowMount;
using test::SlowMountOptions;

// A folder of many files whose types only a status query tells, each asked
// slowly: its probe runs for seconds, far inside a long time limit. Esc in
// the window's first turn ends the wait, and the folder keeps its mark.
TEST(WindowThreadWaitsTest, EscEndsTheProbeOfAnExpandMarkWhichThenKeepsIt) {
  SlowMount mount(SlowMountOptions{.files = 3, .delay_microseconds = 3000, .wide = 20000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(120s);
  const ScopedServices services(&fs, nullptr);
  const std::string files = fs.ToWindowsPath(mount.Path()) + "\\wide\\files\\";
  const BusyScope busy;
  test::BusyTurns turns([](int) { RequestStop(); });
  std::vector<bool> unanswered;
  EXPECT_EQ(fs.HaveSubFolders({files}, 0x0E, &unanswered), std::vector<bool>{true});
  EXPECT_EQ(unanswered, std::vector<bool>{true});
  EXPECT_GT(turns.turns, 0);
}

// The same without a stop: the probe reads the folder to its end and finds
// no sub-folder, so the stop above is what kept the mark.
TEST(WindowThreadWaitsTest, AProbeLeftAloneTellsAFolderOfFilesHasNoSubFolder) {
  SlowMount mount(SlowMountOptions{.files = 3, .delay_microseconds = 200, .wide = 3000});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(120s);
  const ScopedServices services(&fs, nullptr);
  const std::string files = fs.ToWindowsPath(mount.Path()) + "\\wide\\files\\";
  const BusyScope busy;
  test::BusyTurns turns;
  std::vector<bool> unanswered;
  EXPECT_EQ(fs.HaveSubFolders({files}, 0x0E, &unanswered), std::vector<bool>{false});
  EXPECT_EQ(unanswered, std::vector<bool>{false});
}

// A name that is not there as written is looked for ignoring case, which
// reads the folder; the mount's folder read never answers while its status
// queries do. The window gets its turns meanwhile, and the query gives up at
// the time limit as any other, with the same reason.
TEST(WindowThreadWaitsTest, ALookupIgnoringCaseInAFolderThatGivesNoReadGivesUpAtTheLimit) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang_reads = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(1s);
  const ScopedServices services(&fs, nullptr);
  const BusyScope busy;
  test::BusyTurns turns;
  std::uint32_t error = 0;
  EXPECT_EQ(fs.GetFileAttributes(fs.ToWindowsPath(mount.Path()) + "\\F0001.TXT", error),
            INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, static_cast<std::uint32_t>(ERROR_SEM_TIMEOUT));
  EXPECT_GT(turns.turns, 0);
}

// A path typed into the path box names a file in a folder that never
// answers: telling its file from its folder part waits for the folder, and
// the window gets its turns meanwhile, as in the listing that follows.
TEST(WindowThreadWaitsTest, APathAppliedInAFolderThatNeverAnswersKeepsTheWindowAlive) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  HostFileSystem fs;
  fs.SetTimeLimit(1s);
  HostShell shell(fs);
  const ScopedServices services(&fs, &shell);
  TFileListView list(nullptr);
  test::BusyTurns turns;
  try {
    list.ApplyPath(fs.ToWindowsPath(mount.Path()) + "\\dead\\gone.txt");
  } catch (const std::exception&) {
    // A folder that does not answer may fail the path; the waits are the point.
  }
  EXPECT_GT(turns.turns, 0);
}

// A query that the window's thread hands to a helper process itself (here
// the stored spelling of a file in a folder whose contents never answer,
// as a folder watch asks it) is waited for with the window's turns: it
// gives up at the time limit when left alone, and at once on Esc even when
// the limit is far away.
TEST(WindowThreadWaitsTest, AHelperQueryOfTheWindowsThreadGivesTurnsAndEndsOnEsc) {
  SlowMount mount(SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  struct Case {
    const char* name;
    std::chrono::milliseconds limit;
    bool esc;
  };
  for (const Case& c : {Case{"Esc", 120s, true}, Case{"left alone", 1s, false}}) {
    SCOPED_TRACE(c.name);
    HostFileSystem fs;
    fs.SetTimeLimit(c.limit);
    const ScopedServices services(&fs, nullptr);
    const std::string dead = fs.ToWindowsPath(mount.Path()) + "\\dead\\gone.txt";
    const BusyScope busy;
    test::BusyTurns turns([&c](int) {
      if (c.esc) RequestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fs.ToHostPath(dead), mount.Path() + "/dead/gone.txt");
    EXPECT_GT(turns.turns, 0);
    if (c.esc) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, c.limit / 2);
    }
  }
}

// Made first, while the program has no other thread.
const bool kNamespace = (test::MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv
