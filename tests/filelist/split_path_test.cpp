// Splitting typed paths on in-memory volumes: the drive, folder and file parts
// of every form, the errors, and the current folder kept in every case.
#include "filelist/SplitPath.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"

namespace dv {
namespace {

// D:\WORK is current; drive C remembers C:\WINDOWS.
class SplitPathTest : public testing::Test {
 protected:
  SplitPathTest() {
    fs.AddDrive('A', DRIVE_REMOVABLE, /*medium*/ false);
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddDrive('D', DRIVE_FIXED);
    fs.AddShare("\\\\SERVER\\SHARE");
    fs.AddFolder("C:\\WINDOWS");
    fs.AddFile("C:\\DATA\\FILE.TXT");
    fs.AddFolder("C:\\DATA\\SUB");
    fs.AddFile("D:\\WORK\\README.TXT");
    fs.AddFile("D:\\WORK\\SUB\\FILE.TXT");
    fs.AddFolder("D:\\WORK\\A\\B");
    fs.AddFile("\\\\SERVER\\SHARE\\DIR\\FILE.TXT");
    fs.SetCurrentDirectory("D:\\WORK");
    fs.SetDriveDir('C', "C:\\WINDOWS");
  }

  struct Parts {
    char drive = '?';
    std::string dir_part = "?";
    std::string file_part = "?";
  };

  Parts Split(const std::string& path) {
    Parts p;
    SplitPath(path, p.drive, p.dir_part, p.file_part);
    return p;
  }

  // The error code of the strict change that failed, or 0 when none did.
  std::uint32_t FailureOf(const std::string& path) {
    try {
      Split(path);
    } catch (const EInOutError& e) {
      return e.ErrorCode();
    }
    return 0;
  }

  MemoryFileSystem fs;
  ScopedServices services{&fs, nullptr};
};

struct Example {
  std::string path;
  char drive;
  std::string dir_part;
  std::string file_part;
};

TEST_F(SplitPathTest, SplitsEveryFormAndKeepsTheCurrentFolder) {
  const Example examples[] = {
      {"C:", 'C', "\\WINDOWS", ""},  // drive C's remembered folder, not its root
      {"C:\\", 'C', "\\", ""},
      {"C:\\DATA\\", 'C', "\\DATA", ""},
      {"C:\\DATA\\FILE.TXT", 'C', "\\DATA", "FILE.TXT"},
      {"C:\\DATA\\SUB", 'C', "\\DATA\\SUB", ""},
      {"C:\\DATA\\*.TXT", 'C', "\\DATA", "*.TXT"},
      {"C:\\DATA\\NOPE?.TXT", 'C', "\\DATA", "NOPE?.TXT"},  // a pattern is never looked up
      {"c:\\data\\file.txt", 'c', "\\data", "file.txt"},    // the drive letter as typed
      {"README.TXT", 'D', "\\WORK", "README.TXT"},
      {"SUB", 'D', "\\WORK\\SUB", ""},
      {"[SUB]", 'D', "\\WORK\\SUB", ""},
      {"[..]", 'D', "\\WORK\\..", ""},  // names are not normalised
      {"[]", 'D', "\\WORK", ""},        // the brackets alone: the current folder
      {"*.PAS", 'D', "\\WORK", "*.PAS"},
      {"SUB\\FILE.TXT", 'D', "SUB", "FILE.TXT"},  // the folder part stays relative
      {"A\\B", 'D', "A\\B", ""},                  // one separator, also after a one-letter name
      {"\\WORK\\SUB", 'D', "\\WORK\\SUB", ""},
      {"D:", 'D', "\\WORK", ""},  // the current drive stays where it is
      {"\\\\SERVER\\SHARE\\DIR\\FILE.TXT", '\0', "\\\\SERVER\\SHARE\\DIR", "FILE.TXT"},
      {"\\\\SERVER\\SHARE\\DIR", '\0', "\\\\SERVER\\SHARE\\DIR", ""},
      {"\\\\SERVER\\SHARE", '\0', "\\\\SERVER\\SHARE\\", ""},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.path);
    const Parts p = Split(e.path);
    EXPECT_EQ(p.drive, e.drive);
    EXPECT_EQ(p.dir_part, e.dir_part);
    EXPECT_EQ(p.file_part, e.file_part);
    EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
  }
}

// On a share the prefix change goes to the share's root, so relative forms
// count from there; the result is still one complete network path.
TEST_F(SplitPathTest, RelativeFormsOnAShareCountFromItsRoot) {
  fs.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR");
  const Example examples[] = {
      {"DIR", '\0', "\\\\SERVER\\SHARE\\DIR", ""},
      {"DIR\\FILE.TXT", '\0', "\\\\SERVER\\SHARE\\DIR", "FILE.TXT"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.path);
    const Parts p = Split(e.path);
    EXPECT_EQ(p.drive, e.drive);
    EXPECT_EQ(p.dir_part, e.dir_part);
    EXPECT_EQ(p.file_part, e.file_part);
    EXPECT_EQ(GetCurrentDir(), "\\\\SERVER\\SHARE\\DIR");
  }
  EXPECT_EQ(FailureOf("FILE.TXT"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetCurrentDir(), "\\\\SERVER\\SHARE\\DIR");
}

// The name part is cut to 255 characters before the folder part is reduced,
// so an over-long last component leaves a fragment in the folder part, which
// no change can enter.
TEST_F(SplitPathTest, AnOverLongLastComponentFailsAndKeepsTheCurrentFolder) {
  EXPECT_EQ(FailureOf("C:\\DATA\\*" + std::string(300, 'X')), ERROR_INVALID_NAME);
  EXPECT_EQ(FailureOf("C:\\DATA\\" + std::string(300, 'X')), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
}

// Each change on the way is short enough, but the folder part with the last
// component joined to it may not be: it fails with the path error rather
// than giving a folder that cannot be entered.
TEST_F(SplitPathTest, AFolderPartTooLongToEnterFailsWithThePathError) {
  for (const std::string last : {"SUB", "."}) {
    for (std::size_t length = 255; length <= 266; ++length) {
      // C:\DATA\SUB\..\SUB\..\ ... then the last component, padded with "."
      // steps to the length wanted.
      std::string path = "C:\\DATA";
      while (path.size() + 1 + last.size() + 7 < length) path += "\\SUB\\..";
      while (path.size() + 1 + last.size() + 1 < length) path += "\\.";
      if (path.size() + 1 + last.size() < length) path += "\\";  // an empty step
      path += "\\" + last;
      ASSERT_EQ(path.size(), length);
      SCOPED_TRACE(length);
      SCOPED_TRACE(last);
      try {
        const Parts p = Split(path);
        const std::string folder = std::string{p.drive, ':'} + p.dir_part;
        EXPECT_LE(folder.size(), MAX_PATH);
        EXPECT_EQ(fs.SetCurrentDirectory(folder), 0u) << folder;
        fs.SetCurrentDirectory("D:\\WORK");
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), ERROR_FILENAME_EXCED_RANGE);
        EXPECT_GT(length, 259u);
      }
      EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
    }
  }
}

// A last component with final dots is a file when the attribute query says
// so too: the file part names it, the folder part holds it.
TEST_F(SplitPathTest, AFileNameWithFinalDotsIsTheFileTheFolderHolds) {
  for (const std::string path :
       {"C:\\DATA\\FILE.TXT.", "C:\\DATA\\FILE.TXT..", "\\WORK\\README.TXT. "}) {
    SCOPED_TRACE(path);
    const Parts p = Split(path);
    EXPECT_FALSE(p.file_part.empty());
    std::uint32_t error = 0;
    const std::uint32_t file =
        fs.GetFileAttributes(std::string{p.drive, ':'} + p.dir_part + "\\" + p.file_part, error);
    EXPECT_NE(file, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(file & FILE_ATTRIBUTE_DIRECTORY, 0u);
  }
  EXPECT_EQ(FailureOf("C:\\DATA\\NOPE."), ERROR_FILE_NOT_FOUND);
}

// A folder name with final dots or blanks is entered without them when it
// ends the folder part, but would keep them with a name after it: the folder
// part ends in the name entered, so that it still holds the file part, and a
// folder last component joins the folder that was entered.
TEST_F(SplitPathTest, AFolderNameWithFinalDotsHoldsTheNameAfterIt) {
  const Example examples[] = {
      {"C:\\DATa..\\FILE.TXT", 'C', "\\DATa", "FILE.TXT"},
      {"C:\\DATA. .\\*.TXT", 'C', "\\DATA", "*.TXT"},
      {"C:\\DATA..\\SUB", 'C', "\\DATA\\SUB", ""},
      {"C:\\DATA\\...\\FILE.TXT", 'C', "\\DATA", "FILE.TXT"},  // a name read as none
      {"C:\\...\\DATA", 'C', "\\DATA", ""},
      {"SUB ..\\FILE.TXT", 'D', "SUB", "FILE.TXT"},  // still relative
      {"...\\README.TXT", 'D', "\\WORK", "README.TXT"},
      {"C:\\DATA..\\", 'C', "\\DATA..", ""},  // nothing follows: as typed
      // "." and ".." go before the last name is read.
      {"C:\\DATa..\\.\\FILE.TXT", 'C', "\\DATa", "FILE.TXT"},
      {"C:\\DATa..\\SUB\\..\\FILE.TXT", 'C', "\\DATa", "FILE.TXT"},
      {"C:\\DATA\\.\\FILE.TXT", 'C', "\\DATA\\.", "FILE.TXT"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.path);
    const Parts p = Split(e.path);
    EXPECT_EQ(p.drive, e.drive);
    EXPECT_EQ(p.dir_part, e.dir_part);
    EXPECT_EQ(p.file_part, e.file_part);
    EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
    if (p.dir_part.front() != '\\' || p.file_part.empty() ||
        p.file_part.find('*') != std::string::npos)
      continue;
    std::uint32_t error = 0;
    const std::uint32_t file =
        fs.GetFileAttributes(std::string{p.drive, ':'} + p.dir_part + "\\" + p.file_part, error);
    EXPECT_NE(file, INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(SplitPathTest, TheErrorCarriesTheSystemsMessage) {
  try {
    Split("A:\\FILE.TXT");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "I/O error 21");
  }
  try {
    Split("C:\\DATA\\NOPE");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
}

TEST_F(SplitPathTest, AFailedRestoreIsRaised) {
  // The saved folder disappears after the second change (C: and \DATA), so the
  // change back to it fails.
  fs.RemoveFolderAfter(MemoryFileSystem::Call::SetCurrentDirectory, 2, "D:\\WORK");
  EXPECT_EQ(FailureOf("C:\\DATA\\FILE.TXT"), ERROR_FILE_NOT_FOUND);
}

TEST_F(SplitPathTest, AFailedRestoreAfterAnErrorKeepsTheFirstError) {
  fs.RemoveFolderAfter(MemoryFileSystem::Call::SetCurrentDirectory, 1, "D:\\WORK");
  EXPECT_EQ(FailureOf("A:\\FILE.TXT"), ERROR_NOT_READY);
}

}  // namespace
}  // namespace dv
