// The run-time library over the in-memory file system: the search with its
// attribute mask, the closing of every search, the strict and the non-raising
// change of folder, and the existence tests.
#include "platform/system/RunTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/Exceptions.h"
#include "platform/memory_volumes.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

using Strings = std::vector<std::string>;

// Gives each test its own in-memory file system, so what one test adds or denies does not reach
// the next. The tests count on the built tree: D:\WORK as the current folder, C:\DATA with SUB,
// and a drive A that is not ready.
class RunTimeTest : public testing::Test {
 protected:
  RunTimeTest() { test::Build(fs); }

  // Every name that FindFirst and FindNext deliver; result: the code that ended it.
  Strings Names(const std::string& path, int attr) {
    Strings names;
    TSearchRec f;
    // Declared after f, so it is destroyed first and can still close the search through the
    // record, on the early return as well as at the end.
    SearchGuard guard(f);
    result = FindFirst(path, attr, f);
    if (result != 0) return names;
    // FindFirst has already put the first match into f, so its name is taken before FindNext is
    // asked; the loop ends on a code other than 0, which stays in result.
    do names.push_back(f.Name);
    while ((result = FindNext(f)) == 0);
    return names;
  }

  // Must stand before services, which is given its address: members are built in this order and
  // destroyed in reverse, so the file system outlives its user.
  MemoryFileSystem fs;
  ScopedServices services{&fs, nullptr};
  int result = 0;
};

// ---- The attribute mask ---------------------------------------------------

// A folder holding one entry of each kind that the mask tells apart.
class SearchMask : public RunTimeTest, public testing::WithParamInterface<std::pair<int, Strings>> {
 protected:
  // The expected lists below name the entries in the order they are added here, after "." and
  // "..", and are compared in that order. An entry added or moved here must be added or moved in
  // the list of each mask that lets it through.
  SearchMask() {
    fs.AddFolder("C:\\MIX");
    fs.AddFile("C:\\MIX\\PLAIN.TXT", 1, 0, FILE_ATTRIBUTE_ARCHIVE);
    fs.AddFile("C:\\MIX\\NORMAL.TXT", 1, 0, 0);
    fs.AddFile("C:\\MIX\\HIDDEN.TXT", 1, 0, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    fs.AddFile("C:\\MIX\\SYSTEM.SYS", 1, 0, FILE_ATTRIBUTE_SYSTEM);
    fs.AddFile("C:\\MIX\\HIDSYS.SYS", 1, 0, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    fs.AddFile("C:\\MIX\\READONLY.TXT", 1, 0, FILE_ATTRIBUTE_READONLY);
    fs.AddFile("C:\\MIX\\LABEL", 0, 0, FILE_ATTRIBUTE_VOLUMEID);
    fs.AddFolder("C:\\MIX\\FOLDER");
    fs.AddFolder("C:\\MIX\\HIDDIR", FILE_ATTRIBUTE_HIDDEN);
    fs.AddFolder("C:\\MIX\\SYSDIR", FILE_ATTRIBUTE_SYSTEM);
  }
};

// An entry is kept out when it has a hidden, system, label or folder bit that the mask lacks.
// HIDSYS.SYS has 2 and 4: mask 6 covers both, while 4 | 32 lacks the 2 and drops it.
TEST_P(SearchMask, DeliversOnlyEntriesWhoseMaskedBitsAreAllInTheMask) {
  const auto& [attr, expected] = GetParam();
  EXPECT_EQ(Names("C:\\MIX\\*.*", attr), expected) << "mask " << attr;
  EXPECT_EQ(result, ERROR_NO_MORE_FILES);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchMask,
    testing::Values(
        // The masks of the file list's FileType choices: [ftNormal] 0 ...
        std::pair{0, Strings{"PLAIN.TXT", "NORMAL.TXT", "READONLY.TXT"}},
        // ... [ftDirectory, ftNormal] 16: folders join, "." and ".." among them ...
        std::pair{16, Strings{".", "..", "PLAIN.TXT", "NORMAL.TXT", "READONLY.TXT", "FOLDER"}},
        // ... [ftReadOnly] 1: read-only neither narrows nor widens the search ...
        std::pair{1, Strings{"PLAIN.TXT", "NORMAL.TXT", "READONLY.TXT"}},
        // ... [ftHidden, ftDirectory] 18: hidden entries and folders, none system ...
        std::pair{18, Strings{".", "..", "PLAIN.TXT", "NORMAL.TXT", "HIDDEN.TXT", "READONLY.TXT",
                              "FOLDER", "HIDDIR"}},
        // ... [ftHidden, ftNormal] 2: hidden files too, no folders.
        std::pair{2, Strings{"PLAIN.TXT", "NORMAL.TXT", "HIDDEN.TXT", "READONLY.TXT"}},
        // Hidden and system together need both bits; archive changes nothing.
        std::pair{6, Strings{"PLAIN.TXT", "NORMAL.TXT", "HIDDEN.TXT", "SYSTEM.SYS", "HIDSYS.SYS",
                             "READONLY.TXT"}},
        std::pair{4 | 32, Strings{"PLAIN.TXT", "NORMAL.TXT", "SYSTEM.SYS", "READONLY.TXT"}},
        std::pair{8, Strings{"PLAIN.TXT", "NORMAL.TXT", "READONLY.TXT", "LABEL"}},
        std::pair{faAnyFile,
                  Strings{".", "..", "PLAIN.TXT", "NORMAL.TXT", "HIDDEN.TXT", "SYSTEM.SYS",
                          "HIDSYS.SYS", "READONLY.TXT", "LABEL", "FOLDER", "HIDDIR", "SYSDIR"}}));

TEST_F(RunTimeTest, FillsTheRecordOfEachEntry) {
  // Too large for 32 bits: a size that lost its upper half would come out as 1,705,032,704.
  const std::uint64_t big = 6'000'000'000ull;
  fs.AddFile("C:\\DATA\\BIG.ISO", big, test::kFileTime, FILE_ATTRIBUTE_READONLY);
  TSearchRec f;
  SearchGuard guard(f);
  ASSERT_EQ(FindFirst("C:\\DATA\\*.ISO", faAnyFile, f), 0);
  EXPECT_EQ(f.Name, "BIG.ISO");
  EXPECT_EQ(f.Size, static_cast<std::int64_t>(big));
  EXPECT_EQ(f.Attr, faReadOnly);
  EXPECT_EQ(static_cast<std::uint32_t>(f.Time), test::kFileTime);
  EXPECT_EQ(f.ExcludeAttr, 0);
}

TEST_F(RunTimeTest, ATimeWithTheHighBitSetSurvivesTheSignedField) {
  // A packed DOS time keeps the year less 1980 in its top seven bits. 2100 gives 120, which is 64
  // or more and so sets bit 31; years from 2044 on read as negative in the signed Time, and the
  // cast back to unsigned recovers them.
  const std::uint32_t late = PackDosTime({2100, 6, 1, 0, 0, 0});
  fs.AddFile("C:\\DATA\\LATE.TXT", 1, late);
  TSearchRec f;
  SearchGuard guard(f);
  ASSERT_EQ(FindFirst("C:\\DATA\\LATE.TXT", 0, f), 0);
  EXPECT_LT(f.Time, 0);
  EXPECT_EQ(UnpackDosTime(static_cast<std::uint32_t>(f.Time)).Year, 2100);
}

// Each Names call overwrites result, so its code is checked before the next call. A missing folder
// gives path not found, while an existing folder without a match gives file not found.
TEST_F(RunTimeTest, SearchErrorsComeBackAsCodes) {
  EXPECT_EQ(Names("", faAnyFile), Strings{});
  EXPECT_EQ(result, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Names("C:\\NOPE\\*.*", faAnyFile), Strings{});
  EXPECT_EQ(result, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Names("C:\\DATA\\*.PAS", faAnyFile), Strings{});
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Names("A:\\*.*", faAnyFile), Strings{});
  EXPECT_EQ(result, ERROR_NOT_READY);
  // Matches that the mask keeps out all: the search ran out of entries.
  EXPECT_EQ(Names("C:\\DATA\\SUB", 0), Strings{});
  EXPECT_EQ(result, ERROR_NO_MORE_FILES);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(RunTimeTest, AFailureInTheMiddleEndsTheSearchWithItsOwnCode) {
  // Three entries are delivered and the fourth step fails, so the names gathered so far stay and
  // the code is the failure's, not ERROR_NO_MORE_FILES.
  fs.FailSearchAfter("C:\\DATA", 3, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Names("C:\\DATA\\*.*", faAnyFile), (Strings{".", "..", "SUB"}));
  EXPECT_EQ(result, ERROR_ACCESS_DENIED);
  fs.DenySearch("C:\\DATA\\SUB");
  EXPECT_EQ(Names("C:\\DATA\\SUB\\*.*", faAnyFile), Strings{});
  EXPECT_EQ(result, ERROR_ACCESS_DENIED);
}

TEST_F(RunTimeTest, AFailureWhileSkippingEndsTheSearchToo) {
  // The failure comes while FindNext passes over masked entries.
  fs.FailSearchAfter("C:\\DATA", 3, ERROR_NOT_READY);
  TSearchRec f;
  SearchGuard guard(f);
  // The three entries before the failure are folders, ".", ".." and "SUB", which mask 0 skips.
  // FindFirst therefore has no match to return when the failure comes, and hands out that code
  // itself with the search closed.
  ASSERT_EQ(FindFirst("C:\\DATA\\*.*", 0, f), ERROR_NOT_READY);
  EXPECT_EQ(f.FindHandle, nullptr);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

// ---- Every search is closed -----------------------------------------------

TEST_F(RunTimeTest, EverySearchIsClosedOnEveryWayOut) {
  {
    // There is no guard in this block, so a count of 0 shows that FindFirst itself did the
    // closing.
    TSearchRec f;
    ASSERT_NE(FindFirst("C:\\NOPE\\*", faAnyFile, f), 0);
    EXPECT_EQ(fs.OpenSearches(), 0u);  // a failed FindFirst leaves nothing open
    ASSERT_EQ(FindFirst("C:\\DATA\\SUB", 0, f), ERROR_NO_MORE_FILES);
    EXPECT_EQ(fs.OpenSearches(), 0u);  // nor one whose every match is masked out
  }
  {
    TSearchRec f;
    SearchGuard guard(f);
    ASSERT_EQ(FindFirst("C:\\DATA\\*", faAnyFile, f), 0);
    EXPECT_EQ(fs.OpenSearches(), 1u);
    // A second FindFirst on the same record ends the first search.
    ASSERT_EQ(FindFirst("C:\\*", faAnyFile, f), 0);
    EXPECT_EQ(fs.OpenSearches(), 1u);
  }  // stopped early
  EXPECT_EQ(fs.OpenSearches(), 0u);
  try {
    TSearchRec f;
    SearchGuard guard(f);
    ASSERT_EQ(FindFirst("C:\\DATA\\*", faAnyFile, f), 0);
    throw std::runtime_error("consumer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(fs.OpenSearches(), 0u);
  {
    TSearchRec f;
    ASSERT_EQ(FindFirst("C:\\DATA\\*", faAnyFile, f), 0);
    FindClose(f);
    FindClose(f);  // twice is harmless
    EXPECT_EQ(fs.OpenSearches(), 0u);
    EXPECT_EQ(FindNext(f), ERROR_NO_MORE_FILES);
  }
}

TEST_F(RunTimeTest, FindNextKeepsReportingTheEndUntilClosed) {
  TSearchRec f;
  SearchGuard guard(f);
  ASSERT_EQ(FindFirst("C:\\DATA\\FILE.TXT", faAnyFile, f), 0);
  EXPECT_EQ(FindNext(f), ERROR_NO_MORE_FILES);
  EXPECT_EQ(FindNext(f), ERROR_NO_MORE_FILES);
  EXPECT_EQ(f.Name, "FILE.TXT");  // the record keeps the last entry
}

// ---- Changing the current folder ------------------------------------------

struct ChDirCase {
  const char* dir;
  std::uint32_t code;
  const char* message;
};

// Codes 2, 3 and 5 have a text of their own; the others here get "I/O error" and the number. 2
// stands for a missing last part, 3 for a missing folder on the way to it.
TEST_F(RunTimeTest, ChDirRaisesTheCodeWithItsMessageAndStaysPut) {
  fs.DenyEntry("C:\\WINDOWS");
  const ChDirCase cases[] = {
      {"C:\\NOPE", 2, "File not found"},
      {"C:\\NOPE\\SUB", 3, "Invalid filename"},
      {"C:\\WINDOWS", 5, "File access denied"},
      {"A:\\", 21, "I/O error 21"},
      {"A:", 21, "I/O error 21"},
      {"C:\\DATA\\FILE.TXT", 267, "I/O error 267"},
      {"", 123, "I/O error 123"},
      {"*.*", 123, "I/O error 123"},
  };
  for (const ChDirCase& c : cases) {
    try {
      ChDir(c.dir);
      ADD_FAILURE() << "no error for " << c.dir;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.dir;
      EXPECT_EQ(e.Message(), c.message) << c.dir;
    }
    // A failed change must leave the folder alone, which also lets the next case start from the
    // same place.
    EXPECT_EQ(GetCurrentDir(), "D:\\WORK") << c.dir;
  }
}

// The steps build on one another, so their order counts. A bare drive letter goes to the folder
// last current on that drive, and a lone backslash to the root of the current drive.
TEST_F(RunTimeTest, ChDirAcceptsEveryForm) {
  ChDir("C:\\DATA\\");
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA");
  ChDir("SUB");
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA\\SUB");
  ChDir("..");
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA");
  ChDir("D:");
  EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
  ChDir("C:");
  EXPECT_EQ(GetCurrentDir(), "C:\\DATA");  // where drive C was left
  ChDir("\\");
  EXPECT_EQ(GetCurrentDir(), "C:\\");
}

// The result is an error code, so 0 (ERROR_SUCCESS) means the change worked; it must not be tested
// as a bool for success.
TEST_F(RunTimeTest, SetCurrentDirGivesTheCodeWithoutRaising) {
  EXPECT_EQ(SetCurrentDir("C:\\NOPE"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SetCurrentDir("A:\\"), ERROR_NOT_READY);
  EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
  EXPECT_EQ(SetCurrentDir("c:\\DATA"), ERROR_SUCCESS);
  EXPECT_EQ(GetCurrentDir(), "c:\\DATA");
}

// The guard is made while D:\WORK is current. The second ChDir raises from C:\DATA\SUB, and
// unwinding destroys the guard, which goes back before the handler runs.
TEST_F(RunTimeTest, CurrentDirGuardPutsTheFolderBack) {
  try {
    CurrentDirGuard guard;
    ChDir("C:\\DATA\\SUB");
    ChDir("C:\\NOPE");
  } catch (const EInOutError&) {
  }
  EXPECT_EQ(GetCurrentDir(), "D:\\WORK");
}

// ---- Existence tests ------------------------------------------------------

TEST_F(RunTimeTest, FileExistsFindsFilesOnly) {
  ChDir("C:\\DATA");
  const std::pair<const char*, bool> cases[] = {
      {"FILE.TXT", true},
      {"file.txt", true},
      {"README", true},
      {"SUB\\INNER.TXT", true},
      {"C:\\DATA\\FILE.TXT", true},
      {"..\\DATA\\FILE.TXT", true},
      {"SUB", false},  // a folder
      {".", false},
      {"..", false},
      {"NOPE.TXT", false},
      {"FILE.TX", false},
      {"*.TXT", false},  // a pattern is no file
      {"FILE.TX?", false},
      {"FILE.TXT\\", false},
      {"", false},
      {"A:\\FILE.TXT", false},
  };
  for (const auto& [name, exists] : cases) EXPECT_EQ(FileExists(name), exists) << name;
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(RunTimeTest, DirectoryExistsFindsFoldersOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\DATA", true}, {"C:\\DATA\\", true}, {"c:\\data\\sub", true},       {"C:\\", true},
      {"SUB", true},      {"..", true},         {"C:\\DATA\\FILE.TXT", false}, {"C:\\NOPE", false},
      {"A:\\", false},    {"", false},
  };
  for (const auto& [path, exists] : cases) EXPECT_EQ(DirectoryExists(path), exists) << path;
}

TEST_F(RunTimeTest, GetFileAttributesPassesTheBitsThrough) {
  fs.AddFile("C:\\DATA\\RO.TXT", 1, 0, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributes("C:\\DATA\\RO.TXT"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  // INVALID_FILE_ATTRIBUTES has each bit set, so a caller must compare with it before testing
  // single bits, or a missing file looks like a folder.
  EXPECT_EQ(GetFileAttributes("C:\\DATA\\NOPE"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace dv
