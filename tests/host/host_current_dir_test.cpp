// The current folder on the host: the forms it is set from, the errors, and
// the process's real current directory following it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/host/HostFileSystem.h"
#include "platform/system/FileSystem.h"
#include "temp_tree.h"
#include "unprivileged.h"

namespace dv {
namespace {

using test::RunUnprivileged;
using test::TempTree;

// Asks the system itself, past the file system under test. A failed getcwd gives an empty string,
// which equals none of the absolute paths it is compared with.
std::string RealCwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? buf : "";
}

class HostCurrentDirTest : public testing::Test {
 protected:
  // Parents are made before what lies in them. "Other" has a capital so that the cases typed as
  // "OTHER" can show the typed and the stored letter case apart.
  void SetUp() override {
    tree_.Dir("work");
    tree_.Dir("work/sub");
    tree_.Dir("Other");
    tree_.File("work/file.txt");
    root = fs_.ToWindowsPath(tree_.Root());
  }
  std::string Win(const std::string& rel) const { return root + "\\" + rel; }

  TempTree tree_;  // puts the process's current directory back
  HostFileSystem fs_;
  std::string root;
};

// One way of naming a folder, tried from work. For "..\\Other" the reported folder becomes
// root\Other and the process stands in /Other below the temporary folder.
struct FormCase {
  const char* path;   // "@" stands for the temporary folder in the platform's form
  const char* after;  // the current folder then, "@" likewise
  const char* host;   // the process's real current directory below the temporary folder
};

class SetCurrentDirFormTest : public HostCurrentDirTest,
                              public testing::WithParamInterface<FormCase> {
 protected:
  // Replaces only the first "@". A form without one, such as "sub" or "C:", passes unchanged and
  // so stays relative.
  std::string Expand(std::string s) const {
    const auto at = s.find('@');
    if (at != std::string::npos) s.replace(at, 1, root);
    return s;
  }
};

TEST_P(SetCurrentDirFormTest, ResolvesTheFormAndMovesTheProcess) {
  // Every case starts in work, which gives the relative forms a known base: ".." leads to the
  // temporary folder and "sub" to work\sub.
  ASSERT_EQ(fs_.SetCurrentDirectory(Win("work")), 0u);
  const FormCase& c = GetParam();
  ASSERT_EQ(fs_.SetCurrentDirectory(Expand(c.path)), 0u) << c.path;
  EXPECT_EQ(fs_.GetCurrentDirectory(), Expand(c.after)) << c.path;
  // An empty host part, as in the case for "..", compares with the temporary folder itself.
  EXPECT_EQ(RealCwd(), tree_.Root() + c.host) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SetCurrentDirFormTest,
    testing::Values(FormCase{"@\\work\\sub", "@\\work\\sub", "/work/sub"},
                    FormCase{"@\\work\\sub\\", "@\\work\\sub", "/work/sub"},
                    FormCase{"sub", "@\\work\\sub", "/work/sub"},
                    FormCase{".\\sub\\.", "@\\work\\sub", "/work/sub"}, FormCase{"..", "@", ""},
                    FormCase{"..\\Other", "@\\Other", "/Other"},
                    FormCase{"sub\\..\\sub", "@\\work\\sub", "/work/sub"},
                    FormCase{"sub/", "@\\work\\sub", "/work/sub"},
                    // The letter case is kept as typed; the host's own is used underneath.
                    FormCase{"SUB", "@\\work\\SUB", "/work/sub"},
                    FormCase{"..\\OTHER", "@\\OTHER", "/Other"},
                    // A bare drive stays where it is when it is the current one.
                    FormCase{"C:", "@\\work", "/work"}, FormCase{".", "@\\work", "/work"}));

TEST_F(HostCurrentDirTest, DriveRootsAndRootedPaths) {
  ASSERT_EQ(fs_.SetCurrentDirectory(Win("work")), 0u);
  // A lone backslash means the root of the current drive, which is the host's "/". The drive root
  // keeps its final backslash, while "@\\work\\sub\\" above is reported without one.
  ASSERT_EQ(fs_.SetCurrentDirectory("\\"), 0u);
  EXPECT_EQ(fs_.GetCurrentDirectory(), "C:\\");
  EXPECT_EQ(RealCwd(), "/");
  // "C:" from elsewhere on the drive stays; a rooted path below the root works.
  ASSERT_EQ(fs_.SetCurrentDirectory("C:"), 0u);
  EXPECT_EQ(fs_.GetCurrentDirectory(), "C:\\");
  // Dropping two characters takes off the drive and its colon: a root of C:\tmp\t gives
  // \tmp\t\work, a path with a root but no drive.
  ASSERT_EQ(fs_.SetCurrentDirectory(root.substr(2) + "\\work"), 0u);
  EXPECT_EQ(fs_.GetCurrentDirectory(), Win("work"));
  EXPECT_EQ(RealCwd(), tree_.Path("work"));
}

struct ErrorCase {
  const char* path;  // below the temporary folder, or as it is when it begins with "!"
  std::uint32_t error;
};

class SetCurrentDirErrorTest : public HostCurrentDirTest,
                               public testing::WithParamInterface<ErrorCase> {};

TEST_P(SetCurrentDirErrorTest, FailsWithThePlatformsCodeAndStaysPut) {
  // A known starting folder is needed so that the last two checks can show that the failed call
  // moved neither the reported folder nor the process.
  ASSERT_EQ(fs_.SetCurrentDirectory(Win("work")), 0u);
  const std::string p = GetParam().path;
  const std::string path = !p.empty() && p[0] == '!' ? p.substr(1) : Win(p);
  EXPECT_EQ(fs_.SetCurrentDirectory(path), GetParam().error) << path;
  EXPECT_EQ(fs_.GetCurrentDirectory(), Win("work"));
  EXPECT_EQ(RealCwd(), tree_.Path("work"));
}

// The case below keeps only a pointer into this string, so it must live as long as the tests do. A
// temporary would leave the pointer dangling.
const std::string kTooLong = std::string(300, 'x');

// The code depends on which part fails: a missing last part gives "file not found", a missing or
// non-folder part before it gives "path not found", and a file in last place gives
// ERROR_DIRECTORY.
INSTANTIATE_TEST_SUITE_P(Errors, SetCurrentDirErrorTest,
                         testing::Values(ErrorCase{"missing", ERROR_FILE_NOT_FOUND},
                                         ErrorCase{"work\\missing", ERROR_FILE_NOT_FOUND},
                                         ErrorCase{"missing\\deeper", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"work\\file.txt", ERROR_DIRECTORY},
                                         ErrorCase{"work\\FILE.TXT", ERROR_DIRECTORY},
                                         ErrorCase{"work\\file.txt\\x", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"!", ERROR_INVALID_NAME},
                                         ErrorCase{"w*", ERROR_INVALID_NAME},
                                         ErrorCase{"!Q:\\", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"!\\\\nobody\\share", ERROR_BAD_NETPATH},
                                         ErrorCase{kTooLong.c_str(), ERROR_FILENAME_EXCED_RANGE}));

TEST_F(HostCurrentDirTest, FollowsTheProcessWhenItMovesOnItsOwn) {
  ASSERT_EQ(fs_.SetCurrentDirectory(Win("work")), 0u);
  // Moves the process without telling fs_, so an answer remembered from the call before would
  // still say work.
  ASSERT_EQ(chdir(tree_.Path("Other").c_str()), 0);
  EXPECT_EQ(fs_.GetCurrentDirectory(), Win("Other"));
  // And relative forms start from there.
  ASSERT_EQ(fs_.SetCurrentDirectory("..\\work\\sub"), 0u);
  EXPECT_EQ(RealCwd(), tree_.Path("work/sub"));
}

TEST_F(HostCurrentDirTest, StartsFromTheProcesssFolder) {
  ASSERT_EQ(chdir(tree_.Path("work").c_str()), 0);
  // Built only after the move, since the fixture's fs_ already existed before it.
  HostFileSystem fresh;
  EXPECT_EQ(fresh.GetCurrentDirectory(), Win("work"));
}

TEST_F(HostCurrentDirTest, TheLimitIsTheFullPathsLength) {
  // Folders of 50 characters up to about 250, then past 260 in the whole path.
  const std::string name(50, 'n');
  std::string rel = "work";
  // The two ones count the separators. With a root of 20 characters the full path grows through
  // 25, 76, 127, 178 and 229; one more folder would make 280, over 260, so the loop stops at 229.
  while (root.size() + 1 + rel.size() + 1 + name.size() <= MAX_PATH) {
    rel += "/" + name;
    tree_.Dir(rel);
  }
  std::string win = Win(rel);
  // rel was built with the host's slashes for tree_.Dir, and Win only puts the root in front, so
  // the separators are turned here to match what is reported back.
  for (char& c : win)
    if (c == '/') c = '\\';
  ASSERT_LE(win.size(), MAX_PATH);
  ASSERT_EQ(fs_.SetCurrentDirectory(win), 0u);
  EXPECT_EQ(fs_.GetCurrentDirectory(), win);
  // The folder really exists, so the refusal below can only come from the length. The name passed
  // is just 50 characters; it is the path joined to the current folder that is too long.
  tree_.Dir(rel + "/" + name);
  EXPECT_EQ(fs_.SetCurrentDirectory(name), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(fs_.GetCurrentDirectory(), win);
}

TEST_F(HostCurrentDirTest, DriveRelativeFormsStartFromTheCurrentFolder) {
  ASSERT_EQ(fs_.SetCurrentDirectory(Win("work")), 0u);
  // Without a backslash after the colon the rest is relative to the current folder of the drive,
  // giving work\sub and not C:\sub.
  ASSERT_EQ(fs_.SetCurrentDirectory("C:sub"), 0u);
  EXPECT_EQ(fs_.GetCurrentDirectory(), Win("work\\sub"));
}

TEST_F(HostCurrentDirTest, FoldersWithoutPermissionAreDenied) {
  tree_.Dir("closed", 0755);
  tree_.File("closed/inside.txt");
  // Closed only after the file has been put inside. Root is not held back by permission bits, so
  // the calls under test run in children that have given up its privileges.
  ASSERT_EQ(chmod(tree_.Path("closed").c_str(), 0), 0);
  ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);  // the child must reach the folder
  const std::string closed = Win("closed");
  const int set = RunUnprivileged([&] {
    HostFileSystem fs;
    return static_cast<int>(fs.SetCurrentDirectory(closed));
  });
  const int search = RunUnprivileged([&] {
    HostFileSystem fs;
    FindData d;
    std::uint32_t error = 0;
    // The code counts only when no search came back. A search that opens gives 0, which fails the
    // check below.
    return fs.FindFirstFile(closed + "\\*.*", d, error) == nullptr ? static_cast<int>(error) : 0;
  });
  const int attributes = RunUnprivileged([&] {
    HostFileSystem fs;
    std::uint32_t error = 0;
    // The attributes themselves are ignored; the error alone is carried out of the child as its
    // result.
    fs.GetFileAttributes(closed + "\\inside.txt", error);
    return static_cast<int>(error);
  });
  // A result of -1 means the child could not drop its privileges, so the codes would say nothing
  // about permissions.
  if (set == -1) GTEST_SKIP() << "could not give up the privileges of root";
  EXPECT_EQ(set, static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(search, static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(attributes, static_cast<int>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace dv
