// Attribute bits and packed times from what the host knows of an entry.
#include "platform/host/HostAttributes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "platform/system/DosTime.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

struct AttrCase {
  const char* name;
  mode_t mode;
  std::uint32_t attr;
};

class AttributesTest : public testing::TestWithParam<AttrCase> {};

TEST_P(AttributesTest, FollowTypeNameAndPermissions) {
  struct stat st {};
  st.st_mode = GetParam().mode;
  EXPECT_EQ(AttributesOf(GetParam().name, st), GetParam().attr) << GetParam().name;
}

constexpr std::uint32_t R = FILE_ATTRIBUTE_READONLY, H = FILE_ATTRIBUTE_HIDDEN,
                        S = FILE_ATTRIBUTE_SYSTEM, D = FILE_ATTRIBUTE_DIRECTORY,
                        A = FILE_ATTRIBUTE_ARCHIVE;

INSTANTIATE_TEST_SUITE_P(
    Entries, AttributesTest,
    testing::Values(
        AttrCase{"a.txt", S_IFREG | 0644, A}, AttrCase{"ro.txt", S_IFREG | 0444, R | A},
        // One write bit for anybody keeps it writable.
        AttrCase{"group.txt", S_IFREG | 0464, A}, AttrCase{"other.txt", S_IFREG | 0446, A},
        AttrCase{".profile", S_IFREG | 0644, H | A}, AttrCase{".secret", S_IFREG | 0400, R | H | A},
        AttrCase{"dir", S_IFDIR | 0755, D}, AttrCase{".config", S_IFDIR | 0700, H | D},
        AttrCase{"rodir", S_IFDIR | 0555, R | D}, AttrCase{".", S_IFDIR | 0755, D},
        AttrCase{"..", S_IFDIR | 0755, D}, AttrCase{"sock", S_IFSOCK | 0777, S},
        AttrCase{"fifo", S_IFIFO | 0644, S}, AttrCase{"tty", S_IFCHR | 0620, S},
        AttrCase{"sda", S_IFBLK | 0660, S},
        // A link that leads nowhere is described by itself: a plain file.
        AttrCase{"dangling", S_IFLNK | 0777, A}, AttrCase{"a.b.c", S_IFREG | 0000, R | A}));

// Local time is that of a fixed zone for these cases, the old one restored after.
class DosTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had = true;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (had)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had = false;
};

TEST_F(DosTimeTest, PacksLocalTime) {
  // 1997-03-05 13:07:09 UTC is 14:07:09 in winter time; seconds go down to even.
  EXPECT_EQ(DosTimeOf(857567229), PackDosTimeRaw(1997, 3, 5, 14, 7, 8));
  // 2023-07-01 10:00:00 UTC is 12:00 in summer time.
  EXPECT_EQ(DosTimeOf(1688205600), PackDosTimeRaw(2023, 7, 1, 12, 0, 0));
}

TEST_F(DosTimeTest, ClampsToTheYearsTheLayoutHolds) {
  EXPECT_EQ(DosTimeOf(0), PackDosTimeRaw(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(DosTimeOf(-86400 * 365), PackDosTimeRaw(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(DosTimeOf(315529199), PackDosTimeRaw(1980, 1, 1, 0, 0, 0));  // 1979-12-31 23:59:59
  EXPECT_EQ(DosTimeOf(4354819200), PackDosTimeRaw(2107, 12, 31, 23, 59, 58));  // 2108
  EXPECT_EQ(DosTimeOf(std::numeric_limits<std::time_t>::max()),
            PackDosTimeRaw(2107, 12, 31, 23, 59, 58));
  EXPECT_EQ(DosTimeOf(std::numeric_limits<std::time_t>::min()),
            PackDosTimeRaw(1980, 1, 1, 0, 0, 0));
}

}  // namespace
}  // namespace dv
