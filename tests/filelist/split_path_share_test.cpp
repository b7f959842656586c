// Splitting a bracketed name while the current folder is on a network share:
// the result is a network path, never a "drive" made of the share's first "\".
#include <gtest/gtest.h>

#include <string>

#include "filelist/SplitPath.h"
#include "platform/base/Exceptions.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

class SplitPathOnShareTest : public testing::Test {
 protected:
  SplitPathOnShareTest() {
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddShare("\\\\SERVER\\SHARE");
    fs.AddFolder("\\\\SERVER\\SHARE\\DIR\\SUB");
    fs.AddFile("\\\\SERVER\\SHARE\\DIR\\FILE.TXT");
    fs.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR");
  }
  MemoryFileSystem fs;
  ScopedServices services{&fs, nullptr};
};

TEST_F(SplitPathOnShareTest, BracketedNamesGiveNetworkPaths) {
  const struct {
    const char* Path;
    const char* DirPart;
  } cases[] = {
      {"[]", "\\\\SERVER\\SHARE\\DIR"},
      {"[SUB]", "\\\\SERVER\\SHARE\\DIR\\SUB"},
      {"[..]", "\\\\SERVER\\SHARE\\DIR\\.."},
  };
  for (const auto& c : cases) {
    char drive = '?';
    std::string dir_part, file_part;
    SplitPath(c.Path, drive, dir_part, file_part);
    EXPECT_EQ(drive, '\0') << c.Path;
    EXPECT_EQ(dir_part, c.DirPart) << c.Path;
    EXPECT_EQ(file_part, "") << c.Path;
    EXPECT_EQ(fs.GetCurrentDirectory(), "\\\\SERVER\\SHARE\\DIR") << c.Path;
  }
}

TEST_F(SplitPathOnShareTest, ABracketedFileIsFoundInTheCurrentFolder) {
  char drive = '?';
  std::string dir_part, file_part;
  SplitPath("[FILE.TXT]", drive, dir_part, file_part);
  EXPECT_EQ(drive, '\0');
  EXPECT_EQ(dir_part, "\\\\SERVER\\SHARE\\DIR");
  EXPECT_EQ(file_part, "FILE.TXT");
  EXPECT_THROW(SplitPath("[MISSING]", drive, dir_part, file_part), EInOutError);
  EXPECT_EQ(fs.GetCurrentDirectory(), "\\\\SERVER\\SHARE\\DIR");
}

// A "/" separates as the platform's path services take it.
TEST_F(SplitPathOnShareTest, SlashesSeparateAsBackslashesDo) {
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\FILE.TXT");
  fs.SetCurrentDirectory("C:\\DATA\\SUB");
  const struct {
    const char* Path;
    const char* DirPart;
    const char* FilePart;
  } cases[] = {
      {"/DATA", "\\DATA", ""},
      {"C:/DATA/FILE.TXT", "\\DATA", "FILE.TXT"},
      {"../FILE.TXT", "..", "FILE.TXT"},
      {"/DATA/*.TXT", "\\DATA", "*.TXT"},
  };
  for (const auto& c : cases) {
    char drive = '?';
    std::string dir_part, file_part;
    SplitPath(c.Path, drive, dir_part, file_part);
    EXPECT_EQ(drive, 'C') << c.Path;
    EXPECT_EQ(dir_part, c.DirPart) << c.Path;
    EXPECT_EQ(file_part, c.FilePart) << c.Path;
    EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA\\SUB") << c.Path;
  }
}

// After a drive letter, doubled separators do not make a network path: the
// share is not entered, and so not reported as a folder of the drive.
TEST_F(SplitPathOnShareTest, DoubledSeparatorsAfterADriveStayOnTheDrive) {
  fs.AddFolder("C:\\SERVER\\SHARE");
  fs.AddFile("C:\\SERVER\\SHARE\\ON-C.TXT");
  char drive = '?';
  std::string dir_part, file_part;
  for (const char* path : {"C:\\\\SERVER\\SHARE\\*.*", "C:\\/SERVER\\SHARE\\*.*"}) {
    drive = '?';
    SplitPath(path, drive, dir_part, file_part);
    EXPECT_EQ(drive, 'C') << path;
    EXPECT_EQ(dir_part, "\\SERVER\\SHARE") << path;
    EXPECT_EQ(file_part, "*.*") << path;
  }
  fs.RemoveFolder("C:\\SERVER");
  EXPECT_THROW(SplitPath("C:\\\\SERVER\\SHARE\\DIR\\FILE.TXT", drive, dir_part, file_part),
               EInOutError);
  EXPECT_EQ(fs.GetCurrentDirectory(), "\\\\SERVER\\SHARE\\DIR");
}

}  // namespace
}  // namespace dv
