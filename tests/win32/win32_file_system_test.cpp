// The file-system backend on the real API: attributes, the search with what
// each entry carries, the current folder in its forms, and the error codes
// passed through.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/system/DosTime.h"
#include "platform/system/Waiting.h"
#include "platform/win32/Win32FileSystem.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::TempFolder;

// The outcome of one whole search. The map sorts the names by their bytes, so comparisons don't
// depend on the order in which the file system hands entries out, and a name delivered twice would
// show up once. An error other than 0 means that the search never started.
struct Listing {
  std::uint32_t error = 0;
  std::map<std::string, FindData> entries;
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, data] : entries) names.push_back(name);
    return names;
  }
};

// Runs a search to its end. If it cannot start, the listing comes back empty with the system's
// code. Otherwise every entry is kept and the ending itself is checked, so a search broken off by
// some other error fails the calling test.
Listing List(FileSystem& fs, const std::string& pattern) {
  Listing l;
  FindData data;
  const auto search = fs.FindFirstFile(pattern, data, l.error);
  if (search == nullptr) return l;
  // The call that opened the search has already filled in the first entry, so it is stored before
  // the next one is asked for.
  do l.entries[data.Name] = data;
  while (search->Next(data, l.error));
  EXPECT_EQ(l.error, ERROR_NO_MORE_FILES) << pattern;
  // Running out of entries is the normal end, so it becomes 0 and callers can test for success
  // with one comparison.
  l.error = 0;
  return l;
}

class Win32FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    t_.Dir("Sub");
    t_.Dir("Sub\\Inner");
    t_.File("File.TXT", 1234);
    t_.File("noext", 5);
    t_.File("Hidden.dat");
    // The archive bit is named along with the hidden one because the attribute test compares all
    // six low bits exactly.
    t_.Attributes("Hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    t_.File("ReadOnly.dat");
    t_.Attributes("ReadOnly.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  }

  TempFolder t_;
  Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, AttributesComeAsTheSystemKeepsThemWithItsErrorCodes) {
  struct Case {
    const char* rel;
    std::uint32_t bits;  // the six entry bits; INVALID_FILE_ATTRIBUTES for none
    std::uint32_t error;
  };
  const Case cases[] = {
      {"Sub", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"file.txt", FILE_ATTRIBUTE_ARCHIVE, 0},  // letter case ignored
      {"Hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, 0},
      {"ReadOnly.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, 0},
      {"nope", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"nope\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // A value no case expects, so that a success must really write 0 and not just leave the
    // variable alone.
    std::uint32_t error = 12345;
    const std::uint32_t a = fs_.GetFileAttributes(t_.Path(c.rel), error);
    // Only the low six bits are compared, since a volume may set higher ones of its own. The
    // failure value has all bits set and would shrink to 0x3F under the mask, so it is compared
    // whole.
    EXPECT_EQ(a == INVALID_FILE_ATTRIBUTES ? a : a & 0x3F, c.bits) << c.rel;
    EXPECT_EQ(error, c.error) << c.rel;
  }
  // Relative to the current folder.
  ASSERT_EQ(fs_.SetCurrentDirectory(t_.Root()), 0u);
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.GetFileAttributes("Sub\\Inner", error) & 0x3F, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Win32FileSystemTest, SearchDeliversEveryEntryWithItsSizeAttributesAndTime) {
  // The third field of SYSTEMTIME is the day of the week, so this reads as Saturday, 3 February
  // 2001, 04:05:07. The odd second is deliberate: packed in steps of two it comes back as 6.
  t_.Stamp("File.TXT", SYSTEMTIME{2001, 2, 6, 3, 4, 5, 7, 0});
  const Listing all = List(fs_, t_.Path("*.*"));
  ASSERT_EQ(all.error, 0u);
  // This is the map's byte order: capitals come before small letters, which puts "noext" after
  // "Sub".
  EXPECT_EQ(all.Names(), (std::vector<std::string>{".", "..", "File.TXT", "Hidden.dat",
                                                   "ReadOnly.dat", "Sub", "noext"}));
  const FindData& file = all.entries.at("File.TXT");
  EXPECT_EQ(file.Size, 1234u);
  EXPECT_EQ(file.Attributes & 0x3F, FILE_ATTRIBUTE_ARCHIVE);
  // Local time; the layout holds seconds in steps of two.
  EXPECT_EQ(file.Time, PackDosTime({2001, 2, 3, 4, 5, 6}));
  EXPECT_EQ(all.entries.at("Sub").Attributes & 0x3F, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(all.entries.at("Hidden.dat").Attributes & FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN);
  // "*" is the same as "*.*".
  EXPECT_EQ(List(fs_, t_.Path("*")).Names(), all.Names());
}

TEST_F(Win32FileSystemTest, SizesBeyondFourGigabytesKeepTheirHighPart) {
  // 5 GiB and 7 bytes, which is 1 in the high half of the size and 1 GiB + 7 in the low half. A
  // backend that dropped the high half would report 1073741831.
  const std::uint64_t big = (std::uint64_t{5} << 30) + 7;
  t_.File("big.bin", big);
  const Listing l = List(fs_, t_.Path("big.bin"));
  ASSERT_EQ(l.error, 0u);
  EXPECT_EQ(l.entries.at("big.bin").Size, big);
}

TEST_F(Win32FileSystemTest, PatternsMatchIgnoringCaseAndNamesComeAsStored) {
  EXPECT_EQ(List(fs_, t_.Path("*.txt")).Names(), std::vector<std::string>{"File.TXT"});
  EXPECT_EQ(List(fs_, t_.Path("FILE.*")).Names(), std::vector<std::string>{"File.TXT"});
  // Relative patterns go from the current folder.
  ASSERT_EQ(fs_.SetCurrentDirectory(t_.Root()), 0u);
  EXPECT_EQ(List(fs_, "Sub\\*").Names(), (std::vector<std::string>{".", "..", "Inner"}));
}

// A folder that exists but holds no match and a folder that is missing give different codes, and
// callers can tell them apart. An empty pattern counts as a missing path.
TEST_F(Win32FileSystemTest, FailedSearchesGiveTheSystemsCode) {
  struct Case {
    std::string pattern;
    std::uint32_t error;
  };
  const Case cases[] = {
      {t_.Path("*.zzz"), ERROR_FILE_NOT_FOUND},
      {t_.Path("nope\\*.*"), ERROR_PATH_NOT_FOUND},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    FindData data;
    std::uint32_t error = 0;
    EXPECT_EQ(fs_.FindFirstFile(c.pattern, data, error), nullptr) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
}

TEST_F(Win32FileSystemTest, AFinishedSearchStaysFinished) {
  FindData data;
  std::uint32_t error = 0;
  const auto search = fs_.FindFirstFile(t_.Path("noext"), data, error);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.Name, "noext");
  // Asked twice, because a search that has ended must keep giving the same answer and not start
  // over or change its code.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(search->Next(data, error));
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  }
}

TEST_F(Win32FileSystemTest, EverySearchIsClosedWhenItGoes) {
  DWORD before = 0;
  if (!::GetProcessHandleCount(::GetCurrentProcess(), &before)) GTEST_SKIP() << "no handle count";
  {
    // Holding all twenty searches keeps their handles open together. Leaving the block destroys
    // them, and the handle count must then be back where it began.
    std::vector<std::unique_ptr<FindSearch>> open;
    FindData data;
    std::uint32_t error = 0;
    for (int i = 0; i < 20; ++i) open.push_back(fs_.FindFirstFile(t_.Path("*"), data, error));
    DWORD during = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &during);
    // If twenty open searches don't move the count, an equal count afterwards would prove nothing.
    if (during == before) GTEST_SKIP() << "the handle count does not follow searches";
  }
  DWORD after = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &after);
  EXPECT_EQ(after, before);
}

TEST_F(Win32FileSystemTest, CurrentFolderIsReadBackInItsNormalForm) {
  struct Case {
    std::string set;
    std::string reads;
  };
  // The rows build on each other and must stay in this order: ".." starts from the Sub\Inner that
  // the second row set, "Inner" from the Sub that ".." reached, and "C:" from the root chosen just
  // before it.
  const Case cases[] = {
      {t_.Path("Sub\\"), t_.Path("Sub")},                          // trailing "\" dropped
      {t_.Path("Sub\\..\\Sub\\.\\Inner"), t_.Path("Sub\\Inner")},  // steps resolved
      {"..", t_.Path("Sub")},                                      // relative
      {"Inner", t_.Path("Sub\\Inner")},
      {t_.Root(), t_.Root()},
      {"C:\\", "C:\\"},  // a root keeps its "\"
      {"C:", "C:\\"},    // already on C: it stays
  };
  ASSERT_EQ(fs_.SetCurrentDirectory(t_.Root()), 0u);
  for (const Case& c : cases) {
    EXPECT_EQ(fs_.SetCurrentDirectory(c.set), 0u) << c.set;
    EXPECT_EQ(fs_.GetCurrentDirectory(), c.reads) << c.set;
  }
}

TEST_F(Win32FileSystemTest, AFailedChangeGivesTheSystemsCodeAndStaysPut) {
  struct Case {
    std::string set;
    std::uint32_t error;
  };
  const Case cases[] = {
      {t_.Path("nope"), ERROR_FILE_NOT_FOUND},
      {t_.Path("nope\\x"), ERROR_PATH_NOT_FOUND},
      {t_.Path("File.TXT"), ERROR_DIRECTORY},
      {"", ERROR_INVALID_NAME},
      {t_.Path("S?b"), ERROR_INVALID_NAME},
      {t_.Path(std::string(300, 'a')), ERROR_FILENAME_EXCED_RANGE},
  };
  // Starts in a folder that none of the rows name, so that any row which moved the current folder
  // would be noticed.
  ASSERT_EQ(fs_.SetCurrentDirectory(t_.Path("Sub")), 0u);
  for (const Case& c : cases) {
    EXPECT_EQ(fs_.SetCurrentDirectory(c.set), c.error) << c.set;
    EXPECT_EQ(fs_.GetCurrentDirectory(), t_.Path("Sub")) << c.set;
  }
}

TEST(Win32Drives, TheSystemDriveIsAFixedDriveAndAMissingLetterHasNoRoot) {
  Win32FileSystem fs;
  const std::uint32_t mask = fs.GetLogicalDrives();
  // Bit 0 stands for A, so C is bit 2, the value 4.
  EXPECT_NE(mask & (1u << ('C' - 'A')), 0u);
  EXPECT_EQ(fs.GetDriveType("C:\\"), DRIVE_FIXED);
  // Looks for the first letter whose bit is clear and checks that one only. With all 26 letters
  // taken there is nothing to check.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (mask & (1u << (letter - 'A'))) continue;
    EXPECT_EQ(fs.GetDriveType(std::string{letter, ':', '\\'}), DRIVE_NO_ROOT_DIR) << letter;
    break;
  }
}

}  // namespace
}  // namespace dv

namespace dv {
namespace {

// Calls into the system that hang on a dead share (any path naming DEAD)
// until the test lets them go.
class StuckShareTest : public testing::Test {
 protected:
  StuckShareTest() {
    t_.Dir("DEAD");
    t_.File("DEAD\\inside.txt");
    t_.File("live.txt", 3);
    // Short, so that each query that hangs costs its test only a fifth of a second.
    fs_.SetTimeLimit(std::chrono::milliseconds(200));
    start_dir = fs_.GetCurrentDirectory();
  }
  // Setting the event frees every stuck call at once. They still use the event and the counter on
  // their way out, so the destructor waits up to five seconds for the count to reach 0 before it
  // closes the handle.
  ~StuckShareTest() override {
    ::SetEvent(release);
    // The calls let go return before their state goes.
    for (int i = 0; i < 500 && inside > 0; ++i) ::Sleep(10);
    ::CloseHandle(release);
  }
  static bool Dead(const char* path) { return std::string(path).find("DEAD") != std::string::npos; }
  void Hang() {
    // The count is atomic because stuck calls run on threads of their own while the test reads it.
    ++inside;
    ::WaitForSingleObject(release, INFINITE);
    --inside;
  }
  // Replaces the search and the attribute query with versions that hang on a dead path first and
  // then make the real call. Other paths go straight through.
  Win32FileCalls StuckCalls() {
    Win32FileCalls calls;
    calls.find_first = [this](const char* pattern, WIN32_FIND_DATAA* found) {
      if (Dead(pattern)) Hang();
      return ::FindFirstFileA(pattern, found);
    };
    calls.get_attributes = [this](const char* path) {
      if (Dead(path)) Hang();
      return ::GetFileAttributesA(path);
    };
    return calls;
  }
  // The call's error, and that it came back well within a few seconds.
  template <class F>
  std::uint32_t GivesUp(F call) {
    const auto asked = std::chrono::steady_clock::now();
    const std::uint32_t error = call();
    // Far above the 200 ms limit, so a slow machine passes while a call that really hangs does
    // not.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    return error;
  }

  TempFolder t_;
  // Manual reset and not signalled at first: a single SetEvent lets all waiting calls go, and
  // later ones pass without stopping.
  HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> inside{0};
  // Declared after the event and the counter, so both exist before the replaced calls can run.
  Win32FileSystem fs_{StuckCalls()};
  std::string start_dir;
};

TEST_F(StuckShareTest, AQueryWithoutAnAnswerGivesUpWithTheTimeout) {
  FindData data;
  EXPECT_EQ(GivesUp([&] {
              std::uint32_t error = 0;
              EXPECT_EQ(fs_.FindFirstFile(t_.Path("DEAD\\*.*"), data, error), nullptr);
              return error;
            }),
            ERROR_SEM_TIMEOUT);
  EXPECT_EQ(GivesUp([&] {
              std::uint32_t error = 0;
              EXPECT_EQ(fs_.GetFileAttributes(t_.Path("DEAD"), error), INVALID_FILE_ATTRIBUTES);
              return error;
            }),
            ERROR_SEM_TIMEOUT);
  // Changing folder is covered too, though only searches and attribute queries hang here: it must
  // make one of those first, which is why three calls are stuck below.
  EXPECT_EQ(GivesUp([&] { return fs_.SetCurrentDirectory(t_.Path("DEAD")); }), ERROR_SEM_TIMEOUT);
  EXPECT_EQ(fs_.GetCurrentDirectory(), start_dir);
  EXPECT_EQ(inside, 3);  // each stuck call left on its own thread

  // The rest of the volume answers as ever meanwhile.
  EXPECT_EQ(List(fs_, t_.Path("*.txt")).Names(), std::vector<std::string>{"live.txt"});
  EXPECT_EQ(fs_.SetCurrentDirectory(t_.Path("")), ERROR_SUCCESS);
  // The system keeps a process's current folder in use, so the test steps out of the temporary
  // folder before that is removed.
  fs_.SetCurrentDirectory(start_dir);
}

TEST_F(StuckShareTest, APersonsStopEndsTheWaitInLongWork) {
  // Long enough that the wait cannot run out by itself, so the code below must come from the stop
  // and not from the time limit.
  fs_.SetTimeLimit(std::chrono::seconds(60));
  const BusyScope busy;
  RequestStop();
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.GetFileAttributes(t_.Path("DEAD"), error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_OPERATION_ABORTED);
}

}  // namespace
}  // namespace dv
