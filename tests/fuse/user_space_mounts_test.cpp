// Which queries go to the helper processes: those that may reach a
// user-space mount, by a path, by an open folder on it, or by the name of
// its mount point in a folder of another file system; told without asking
// the mount, which may never answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/host/HostDirReader.h"
#include "platform/host/UserSpaceMounts.h"
#include "slow_mount.h"

namespace dv {
namespace {

// The mount table is read again at most a tenth of a second after a change.
bool SoonReaches(const std::string& path, bool reaches) {
  for (int i = 0; i < 200; ++i) {
    if (OnUserSpaceMount(AT_FDCWD, path.c_str()) == reaches) return true;
    usleep(10'000);
  }
  return false;
}

TEST(UserSpaceMountsTest, QueriesThatMayReachTheMountAreTold) {
  test::SlowMount mount(test::SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  const std::string& path = mount.Path();
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string name = path.substr(path.rfind('/') + 1);
  ASSERT_TRUE(SoonReaches(path, true));
  struct Case {
    std::string path;
    bool reaches;
  };
  for (const Case& c :
       {Case{path, true}, Case{path + "/dead/gone.txt", true}, Case{path + "/sub/../dead", true},
        Case{folder, false}, Case{path + "-other", false}, Case{"/", false}})
    EXPECT_EQ(OnUserSpaceMount(AT_FDCWD, c.path.c_str()), c.reaches) << c.path;

  // By an open folder and a name in it.
  const UniqueFd outside(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  const UniqueFd inside(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(outside && inside);
  EXPECT_FALSE(OnUserSpaceMount(outside.Get(), ""));
  EXPECT_TRUE(OnUserSpaceMount(outside.Get(), name.c_str()));
  EXPECT_FALSE(OnUserSpaceMount(outside.Get(), (name + "-other").c_str()));
  EXPECT_TRUE(OnUserSpaceMount(outside.Get(), (name + "/dead").c_str()));
  EXPECT_TRUE(OnUserSpaceMount(inside.Get(), ""));
  EXPECT_TRUE(OnUserSpaceMount(inside.Get(), "dead"));
  EXPECT_FALSE(OnUserSpaceMount(inside.Get(), "../x"));

  // Relative to the current directory.
  const UniqueFd cwd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_TRUE(OnUserSpaceMount(AT_FDCWD, name.c_str()));
  EXPECT_FALSE(OnUserSpaceMount(AT_FDCWD, "."));
  ASSERT_EQ(fchdir(cwd.Get()), 0);
}

TEST(UserSpaceMountsTest, AMountMadeOrEndedLaterIsKnownSoon) {
  std::string path;
  {
    test::SlowMount mount(test::SlowMountOptions{.files = 1});
    if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
    path = mount.Path();
    EXPECT_TRUE(SoonReaches(path, true));
  }
  EXPECT_TRUE(SoonReaches(path, false));
}

// Links on the own disk that lead into the mount, by an absolute or a
// relative target, also through a second link: a path through them reaches
// the mount as its own name does, while a link that leads elsewhere does not.
TEST(UserSpaceMountsTest, APathThroughALinkIntoTheMountIsTold) {
  test::SlowMount mount(test::SlowMountOptions{.files = 5, .hang = true});
  if (!mount.Trouble().empty()) GTEST_SKIP() << mount.Trouble();
  ASSERT_TRUE(SoonReaches(mount.Path(), true));
  char made[] = "/tmp/dvlinks-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string links = made;
  const std::string name = mount.Path().substr(mount.Path().rfind('/') + 1);
  ASSERT_EQ(symlink(mount.Path().c_str(), (links + "/into").c_str()), 0);
  ASSERT_EQ(symlink(("../" + name).c_str(), (links + "/relative").c_str()), 0);
  ASSERT_EQ(symlink((links + "/into").c_str(), (links + "/twice").c_str()), 0);
  ASSERT_EQ(symlink("/tmp", (links + "/elsewhere").c_str()), 0);
  struct Case {
    std::string path;
    bool reaches;
  };
  for (const Case& c : {Case{links + "/into", true}, Case{links + "/into/dead/gone.txt", true},
                        Case{links + "/twice/dead", true}, Case{links + "/elsewhere", false},
                        Case{links + "/relative/dead", true}, Case{links, false}})
    EXPECT_EQ(OnUserSpaceMount(AT_FDCWD, c.path.c_str()), c.reaches) << c.path;
  for (const char* link : {"into", "relative", "twice", "elsewhere"})
    unlink((links + "/" + link).c_str());
  rmdir(links.c_str());
}

// A mount made a moment ago, before the table has been read again: a query
// below it is still told, by the device number of its mount point, before
// the way to it asks the mount itself, which here never answers below its
// folder /dead. Another mount keeps the table busy meanwhile, as a listing
// of it would.
TEST(UserSpaceMountsTest, AMountMadeJustNowIsToldBeforeItIsAsked) {
  // Made before the mounts, so that it goes after them: a query stuck in a
  // mount ends when the mount's file system does.
  std::future<bool> told;
  test::SlowMount busy(test::SlowMountOptions{.files = 5});
  if (!busy.Trouble().empty()) GTEST_SKIP() << busy.Trouble();
  std::atomic<bool> asking{true};
  std::thread reader([&] {
    while (asking) {
      OnUserSpaceMount(AT_FDCWD, busy.Path().c_str());
      usleep(1'000);
    }
  });
  test::SlowMount fresh(test::SlowMountOptions{.files = 5, .hang = true});
  asking = false;
  reader.join();
  if (!fresh.Trouble().empty()) GTEST_SKIP() << fresh.Trouble();
  const std::string below = fresh.Path() + "/dead/gone.txt";
  told =
      std::async(std::launch::async, [below] { return OnUserSpaceMount(AT_FDCWD, below.c_str()); });
  ASSERT_EQ(told.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(told.get());
}

// Made first, while the program has no other thread.
const bool kNamespace = (test::MountNamespaceTrouble(), true);

}  // namespace
}  // namespace dv
