// The helper processes that make the queries a user-space file system may
// never answer: answers reach the thread that asked, in order; a helper that
// stops answering is abandoned and one that died is replaced; a helper keeps
// none of our descriptors open.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/HostQueryPool.h"
#include "temp_tree.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A process that has ended (a zombie no reaper has taken yet counts).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() &&
         (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!Ended(pid)) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

QueryEnd StatusOf(HostQueryPool& pool, const std::string& path, QueryAnswer& answer) {
  return pool.Ask({QueryKind::Status, AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_SIZE}, answer,
                  nullptr, 0, Clock::now() + 10s);
}

class HostQueryPoolTest : public ::testing::Test {
 protected:
  test::TempTree tree;
};

TEST_F(HostQueryPoolTest, EachAnswerReachesTheThreadThatAskedInOrder) {
  constexpr int kFiles = 64;
  for (int i = 0; i < kFiles; ++i) tree.File("f" + std::to_string(i), std::string(i, 'x'));
  HostQueryPool pool(4);
  // Eight threads on four helpers: each status is the one of its own file.
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (int i = t; i < kFiles; i += 8) {
          QueryAnswer answer;
          if (StatusOf(pool, tree.Root() + "/f" + std::to_string(i), answer) !=
                  QueryEnd::Answered ||
              answer.result != 0 || answer.status.stx_size != static_cast<unsigned>(i))
            ++wrong[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
  EXPECT_LE(pool.IdlePids().size(), 4u);

  // A folder opened by a helper and read by others, block by block: the
  // names come as one reading of the folder gives them.
  QueryAnswer opened;
  ASSERT_EQ(pool.Ask({QueryKind::Open, AT_FDCWD, tree.Root().c_str(), O_RDONLY | O_DIRECTORY, 0},
                     opened, nullptr, 0, Clock::now() + 10s),
            QueryEnd::Answered);
  ASSERT_TRUE(opened.opened);
  std::vector<std::string> through_helpers;
  alignas(dirent64) char buffer[512];  // a few entries a block
  for (;;) {
    QueryAnswer read;
    ASSERT_EQ(pool.Ask({QueryKind::ReadFolder, opened.opened.Get(), "", 0, 0}, read, buffer,
                       sizeof buffer, Clock::now() + 10s),
              QueryEnd::Answered);
    ASSERT_GE(read.result, 0) << std::strerror(read.error);
    if (read.result == 0) break;
    for (int at = 0; at < read.result;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
      through_helpers.emplace_back(e->d_name);
      at += e->d_reclen;
    }
  }
  std::vector<std::string> direct;
  DIR* dir = opendir(tree.Root().c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* e = readdir(dir)) direct.emplace_back(e->d_name);
  closedir(dir);
  EXPECT_EQ(through_helpers, direct);

  // A failure comes back with its errno.
  QueryAnswer missing;
  ASSERT_EQ(StatusOf(pool, tree.Root() + "/none", missing), QueryEnd::Answered);
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.error, ENOENT);
}

TEST_F(HostQueryPoolTest, AHelperThatStopsAnsweringIsAbandonedAndAnotherTakesOver) {
  // Opening a pipe with no writer waits for ever, as a dead mount's query does.
  const std::string fifo = tree.Root() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  HostQueryPool pool(1);
  QueryAnswer warm;
  ASSERT_EQ(StatusOf(pool, tree.Root(), warm), QueryEnd::Answered);
  ASSERT_EQ(pool.IdlePids().size(), 1u);
  const pid_t stuck = pool.IdlePids().front();

  QueryAnswer answer;
  const auto asked = Clock::now();
  EXPECT_EQ(pool.Ask({QueryKind::Open, AT_FDCWD, fifo.c_str(), O_RDONLY, 0}, answer, nullptr, 0,
                     asked + 200ms),
            QueryEnd::NoAnswer);
  EXPECT_LT(Clock::now() - asked, 5s);
  EXPECT_TRUE(EndsWithin(stuck, 5s));
  EXPECT_TRUE(pool.IdlePids().empty());
  // The one place of the pool is free again.
  ASSERT_EQ(StatusOf(pool, tree.Root(), answer), QueryEnd::Answered);
  EXPECT_EQ(answer.result, 0);
  ASSERT_EQ(pool.IdlePids().size(), 1u);
  EXPECT_NE(pool.IdlePids().front(), stuck);
}

TEST_F(HostQueryPoolTest, AHelperThatDiedIsReplaced) {
  HostQueryPool pool(2);
  QueryAnswer answer;
  ASSERT_EQ(StatusOf(pool, tree.Root(), answer), QueryEnd::Answered);
  const std::vector<pid_t> before = pool.IdlePids();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(kill(before.front(), SIGKILL), 0);
  ASSERT_TRUE(EndsWithin(before.front(), 5s));
  ASSERT_EQ(StatusOf(pool, tree.Root(), answer), QueryEnd::Answered);
  EXPECT_EQ(answer.result, 0);
  const std::vector<pid_t> after = pool.IdlePids();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after.front(), before.front());
}

TEST_F(HostQueryPoolTest, AHelperKeepsNoneOfOurDescriptors) {
  // A pipe such as the one a shell reads our output from: its end comes
  // when we close ours, with a helper alive that was made while it was open.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  HostQueryPool pool(1);
  QueryAnswer answer;
  ASSERT_EQ(StatusOf(pool, tree.Root(), answer), QueryEnd::Answered);
  ASSERT_EQ(pool.IdlePids().size(), 1u);
  close(ends[1]);
  pollfd p{ends[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  char c;
  EXPECT_EQ(read(ends[0], &c, 1), 0);  // the end, not a wait
  close(ends[0]);
  // Its standard descriptors lead nowhere.
  const pid_t helper = pool.IdlePids().front();
  char target[256] = {};
  const std::string out = "/proc/" + std::to_string(helper) + "/fd/1";
  ASSERT_GT(readlink(out.c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "/dev/null");
}

}  // namespace
}  // namespace dv
