// The in-memory file system: current-directory forms, search rules, drives,
// attribute queries, building and changing the volumes.
#include "platform/memory/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/memory_volumes.h"

namespace dv {
namespace {

using Strings = std::vector<std::string>;
using test::kFileTime;
using test::SearchNames;

// The tests start from the same volumes, with D:\WORK as the current folder and C:\WINDOWS
// remembered for drive C. The expected paths and codes below rest on this.
class MemoryFileSystemTest : public testing::Test {
 protected:
  void SetUp() override { test::Build(fs); }

  Strings Search(const std::string& pattern) {
    // The preset is a code that no test here expects, so a search that leaves the error unwritten
    // cannot pass by means of an older value.
    error = 999;
    return SearchNames(fs, pattern, error);
  }

  MemoryFileSystem fs;
  std::uint32_t error = 0;
};

// ---- Current directory ----------------------------------------------------

struct ChangeCase {
  const char* path;
  std::uint32_t error;
  // Checked after failures too, where it must still be the folder from before the call.
  const char* current;  // afterwards
};

class CurrentDirectoryForms : public MemoryFileSystemTest,
                              public testing::WithParamInterface<ChangeCase> {};

TEST_P(CurrentDirectoryForms, ChangeGivesTheFolderOrTheErrorCode) {
  const ChangeCase& c = GetParam();
  // The call returns its error code directly, with 0 for success. Each case gets a fresh fixture,
  // so a change made by one does not move the starting folder of the next.
  EXPECT_EQ(fs.SetCurrentDirectory(c.path), c.error) << c.path;
  EXPECT_EQ(fs.GetCurrentDirectory(), c.current) << c.path;
}

// With the drive prefix this has 263 characters, more than the 260 of the Windows path limit. It
// is a constant of the namespace because the case keeps only a pointer to its characters, which
// must stay valid until the test runs.
const std::string kTooLong = "C:\\" + std::string(260, 'L');

INSTANTIATE_TEST_SUITE_P(
    Table, CurrentDirectoryForms,
    testing::Values(ChangeCase{"C:\\DATA", 0, "C:\\DATA"},  // full
                    ChangeCase{"C:\\DATA\\", 0, "C:\\DATA"}, ChangeCase{"C:\\", 0, "C:\\"},
                    ChangeCase{"c:\\data\\SUB", 0, "c:\\data\\SUB"},  // case as typed
                    ChangeCase{"C:", 0, "C:\\WINDOWS"},               // remembered folder
                    ChangeCase{"c:", 0, "C:\\WINDOWS"},
                    ChangeCase{"E:", 0, "E:\\"},      // none remembered: root
                    ChangeCase{"D:", 0, "D:\\WORK"},  // current drive: stays
                    ChangeCase{"C:..", 0, "C:\\"},    // drive-relative
                    ChangeCase{"\\", 0, "D:\\"},      // rooted
                    ChangeCase{"\\WORK\\SUB", 0, "D:\\WORK\\SUB"},
                    ChangeCase{"SUB", 0, "D:\\WORK\\SUB"},  // relative
                    ChangeCase{"sub\\", 0, "D:\\WORK\\sub"}, ChangeCase{"..", 0, "D:\\"},
                    ChangeCase{".", 0, "D:\\WORK"}, ChangeCase{"SUB\\..\\..\\..", 0, "D:\\"},
                    ChangeCase{"\\\\SERVER\\SHARE", 0, "\\\\SERVER\\SHARE\\"},  // network
                    ChangeCase{"\\\\server\\share\\dir\\", 0, "\\\\server\\share\\dir"},
                    // Errors leave the current folder alone.
                    ChangeCase{"C:\\NOPE", 2, "D:\\WORK"}, ChangeCase{"NOPE", 2, "D:\\WORK"},
                    ChangeCase{"C:\\NOPE\\SUB", 3, "D:\\WORK"},
                    ChangeCase{"C:\\DATA\\FILE.TXT\\SUB", 3, "D:\\WORK"},
                    ChangeCase{"C:\\DATA\\FILE.TXT", 267, "D:\\WORK"},
                    ChangeCase{"README.TXT", 267, "D:\\WORK"}, ChangeCase{"", 123, "D:\\WORK"},
                    ChangeCase{"C:\\DA*", 123, "D:\\WORK"}, ChangeCase{"SU?", 123, "D:\\WORK"},
                    ChangeCase{kTooLong.c_str(), 206, "D:\\WORK"},
                    ChangeCase{"A:\\", 21, "D:\\WORK"},  // no medium
                    ChangeCase{"A:", 21, "D:\\WORK"},
                    ChangeCase{"Q:\\", 3, "D:\\WORK"},  // no such drive
                    ChangeCase{"\\\\OTHER\\SHARE", 53, "D:\\WORK"}));

TEST_F(MemoryFileSystemTest, LeavingADriveRemembersItsFolder) {
  ASSERT_EQ(fs.SetCurrentDirectory("C:\\DATA\\SUB"), 0u);
  // A bare drive letter returns to the folder that drive was left in. Going to C remembered
  // D:\WORK, and going back now remembers C:\DATA\SUB.
  ASSERT_EQ(fs.SetCurrentDirectory("D:"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "D:\\WORK");
  EXPECT_EQ(fs.DriveDir('C'), "C:\\DATA\\SUB");
  ASSERT_EQ(fs.SetCurrentDirectory("C:"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA\\SUB");
}

TEST_F(MemoryFileSystemTest, ABareDriveWhoseRememberedFolderIsGoneFails) {
  ASSERT_TRUE(fs.RemoveFolder("C:\\WINDOWS"));
  // A remembered folder that no longer exists is an error. The root is used only when nothing is
  // remembered, as for drive E in the table above.
  EXPECT_EQ(fs.SetCurrentDirectory("C:"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(fs.GetCurrentDirectory(), "D:\\WORK");
}

TEST_F(MemoryFileSystemTest, RootedAndRelativeFormsFollowAShare) {
  ASSERT_EQ(fs.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR"), 0u);
  // On a share, the lone backslash leads to the root of that share, just as it leads to the root
  // of a drive.
  EXPECT_EQ(fs.SetCurrentDirectory("\\"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "\\\\SERVER\\SHARE\\");
  EXPECT_EQ(fs.SetCurrentDirectory("DIR"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "\\\\SERVER\\SHARE\\DIR");
}

TEST_F(MemoryFileSystemTest, AMediumCanBeInsertedLater) {
  ASSERT_EQ(fs.SetCurrentDirectory("A:\\"), ERROR_NOT_READY);
  // The drive exists from the start and only its medium is missing, so the same path that just
  // failed now works.
  fs.SetMedium('A', true);
  EXPECT_EQ(fs.SetCurrentDirectory("A:\\"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "A:\\");
}

// ---- Search rules ---------------------------------------------------------

TEST_F(MemoryFileSystemTest, DeliversDotEntriesFirstThenInsertionOrderWithStoredCase) {
  // Added last and in lower case, this file must come out last and in its own spelling, while the
  // upper-case names before it stay as they are.
  fs.AddFile("C:\\DATA\\lower.txt");
  EXPECT_EQ(Search("C:\\DATA\\*.*"),
            (Strings{".", "..", "SUB", "FILE.TXT", "README", "lower.txt"}));
  // A search that ran through to its end reports this code, which sets a complete listing apart
  // from one that broke off.
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  // A lone star and the form with the dot give the same names. README has no dot and is delivered
  // by both.
  EXPECT_EQ(Search("c:\\data\\*"), (Strings{".", "..", "SUB", "FILE.TXT", "README", "lower.txt"}));
}

TEST_F(MemoryFileSystemTest, ADriveRootHasNoDotEntries) {
  EXPECT_EQ(Search("C:\\*.*"), (Strings{"WINDOWS", "DATA"}));
  // The top of a share counts as a root too, so it has no dot entries either.
  EXPECT_EQ(Search("\\\\SERVER\\SHARE\\*"), (Strings{"DIR"}));
}

TEST_F(MemoryFileSystemTest, NamePatternsIgnoreCase) {
  EXPECT_EQ(Search("C:\\DATA\\*.txt"), (Strings{"FILE.TXT"}));
  EXPECT_EQ(Search("C:\\DATA\\readme"), (Strings{"README"}));
  // A pattern ending in a dot takes the names without an extension, and the two dot entries are
  // among them.
  EXPECT_EQ(Search("C:\\DATA\\*."), (Strings{".", "..", "SUB", "README"}));
  // Question marks at the end of a name may stand for nothing: SUB fits with three letters, while
  // README with six is too long.
  EXPECT_EQ(Search("C:\\DATA\\?????"), (Strings{"SUB"}));
}

TEST_F(MemoryFileSystemTest, RelativePatternsStartFromTheCurrentFolder) {
  EXPECT_EQ(Search("*.TXT"), (Strings{"README.TXT"}));
  EXPECT_EQ(Search("SUB\\*"), (Strings{".", ".."}));
  // The parent of D:\WORK is the root of the drive, so WORK comes without dot entries, unlike the
  // search of SUB just above.
  EXPECT_EQ(Search("..\\*"), (Strings{"WORK"}));
  EXPECT_EQ(Search("\\WORK\\*.TXT"), (Strings{"README.TXT"}));
  EXPECT_EQ(Search("C:*.*"), (Strings{".", ".."}));  // drive C's remembered WINDOWS
}

struct SearchErrorCase {
  const char* pattern;
  std::uint32_t error;
};

class SearchErrors : public MemoryFileSystemTest,
                     public testing::WithParamInterface<SearchErrorCase> {};

TEST_P(SearchErrors, FailWithTheErrorCode) {
  EXPECT_EQ(Search(GetParam().pattern), Strings{});
  EXPECT_EQ(error, GetParam().error) << GetParam().pattern;
  // A search that fails at the start, or finds nothing, must not stay counted as open.
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

// A folder part that cannot be reached gives 3, while an existing folder without a match gives 2.
// An empty pattern gives 3 here, although an empty path gives 123 when changing the folder.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchErrors,
    testing::Values(SearchErrorCase{"", 3},               // empty pattern
                    SearchErrorCase{"C:\\NOPE\\*.*", 3},  // missing folder
                    SearchErrorCase{"NOPE\\*.*", 3},
                    SearchErrorCase{"C:\\DATA\\FILE.TXT\\*", 3},  // a file, not a folder
                    SearchErrorCase{"Q:\\*.*", 3},                // no such drive
                    SearchErrorCase{"C:\\DATA\\*.PAS", 2},        // nothing matches
                    SearchErrorCase{"C:\\DATA\\NOPE", 2},
                    SearchErrorCase{"C:\\DATA\\", 2},       // no name pattern
                    SearchErrorCase{"A:\\*.*", 21},         // no medium
                    SearchErrorCase{"C:\\D*\\*.*", 123}));  // wildcard in the folder

TEST_F(MemoryFileSystemTest, EntriesCarryTheirAttributesSizesAndTimes) {
  // The size needs more than 32 bits. Cut down to 32 it would come back as 705,032,704.
  const std::uint64_t big = 5'000'000'000ull;
  fs.AddFile("C:\\DATA\\BIG.ISO", big, kFileTime, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  FindData data;
  // The first entry is delivered by this call itself, and Next is needed only for the ones after
  // it. A plain name without wildcards serves as a pattern too.
  auto search = fs.FindFirstFile("C:\\DATA\\BIG.ISO", data, error);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.Name, "BIG.ISO");
  EXPECT_EQ(data.Size, big);
  EXPECT_EQ(data.Time, kFileTime);
  EXPECT_EQ(data.Attributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

  // The assignment destroys the previous search, so only one is open from here on.
  search = fs.FindFirstFile("C:\\DATA\\*", data, error);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.Name, ".");
  EXPECT_EQ(data.Attributes, FILE_ATTRIBUTE_DIRECTORY);
  // The dot entry carries the time of the folder being searched.
  EXPECT_EQ(data.Time, test::kDataTime);
  ASSERT_TRUE(search->Next(data, error));
  EXPECT_EQ(data.Name, "..");
  EXPECT_EQ(data.Attributes, FILE_ATTRIBUTE_DIRECTORY);
  ASSERT_TRUE(search->Next(data, error));
  EXPECT_EQ(data.Name, "SUB");
  EXPECT_EQ(data.Attributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(MemoryFileSystemTest, ASearchKeepsReportingTheEnd) {
  FindData data;
  auto search = fs.FindFirstFile("C:\\DATA\\FILE.TXT", data, error);
  ASSERT_NE(search, nullptr);
  EXPECT_FALSE(search->Next(data, error));
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  // Asking again past the end must give the same answer, so a caller may repeat the call without
  // harm.
  EXPECT_FALSE(search->Next(data, error));
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
}

// ---- Counters -------------------------------------------------------------

TEST_F(MemoryFileSystemTest, CountsOpenSearchesUntilTheyAreDestroyed) {
  FindData data;
  auto first = fs.FindFirstFile("C:\\DATA\\*", data, error);
  auto second = fs.FindFirstFile("C:\\*", data, error);
  EXPECT_EQ(fs.OpenSearches(), 2u);
  // Destroying the search object is what closes it. The count falls by one and the other search
  // stays open.
  first.reset();
  EXPECT_EQ(fs.OpenSearches(), 1u);
  second.reset();
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(MemoryFileSystemTest, CountsSearchesPerFolderHoweverTheFolderIsWritten) {
  ASSERT_EQ(fs.SetCurrentDirectory("C:\\DATA"), 0u);
  // The counters are reset after the change of folder, so the numbers below come from the four
  // searches alone.
  fs.ResetCounters();
  Search("C:\\DATA\\*.*");
  Search("c:\\data\\*.PAS");  // fails, still a search of the folder
  Search("*");
  Search("SUB\\*");
  // The three are the full path, the other spelling that matches nothing, and the lone star in the
  // current folder. The search of SUB counts for SUB only, which makes four in all.
  EXPECT_EQ(fs.FindFirstCalls("C:\\DATA"), 3u);
  // The folder asked about is normalized too: another case and a final backslash lead to the same
  // counter.
  EXPECT_EQ(fs.FindFirstCalls("c:\\data\\"), 3u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\DATA\\SUB"), 1u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\WINDOWS"), 0u);
  EXPECT_EQ(fs.FindFirstCalls(), 4u);
  fs.ResetCounters();
  EXPECT_EQ(fs.FindFirstCalls("C:\\DATA"), 0u);
}

TEST_F(MemoryFileSystemTest, CountsChangesOfTheCurrentFolderFailedOrNot) {
  // Entering folders while the volumes were set up would count as well, so the counter starts
  // again from zero.
  fs.ResetCounters();
  fs.SetCurrentDirectory("C:\\DATA");
  fs.SetCurrentDirectory("C:\\NOPE");
  EXPECT_EQ(fs.SetCurrentDirectoryCalls(), 2u);
}

// ---- Injected faults ------------------------------------------------------

TEST_F(MemoryFileSystemTest, AFolderThatCannotBeSearchedCanStillBeEntered) {
  fs.DenySearch("C:\\DATA");
  EXPECT_EQ(Search("C:\\DATA\\*.*"), Strings{});
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA"), 0u);
  // The denial covers only the folder itself. The folder below it can still be searched.
  EXPECT_EQ(Search("C:\\DATA\\SUB\\*.TXT"), (Strings{"INNER.TXT"}));
}

TEST_F(MemoryFileSystemTest, AFolderThatCannotBeEnteredDeniesItselfAndWhatIsBelow) {
  fs.DenyEntry("C:\\DATA");
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA"), ERROR_ACCESS_DENIED);
  // The path to SUB leads through the denied folder, so it is refused as well, whereas the root
  // above stays open.
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA\\SUB"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(fs.GetCurrentDirectory(), "D:\\WORK");
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\"), 0u);
}

TEST_F(MemoryFileSystemTest, ASearchCanFailAfterSomeEntries) {
  // The limit counts delivered entries, the dot entries included. After three of them the given
  // code takes the place of the normal end.
  fs.FailSearchAfter("C:\\DATA", 3, ERROR_NOT_READY);
  EXPECT_EQ(Search("C:\\DATA\\*"), (Strings{".", "..", "SUB"}));
  EXPECT_EQ(error, ERROR_NOT_READY);

  // The new limit replaces the earlier one. With 0 even the first entry fails, so no search object
  // may remain open.
  fs.FailSearchAfter("C:\\DATA", 0, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Search("C:\\DATA\\*"), Strings{});
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(MemoryFileSystemTest, AFolderCanVanishAfterTheKthSearch) {
  // The count covers searches of any folder: the one of the root is the first, and the next one
  // triggers the removal once it has been answered.
  fs.RemoveFolderAfter(MemoryFileSystem::Call::FindFirstFile, 2, "C:\\DATA");
  EXPECT_FALSE(Search("C:\\*").empty());
  // The second search still sees the folder as it was.
  EXPECT_EQ(Search("C:\\DATA\\*.TXT"), (Strings{"FILE.TXT"}));
  EXPECT_EQ(Search("C:\\DATA\\*.TXT"), Strings{});
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
  // The same missing folder gives two codes: 3 when it is the folder of a search, 2 when it is the
  // last name of the path to enter.
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA"), ERROR_FILE_NOT_FOUND);
}

TEST_F(MemoryFileSystemTest, AFolderCanVanishAfterTheKthChangeOfFolder) {
  fs.RemoveFolderAfter(MemoryFileSystem::Call::SetCurrentDirectory, 1, "C:\\DATA\\SUB");
  ASSERT_EQ(fs.SetCurrentDirectory("C:\\DATA\\SUB"), 0u);
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA\\SUB");  // stays, as text
  // Even the dot is resolved against the volumes, so naming the current folder fails once that
  // folder is gone.
  EXPECT_EQ(fs.SetCurrentDirectory("."), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Search("*"), Strings{});
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(MemoryFileSystemTest, AHookSeesEveryCallAndMayChangeTheVolumes) {
  std::vector<std::string> seen;
  // The hook runs after the call has done its work and receives the text as the caller wrote it,
  // "*" and not a full path. A failed call is reported too.
  fs.SetAfterCall([&](MemoryFileSystem::Call call, const std::string& text) {
    seen.push_back((call == MemoryFileSystem::Call::FindFirstFile ? "find " : "cd ") + text);
    // The folder is removed after it was entered. The change itself succeeds, and the relative
    // search that follows finds no folder.
    if (text == "C:\\DATA") fs.RemoveFolder("C:\\DATA");
  });
  fs.SetCurrentDirectory("C:\\DATA");
  Search("*");
  EXPECT_EQ(seen, (Strings{"cd C:\\DATA", "find *"}));
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(MemoryFileSystemTest, MovedFoldersTakeTheirContentsAndFaults) {
  // The fault is set under the old path and must follow the folder, so that searching the new path
  // is what gets denied.
  fs.DenySearch("C:\\DATA\\SUB");
  ASSERT_TRUE(fs.MoveFolder("C:\\DATA\\SUB", "D:\\WORK\\MOVED"));
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA\\SUB"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Search("D:\\WORK\\*"), (Strings{".", "..", "SUB", "README.TXT", "MOVED"}));
  EXPECT_EQ(Search("D:\\WORK\\MOVED\\*"), Strings{});
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  // Denying the search does not touch attribute queries, so the file inside can still be confirmed
  // at its new place.
  EXPECT_EQ(fs.GetFileAttributes("D:\\WORK\\MOVED\\INNER.TXT", error), FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(MemoryFileSystemTest, MovingRefusesWhatCannotBeDone) {
  EXPECT_FALSE(fs.MoveFolder("C:\\NOPE", "C:\\ELSE"));
  EXPECT_FALSE(fs.MoveFolder("C:\\DATA", "C:\\DATA\\SUB\\DEEPER"));  // into itself
  EXPECT_FALSE(fs.MoveFolder("C:\\DATA", "C:\\windows"));            // name taken
  EXPECT_FALSE(fs.MoveFolder("C:\\DATA", "Q:\\DATA"));
  EXPECT_FALSE(fs.MoveFolder("C:\\DATA\\FILE.TXT", "C:\\FILE.TXT"));  // a file
  EXPECT_TRUE(fs.MoveFolder("C:\\DATA", "C:\\Data"));                 // a new spelling
  // The folder keeps its place behind WINDOWS and shows its new spelling, so a change of case
  // alone is not refused as a taken name.
  EXPECT_EQ(Search("C:\\*"), (Strings{"WINDOWS", "Data"}));
}

TEST_F(MemoryFileSystemTest, RemovingNeedsTheRightKindOfEntry) {
  EXPECT_FALSE(fs.RemoveFolder("C:\\DATA\\FILE.TXT"));
  EXPECT_FALSE(fs.RemoveFile("C:\\DATA\\SUB"));
  EXPECT_FALSE(fs.RemoveFolder("C:\\"));
  // Removal ignores case like the other calls, so the lower-case path takes away FILE.TXT.
  EXPECT_TRUE(fs.RemoveFile("c:\\data\\file.txt"));
  EXPECT_EQ(Search("C:\\DATA\\*.TXT"), Strings{});
}

// ---- Drives and attributes ------------------------------------------------

TEST_F(MemoryFileSystemTest, DrivesAndTheirTypes) {
  // One bit for each drive, starting with A at bit 0. Bits 0, 2, 3 and 4 are the drives A, C, D
  // and E; the clear bit is B.
  EXPECT_EQ(fs.GetLogicalDrives(), 0b11101u);
  EXPECT_EQ(fs.GetDriveType("A:\\"), DRIVE_REMOVABLE);  // also without a medium
  EXPECT_EQ(fs.GetDriveType("C:\\"), DRIVE_FIXED);
  EXPECT_EQ(fs.GetDriveType("c:"), DRIVE_FIXED);
  EXPECT_EQ(fs.GetDriveType("E:\\"), DRIVE_CDROM);
  EXPECT_EQ(fs.GetDriveType("Q:\\"), DRIVE_NO_ROOT_DIR);
  // Only a root has a drive type. An existing folder below it gets the same answer as a drive that
  // does not exist.
  EXPECT_EQ(fs.GetDriveType("C:\\DATA"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(fs.GetDriveType("\\\\SERVER\\SHARE\\"), DRIVE_REMOTE);
  EXPECT_EQ(fs.GetDriveType(""), DRIVE_FIXED);  // the current drive
  // The type lies beyond the platform's own constants, which end at 6, and has to be passed
  // through unchanged.
  fs.AddDrive('Z', 7);
  EXPECT_EQ(fs.GetDriveType("Z:\\"), 7u);
  // Z is 25 letters after A, so the shift leaves its bit alone at the bottom.
  EXPECT_EQ(fs.GetLogicalDrives() >> 25, 1u);
}

struct AttributeCase {
  const char* path;
  std::uint32_t attributes;
  std::uint32_t error;
};

TEST_F(MemoryFileSystemTest, AttributeQueries) {
  // A final backslash is accepted after a folder, but gives 123 after a file. A missing last name
  // gives 2 and a missing folder on the way gives 3, as when changing the folder.
  const AttributeCase cases[] = {
      {"C:\\DATA\\FILE.TXT", FILE_ATTRIBUTE_ARCHIVE, 0},
      {"c:\\data\\sub\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"C:\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"SUB", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"..\\WORK\\README.TXT", FILE_ATTRIBUTE_ARCHIVE, 0},
      {"C:\\DATA\\NOPE", INVALID_FILE_ATTRIBUTES, 2},
      {"C:\\NOPE\\FILE.TXT", INVALID_FILE_ATTRIBUTES, 3},
      {"C:\\DATA\\FILE.TXT\\", INVALID_FILE_ATTRIBUTES, 123},
      {"A:\\X", INVALID_FILE_ATTRIBUTES, 21},
      {"", INVALID_FILE_ATTRIBUTES, 123},
  };
  for (const AttributeCase& c : cases) {
    // The preset makes sure that a successful query writes 0 and does not merely leave the error
    // as it was.
    error = 999;
    EXPECT_EQ(fs.GetFileAttributes(c.path, error), c.attributes) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

// The platform reads the dots and blanks that end a name away, in the
// search of a plain name and in the attribute query alike; a name on the way
// loses one final dot.
TEST_F(MemoryFileSystemTest, ASearchAndTheAttributeQueryReadFinalDotsAlike) {
  // One row drives both calls with the same path, so the two readings of final dots cannot drift
  // apart unnoticed.
  const struct Row {
    const char* path;
    std::uint32_t attributes;  // INVALID_FILE_ATTRIBUTES: neither finds it
    const char* found;         // the name the search delivers
  } rows[] = {
      {"C:\\DATA\\README.", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"C:\\DATA\\README..", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"C:\\DATA\\README .", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"C:\\DATA\\FILE.TXT. ", FILE_ATTRIBUTE_ARCHIVE, "FILE.TXT"},
      {"C:\\DATA\\SUB.", FILE_ATTRIBUTE_DIRECTORY, "SUB"},
      {"C:\\DATA.\\FILE.TXT", FILE_ATTRIBUTE_ARCHIVE, "FILE.TXT"},
      {"C:\\DATA\\NOPE.", INVALID_FILE_ATTRIBUTES, ""},
      {"C:\\DATA\\FILE.TXT.\\", INVALID_FILE_ATTRIBUTES, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fs.GetFileAttributes(row.path, error), row.attributes) << row.path;
    const Strings names = test::SearchNames(fs, row.path, error);
    // Where the attribute query finds nothing the search must be empty too, and the name column is
    // not looked at.
    EXPECT_EQ(names, row.attributes == INVALID_FILE_ATTRIBUTES ? Strings{} : Strings{row.found})
        << row.path;
  }
  EXPECT_EQ(fs.SetCurrentDirectory("C:\\DATA\\SUB."), 0u);
  // The current folder is kept without the final dot, so paths built from it later start from the
  // stored name.
  EXPECT_EQ(fs.GetCurrentDirectory(), "C:\\DATA\\SUB");
  // "..." names the folder itself.
  EXPECT_EQ(fs.GetFileAttributes("C:\\DATA\\...", error), FILE_ATTRIBUTE_DIRECTORY);
}

// ---- Building -------------------------------------------------------------

TEST(MemoryFileSystemBuilding, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFolder("C:\\Data");
  // The folder part matches Data in another case, so the file goes into the existing folder and no
  // second one appears in the root.
  fs.AddFile("C:\\DATA\\a.txt", 1);
  // Adding a name that exists replaces its size and attributes but keeps the spelling "a.txt". The
  // search below must find this one entry and no more.
  fs.AddFile("C:\\data\\A.TXT", 2, MemoryFileSystem::kDefaultTime, FILE_ATTRIBUTE_HIDDEN);
  std::uint32_t error = 0;
  EXPECT_EQ(test::SearchNames(fs, "C:\\*", error), (Strings{"Data"}));
  FindData data;
  auto search = fs.FindFirstFile("C:\\DATA\\*.TXT", data, error);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.Name, "a.txt");
  EXPECT_EQ(data.Size, 2u);
  EXPECT_EQ(data.Attributes, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(search->Next(data, error));
}

// A volume that tells case apart, as the Linux host does: "d" and "D" side
// by side, each name found in its own case first and ignoring case only when
// no entry has its exact spelling.
class CaseSensitiveVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode is set before anything is added, so that the additions below already tell "D" and
    // "d" apart.
    fs.SetCaseSensitive(true);
    fs.AddDrive('C', DRIVE_FIXED);
    // X is never added by itself: the missing folders on the way are created along with the last
    // one.
    fs.AddFolder("C:\\X\\D\\UPPER");
    fs.AddFolder("C:\\X\\d\\lower");
    fs.AddFile("C:\\X\\Only", 1);
    fs.AddFile("C:\\X\\d\\f.txt", 5);
    fs.AddFile("C:\\X\\d\\F.TXT", 7);
  }
  MemoryFileSystem fs;
  std::uint32_t error = 0;
};

TEST_F(CaseSensitiveVolume, NamesOfOtherCaseAreOtherEntries) {
  EXPECT_EQ(test::SearchNames(fs, "C:\\X\\*", error), (Strings{".", "..", "D", "d", "Only"}));
  // Wildcard patterns ignore case even on this volume, so both files come out, in the order they
  // were added.
  EXPECT_EQ(test::SearchNames(fs, "C:\\X\\d\\*.txt", error), (Strings{"f.txt", "F.TXT"}));
  struct Row {
    const char* path;
    std::string stored;  // the spelling it leads to
  };
  const Row rows[] = {
      {"C:\\X\\d", "C:\\X\\d"},
      {"C:\\X\\D\\", "C:\\X\\D"},
      {"c:\\x\\D\\upper", "C:\\X\\D\\UPPER"},  // no exact spelling: ignoring case
      {"C:\\X\\d\\LOWER", "C:\\X\\d\\lower"},
      {"C:\\X\\only", "C:\\X\\Only"},
      {"C:\\X\\d\\nope\\deeper", "C:\\X\\d\\nope\\deeper"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fs.StoredSpelling(row.path), row.stored) << row.path;
    // The expected success is derived from the row: entering works unless the path leads to a
    // missing name or to the file Only.
    EXPECT_EQ(fs.SetCurrentDirectory(row.path) == 0,
              row.stored.find("nope") == std::string::npos && row.stored != "C:\\X\\Only")
        << row.path;
  }
  ASSERT_EQ(fs.SetCurrentDirectory("C:\\X\\d"), 0u);
  // The contents show which of the two folders was entered: lower and the two files belong to "d",
  // UPPER to "D".
  EXPECT_EQ(test::SearchNames(fs, "*", error), (Strings{".", "..", "lower", "f.txt", "F.TXT"}));
  ASSERT_EQ(fs.SetCurrentDirectory("C:\\X\\D"), 0u);
  EXPECT_EQ(test::SearchNames(fs, "*", error), (Strings{".", "..", "UPPER"}));
}

TEST_F(CaseSensitiveVolume, APlainNameIsTheEntryOfThatSpellingWhenThereIsOne) {
  FindData data;
  for (const char* name : {"f.txt", "F.TXT"}) {
    const auto search = fs.FindFirstFile(std::string("C:\\X\\d\\") + name, data, error);
    ASSERT_NE(search, nullptr) << name;
    EXPECT_EQ(data.Name, name);
    // The exact spelling wins alone. The other file, equal when case is ignored, must not follow
    // as a second entry.
    EXPECT_FALSE(search->Next(data, error)) << name;
    EXPECT_EQ(fs.GetFileAttributes(std::string("C:\\X\\d\\") + name, error),
              FILE_ATTRIBUTE_ARCHIVE);
  }
  // Without one, every name equal ignoring case.
  EXPECT_EQ(test::SearchNames(fs, "C:\\X\\d\\F.txt", error), (Strings{"f.txt", "F.TXT"}));
}

TEST(MemoryFileSystemBuilding, AVolumeThatIgnoresCaseSpellsNothingApart) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFolder("C:\\d");
  // On this volume the name is taken by "d" already, so the call succeeds without adding a folder.
  fs.AddFolder("C:\\D");
  std::uint32_t error = 0;
  EXPECT_EQ(test::SearchNames(fs, "C:\\*", error), (Strings{"d"}));
  EXPECT_EQ(fs.StoredSpelling("C:\\D"), "");
  EXPECT_FALSE(fs.CaseSensitive());
}

TEST(MemoryFileSystemBuilding, RefusesPathsThatNameNoPlace) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  // The file stands in the way of the next calls: a folder can be made neither below it nor in its
  // place.
  fs.AddFile("C:\\FILE");
  EXPECT_THROW(fs.AddFile("Q:\\X"), std::invalid_argument);
  EXPECT_THROW(fs.AddFolder("C:\\FILE\\SUB"), std::invalid_argument);
  EXPECT_THROW(fs.AddFolder("C:\\FILE"), std::invalid_argument);
  EXPECT_THROW(fs.AddFile("C:\\"), std::invalid_argument);
  EXPECT_THROW(fs.AddFile("C:\\*.TXT"), std::invalid_argument);
  // A fault can only be set on a folder that exists, so a mistyped path in a test stops it at once
  // and does not leave the fault without effect.
  EXPECT_THROW(fs.DenySearch("C:\\NOPE"), std::invalid_argument);
  EXPECT_THROW(fs.SetDriveDir('Q', "Q:\\"), std::invalid_argument);
}

TEST(MemoryFileSystemBuilding, FoldersAlwaysCarryTheDirectoryBit) {
  MemoryFileSystem fs;
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddFolder("C:\\HIDDEN", FILE_ATTRIBUTE_HIDDEN);
  // The directory bit is dropped for a file. It was the only one given, so the query returns 0.
  fs.AddFile("C:\\F", 0, MemoryFileSystem::kDefaultTime, FILE_ATTRIBUTE_DIRECTORY);
  std::uint32_t error = 0;
  EXPECT_EQ(fs.GetFileAttributes("C:\\HIDDEN", error),
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(fs.GetFileAttributes("C:\\F", error), 0u);
  // The new attributes replace the old ones, so the hidden bit goes, but the directory bit is
  // added back because the entry is still a folder.
  fs.SetAttributes("C:\\HIDDEN", FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(fs.GetFileAttributes("C:\\HIDDEN", error),
            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
}  // namespace dv
