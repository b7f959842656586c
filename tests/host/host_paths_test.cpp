// Host paths resolved by their text: "." and ".." and empty components, as
// the drive table and the mount checks read a path without asking the disk.
#include <gtest/gtest.h>

#include "platform/host/HostPaths.h"

namespace dv {
namespace {

TEST(ResolveDots, TakesDotsAndEmptyComponentsByTheirText) {
  struct Case {
    const char* path;
    const char* resolved;
  };
  for (const Case& c :
       {Case{"/", "/"}, Case{"/usr/share", "/usr/share"}, Case{"/usr//share/", "/usr/share"},
        Case{"/usr/./share", "/usr/share"}, Case{"/usr/lib/../share", "/usr/share"},
        Case{"/usr/..", "/"}, Case{"/../..", "/"}, Case{"/a/b/../../c/./d/..", "/c"},
        Case{"/a/...", "/a/..."}, Case{"/a/.b/..c", "/a/.b/..c"}})
    EXPECT_EQ(ResolveDots(c.path), c.resolved) << c.path;
}

}  // namespace
}  // namespace dv
