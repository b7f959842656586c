// HostReadAhead on the machine's own disk: the entries come in the folder's
// own order with the statuses a serial search finds, a pattern and the dots
// choose what comes, and a consumer that closes early gets the folder's
// descriptor given back (its threads leave at once between two queries).
#include "platform/host/HostReadAhead.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/HostPaths.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

using namespace std::chrono_literals;
using test::OpenDescriptors;
using test::TempTree;

UniqueFd OpenFolder(const std::string& path) {
  return UniqueFd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The names a serial read of the folder gives, in its order.
std::vector<std::string> SerialNames(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

std::vector<AheadEntry> ReadAll(HostReadAhead& ahead, std::uint32_t& error) {
  std::vector<AheadEntry> entries;
  while (const AheadEntry* e = ahead.Next(error)) entries.push_back(*e);
  return entries;
}

std::vector<std::string> NamesOf(const std::vector<AheadEntry>& entries) {
  std::vector<std::string> names;
  for (const AheadEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST(HostReadAheadTest, AHugeFolderComesInItsOwnOrderWithItsStatuses) {
  TempTree tree;
  tree.Dir("many");
  // More than the entries a thread claims and the batches read ahead.
  constexpr int kFiles = 5000;
  for (int i = 0; i < kFiles; ++i)
    tree.File("many/f" + std::to_string(i), std::string(static_cast<std::size_t>(i % 7), 'x'));
  tree.Link("f3", "many/link");
  tree.Link("nowhere", "many/dangling");
  const std::string folder = tree.Path("many");

  HostReadAhead ahead(OpenFolder(folder), "", false, 20s);
  std::uint32_t error = 0;
  const auto entries = ReadAll(ahead, error);
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  ASSERT_EQ(NamesOf(entries), SerialNames(folder));
  for (const AheadEntry& e : entries) {
    if (e.name == "link") {
      EXPECT_EQ(e.follow_error, 0);  // followed to its file
      EXPECT_TRUE(S_ISREG(e.status.st_mode));
      EXPECT_EQ(e.status.st_size, 3);
    } else if (e.name == "dangling") {
      EXPECT_EQ(e.follow_error, ENOENT);  // described by itself
      EXPECT_TRUE(S_ISLNK(e.status.st_mode));
    } else {
      const int i = std::stoi(e.name.substr(1));
      EXPECT_EQ(e.follow_error, 0) << e.name;
      EXPECT_EQ(e.status.st_size, i % 7) << e.name;
      EXPECT_TRUE(S_ISREG(e.status.st_mode)) << e.name;
    }
  }
}

struct ChoiceCase {
  const char* pattern;
  bool dots;
  std::vector<std::string> names;  // sorted; the dots first when given
};

class HostReadAheadChooses : public testing::TestWithParam<ChoiceCase> {};

TEST_P(HostReadAheadChooses, TheNamesOfItsPatternAndTheDotsFirst) {
  const ChoiceCase& c = GetParam();
  TempTree tree;
  tree.Dir("some");
  for (const char* name : {"a.txt", "b.txt", "c.dat", "d.txt"})
    tree.File(std::string("some/") + name);
  tree.Dir("some/sub");
  HostReadAhead ahead(OpenFolder(tree.Path("some")), c.pattern, c.dots, 20s);
  std::uint32_t error = 0;
  const auto entries = ReadAll(ahead, error);
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  std::vector<std::string> names = NamesOf(entries);
  std::size_t dots_end = 0;
  while (dots_end < names.size() && (names[dots_end] == "." || names[dots_end] == "..")) {
    EXPECT_TRUE(c.dots);
    EXPECT_TRUE(S_ISDIR(entries[dots_end].status.st_mode)) << names[dots_end];
    ++dots_end;
  }
  std::sort(names.begin() + static_cast<std::ptrdiff_t>(dots_end), names.end());
  EXPECT_EQ(names, c.names) << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostReadAheadChooses,
    testing::Values(ChoiceCase{"", false, {"a.txt", "b.txt", "c.dat", "d.txt", "sub"}},
                    ChoiceCase{"*", true, {".", "..", "a.txt", "b.txt", "c.dat", "d.txt", "sub"}},
                    ChoiceCase{"*.txt", false, {"a.txt", "b.txt", "d.txt"}},
                    ChoiceCase{"?.DAT", true, {"c.dat"}}, ChoiceCase{"nothing*", false, {}}));

TEST(HostReadAheadTest, AConsumerThatClosesEarlyGivesTheFolderBack) {
  TempTree tree;
  tree.Crowd("crowd", 0, 20000, ".txt");
  const int before = OpenDescriptors();
  {
    HostReadAhead ahead(OpenFolder(tree.Path("crowd")), "", false, 20s);
    std::uint32_t error = 0;
    for (int i = 0; i < 10; ++i) ASSERT_NE(ahead.Next(error), nullptr) << error;
    EXPECT_EQ(OpenDescriptors(), before + 1);
  }
  // At once when no thread is inside a query; a loaded machine may let
  // the last of them give it back a little later.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (OpenDescriptors() != before && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostReadAheadTest, AFolderThatCannotBeReadFailsWithTheSystemsCode) {
  // A descriptor of a file, not a folder: the read fails at once.
  TempTree tree;
  tree.File("plain");
  HostReadAhead ahead(UniqueFd(open(tree.Path("plain").c_str(), O_RDONLY | O_CLOEXEC)), "", false,
                      20s);
  std::uint32_t error = 0;
  EXPECT_EQ(ahead.Next(error), nullptr);
  EXPECT_EQ(error, ErrorFromErrno(ENOTDIR));
  // A failure is final.
  EXPECT_EQ(ahead.Next(error), nullptr);
  EXPECT_EQ(error, ErrorFromErrno(ENOTDIR));
}

}  // namespace
}  // namespace dv
