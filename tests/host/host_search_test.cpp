// Searching real folders: what each entry carries, which entries come, the
// errors, letter case, long paths and the closing of searches.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/host/HostFileSystem.h"
#include "platform/system/DosTime.h"
#include "platform/system/FileSystem.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::OpenDescriptors;
using test::TempTree;

// Checks searches, attribute queries, path mapping and drives of the host file system against real
// files. The fixture gives each test a fresh temporary tree and file system object, and builds
// Windows paths into that tree. Most listings go through one helper that runs a search to its end
// and hands back the entries in the order delivered, which tests compare as they come, sorted, or
// by name. Several tests change state of the whole process, such as the time zone or the current
// folder.
struct Listing {
  // Zero after a search that ran to its end, otherwise the error with which it failed to start.
  std::uint32_t error = 0;
  std::vector<FindData> entries;
  // A name delivered twice takes one place in the map, so the size of the map counts distinct
  // names.
  std::map<std::string, FindData> ByName() const {
    std::map<std::string, FindData> m;
    for (const auto& e : entries) m[e.Name] = e;
    return m;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const auto& e : entries) n.push_back(e.Name);
    return n;
  }
};

// FindFirstFile has already put the first entry into d, so the loop stores before it asks for the
// next one. A null search means nothing was delivered, and l.error then holds the reason.
Listing List(FileSystem& fs, const std::string& pattern) {
  Listing l;
  FindData d;
  auto search = fs.FindFirstFile(pattern, d, l.error);
  if (!search) return l;
  do l.entries.push_back(d);
  while (search->Next(d, l.error));
  // This has to be EXPECT, because ASSERT returns without a value and does not compile in a
  // function that returns one. The normal end of a search also arrives as an error code, which is
  // then set to 0 so that callers can tell success from failure.
  EXPECT_EQ(l.error, ERROR_NO_MORE_FILES);
  l.error = 0;
  return l;
}

class HostSearchTest : public testing::Test {
 protected:
  // The folder in the platform's form, with a component joined when given.
  std::string Win(const std::string& rel = {}) const {
    // A rel of several components must bring its own backslashes, as in Win("sub\\*"). Without rel
    // the result is the folder itself, with no backslash added.
    const std::string root = fs_.ToWindowsPath(tree_.Root());
    return rel.empty() ? root : root + "\\" + rel;
  }

  // Members are destroyed in reverse order, so the tree outlives the file system object that works
  // on it.
  TempTree tree_;
  HostFileSystem fs_;
};

TEST_F(HostSearchTest, DeliversWhatTheHostKnowsOfEachEntry) {
  tree_.File("plain.txt", "hello");
  tree_.File(".hidden", "h");
  tree_.File("readonly.txt", "r", 0444);
  tree_.Dir("folder");
  tree_.Link("folder", "to-folder");
  tree_.Link("nowhere", "dangling");
  tree_.File("old.txt");
  tree_.Stamp("old.txt", 86400);  // 1970-01-02
  // Linux allows a backslash in a name, but in a Windows path it would split the name in two, so
  // the search leaves this entry out.
  tree_.File("back\\slash");
  ASSERT_EQ(mkfifo(tree_.Path("pipe").c_str(), 0644), 0);
  {
    const int fd = open(tree_.Path("sparse").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data. The size is 3 * 2^30 = 3221225472 bytes,
    // more than a signed 32-bit number holds, and the shift is done in off_t because in int it
    // would overflow.
    ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
    close(fd);
  }
  tree_.File("stamped.txt");
  tree_.Stamp("stamped.txt", 1688205600);

  const Listing l = List(fs_, Win("*.*"));
  ASSERT_EQ(l.error, 0u);
  auto m = l.ByName();
  // Ten entries made above and the two dot entries. The count must come before the look-ups by
  // name, since operator[] adds an empty entry for a name that is missing.
  EXPECT_EQ(m.size(), 12u);  // everything but the name with "\"
  EXPECT_EQ(m.count("back\\slash"), 0u);

  EXPECT_EQ(m["plain.txt"].Attributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(m["plain.txt"].Size, 5u);
  EXPECT_EQ(m[".hidden"].Attributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(m["readonly.txt"].Attributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(m["folder"].Attributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(m["folder"].Size, 0u);
  // Links are followed, so this one shows the kind of its target. The dangling link has no target
  // to ask and is delivered as an ordinary file.
  EXPECT_EQ(m["to-folder"].Attributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(m["dangling"].Attributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(m["pipe"].Attributes, FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(m["sparse"].Size, std::uint64_t{3} << 30);
  // DOS times begin in 1980, so a file from 1970 gets the earliest time the format can hold.
  EXPECT_EQ(m["old.txt"].Time, PackDosTimeRaw(1980, 1, 1, 0, 0, 0));
  const std::time_t t = 1688205600;
  std::tm tm{};
  // Entry times are local, so the expected value is worked out in the zone of the machine. tm_year
  // counts from 1900 and tm_mon from 0, hence the two additions.
  localtime_r(&t, &tm);
  EXPECT_EQ(m["stamped.txt"].Time, PackDosTimeRaw(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                                  tm.tm_hour, tm.tm_min, tm.tm_sec));
  // "." and ".." lead, as folders that are not hidden.
  ASSERT_GE(l.entries.size(), 2u);
  EXPECT_EQ(l.entries[0].Name, ".");
  EXPECT_EQ(l.entries[1].Name, "..");
  EXPECT_EQ(l.entries[0].Attributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(l.entries[1].Attributes, FILE_ATTRIBUTE_DIRECTORY);
}

// A search for names and kinds gives the same entries in the same order with
// the same bits, read-only aside; Size and Time it may leave out.
TEST_F(HostSearchTest, KindSearchesDifferOnlyInReadOnlySizeAndTime) {
  tree_.File("plain.txt", "hello");
  tree_.File(".hidden", "h");
  tree_.File("readonly.txt", "r", 0444);
  tree_.Dir("folder");
  // With a read-only folder beside the read-only file, the masked bit is tested on both kinds.
  tree_.Dir("rofolder", 0555);
  tree_.Dir(".config");
  tree_.Link("folder", "to-folder");
  tree_.Link("plain.txt", "to-file");
  tree_.Link("nowhere", "dangling");
  // A link to itself never resolves, which is another way to fail than a missing target. Both
  // kinds of search must still deliver it.
  tree_.Link("loop", "loop");
  ASSERT_EQ(mkfifo(tree_.Path("pipe").c_str(), 0644), 0);
  tree_.File("back\\slash");

  const Listing full = List(fs_, Win("*"));
  Listing kinds;
  {
    FindData d;
    // The loop of List is written out here because List calls FindFirstFile.
    auto search = fs_.FindFirstFileKinds(Win("*"), d, kinds.error);
    ASSERT_NE(search, nullptr);
    do kinds.entries.push_back(d);
    while (search->Next(d, kinds.error));
    EXPECT_EQ(kinds.error, ERROR_NO_MORE_FILES);
  }
  // The names are compared unsorted, so the order must agree too. The loop below relies on that
  // when it pairs entries by index.
  ASSERT_EQ(kinds.Names(), full.Names());
  // Eleven of the twelve entries made above, without the one whose name holds a backslash, and the
  // two dot entries.
  ASSERT_EQ(full.entries.size(), 13u);
  for (std::size_t i = 0; i < full.entries.size(); ++i)
    EXPECT_EQ(kinds.entries[i].Attributes, full.entries[i].Attributes & ~FILE_ATTRIBUTE_READONLY)
        << full.entries[i].Name;
  // Patterns and exact names as usual.
  FindData d;
  std::uint32_t error = 0;
  ASSERT_NE(fs_.FindFirstFileKinds(Win("PLAIN.TXT"), d, error), nullptr);
  EXPECT_EQ(d.Name, "plain.txt");
  // An existing folder without a match gives "file not found", a missing folder "path not found",
  // the same split as in a full search.
  EXPECT_EQ(fs_.FindFirstFileKinds(Win("*.none"), d, error), nullptr);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(fs_.FindFirstFileKinds(Win("missing\\*"), d, error), nullptr);
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(HostSearchTest, DriveRootHasNoDotEntries) {
  // C: stands for the root of the host, so this lists "/" itself, and the last check counts on a
  // /tmp there.
  const Listing l = List(fs_, "C:\\*");
  ASSERT_EQ(l.error, 0u);
  for (const auto& name : l.Names()) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
  EXPECT_EQ(l.ByName().count("tmp"), 1u);
}

TEST_F(HostSearchTest, MatchesPatternsIgnoringCaseAndGivesNamesAsStored) {
  tree_.File("a.txt");
  tree_.File("B.TXT");
  tree_.File("c.text");
  tree_.File("README");
  // The host gives entries in no fixed order. Sorting goes by bytes, so capitals come first and
  // "B.TXT" stands before "a.txt" in the expected lists.
  const auto names = [](const Listing& l) {
    auto n = l.Names();
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(List(fs_, Win("*.TXT"))), (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_EQ(names(List(fs_, Win("readme"))), (std::vector<std::string>{"README"}));
  // The "?" takes exactly one character before the dot and "t*" any extension that begins with t,
  // so c.text matches here though "*.TXT" passed it over.
  EXPECT_EQ(names(List(fs_, Win("?.t*"))), (std::vector<std::string>{"B.TXT", "a.txt", "c.text"}));
  // "*" takes names without a dot too, and the dot entries.
  EXPECT_EQ(List(fs_, Win("*")).entries.size(), 6u);
}

// One row of the error table: a pattern whose search must not start, and the code it must give.
struct ErrorCase {
  const char* pattern;  // below the temporary folder; "" for an empty pattern
  std::uint32_t error;
};

// Joins the fixture's tree and helpers with the row under test.
class SearchErrorTest : public HostSearchTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(SearchErrorTest, FailsAsThePlatformDoes) {
  tree_.File("file.txt");
  tree_.Dir("empty");
  // The empty pattern has to reach the file system as it is. Win("") would turn it into the path
  // of the temporary folder, which exists.
  const std::string pattern = *GetParam().pattern == 0 ? "" : Win(GetParam().pattern);
  FindData d;
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.FindFirstFile(pattern, d, error), nullptr) << pattern;
  EXPECT_EQ(error, GetParam().error) << pattern;
}

// The code tells which part failed. If the folder before the last component is missing, or is a
// file as in "file.txt\\*", the path is not found. If the folder is there but nothing in it
// matches, the file is not found. The folder "empty" still has its dot entries, but they do not
// match "*.txt".
INSTANTIATE_TEST_SUITE_P(Patterns, SearchErrorTest,
                         testing::Values(ErrorCase{"", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"missing\\*.*", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"missing\\deeper\\*.*", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"*.doc", ERROR_FILE_NOT_FOUND},
                                         ErrorCase{"nothing", ERROR_FILE_NOT_FOUND},
                                         ErrorCase{"file.txt\\*", ERROR_PATH_NOT_FOUND},
                                         ErrorCase{"empty\\*.txt", ERROR_FILE_NOT_FOUND}));

TEST_F(HostSearchTest, RelativePatternsStartAtTheCurrentFolder) {
  tree_.Dir("sub");
  tree_.File("sub/inner.txt");
  tree_.File("top.txt");
  // Returns an error code, so 0 is success here, the reverse of the Windows function of the same
  // name.
  ASSERT_EQ(fs_.SetCurrentDirectory(Win()), 0u);
  EXPECT_EQ(List(fs_, "top.txt").Names(), (std::vector<std::string>{"top.txt"}));
  EXPECT_EQ(List(fs_, "SUB\\*.txt").Names(), (std::vector<std::string>{"inner.txt"}));
  // The ".." takes back the step into sub, so top.txt is found and inner.txt is not.
  EXPECT_EQ(List(fs_, "sub\\..\\*.txt").Names(), (std::vector<std::string>{"top.txt"}));
}

TEST_F(HostSearchTest, FindsComponentsIgnoringCaseWithTheExactNameFirst) {
  tree_.Dir("Data");
  tree_.File("Data/Readme.TXT", "12345");
  // Three files whose names differ only in case. Their sizes of 1, 2 and 3 bytes tell which one
  // was reached.
  tree_.File("Data/same", "1");
  tree_.File("Data/SAME", "22");
  tree_.File("Data/Same", "333");

  EXPECT_EQ(List(fs_, Win("DATA\\*.txt")).Names(), (std::vector<std::string>{"Readme.TXT"}));
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.GetFileAttributes(Win("data\\README.txt"), error), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(error, 0u);
  // Each exact name finds its own file, not one that differs only in case.
  for (const char* name : {"same", "SAME", "Same"}) {
    const Listing l = List(fs_, Win(std::string("Data\\") + name));
    ASSERT_EQ(l.entries.size(), 1u) << name;
    EXPECT_EQ(l.entries[0].Name, name);
  }
  struct stat st;
  std::string host;
  // Status also hands back the host path it settled on, so the choice among the three can be
  // checked directly.
  ASSERT_EQ(fs_.Status(Win("DATA\\SAME"), st, &host), 0u);
  EXPECT_EQ(host, tree_.Path("Data/SAME"));
  EXPECT_EQ(st.st_size, 2);
  // With no exact name the choice does not hang on the folder's order.
  ASSERT_EQ(fs_.Status(Win("data\\sAmE"), st, &host), 0u);
  // None of the three is spelled sAmE. The one taken, SAME, is the first of them in byte order.
  EXPECT_EQ(host, tree_.Path("Data/SAME"));
}

TEST_F(HostSearchTest, AttributesOfPathsAndTheirErrors) {
  tree_.File("f.txt");
  tree_.Dir("d");
  tree_.Link("nowhere", "dangling");
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.GetFileAttributes(Win("d"), error), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(fs_.GetFileAttributes(Win("dangling"), error), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(fs_.GetFileAttributes("C:\\", error), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(fs_.GetFileAttributes(Win("missing"), error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  // A missing folder and a file used as a folder give the same code when they stand before the
  // last component.
  EXPECT_EQ(fs_.GetFileAttributes(Win("missing\\x"), error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(fs_.GetFileAttributes(Win("f.txt\\x"), error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
  // A final backslash asks for a folder. On a file that is an invalid name, while the folder d is
  // accepted with it.
  EXPECT_EQ(fs_.GetFileAttributes(Win("f.txt\\"), error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_INVALID_NAME);
  EXPECT_EQ(fs_.GetFileAttributes(Win("d\\"), error), FILE_ATTRIBUTE_DIRECTORY);
  // Counts on the host having no drive Q.
  EXPECT_EQ(fs_.GetFileAttributes("Q:\\", error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

// A plain name that ends in dots or blanks: the search and the attribute
// query read it alike, so what one finds the other finds too. A name that
// exists as written (Linux allows "end.") is that entry.
TEST_F(HostSearchTest, ASearchAndTheAttributeQueryReadFinalDotsAlike) {
  tree_.File("README", "12345");
  tree_.File("end.", "1");
  tree_.Dir("SUB");
  const struct Row {
    const char* name;
    std::uint32_t attributes;  // INVALID_FILE_ATTRIBUTES: neither finds it
    const char* found;         // the name the search delivers
  } rows[] = {
      {"README.", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"README..", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"README .", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"readme.", FILE_ATTRIBUTE_ARCHIVE, "README"},
      {"SUB.", FILE_ATTRIBUTE_DIRECTORY, "SUB"},
      {"end.", FILE_ATTRIBUTE_ARCHIVE, "end."},
      {"end", INVALID_FILE_ATTRIBUTES, ""},
      {"nope.", INVALID_FILE_ATTRIBUTES, ""},
  };
  // It is the asked name that loses its final dots and blanks: "README.." and "README ." both come
  // down to README. Nothing is added to it, so "end" does not find the stored "end.".
  for (const Row& row : rows) {
    std::uint32_t error = 0;
    EXPECT_EQ(fs_.GetFileAttributes(Win(row.name), error), row.attributes) << row.name;
    const Listing l = List(fs_, Win(row.name));
    if (row.attributes == INVALID_FILE_ATTRIBUTES) {
      EXPECT_TRUE(l.entries.empty()) << row.name;
    } else {
      ASSERT_EQ(l.entries.size(), 1u) << row.name;
      EXPECT_EQ(l.entries[0].Name, row.found) << row.name;
      EXPECT_EQ(l.entries[0].Attributes, row.attributes) << row.name;
    }
  }
}

TEST_F(HostSearchTest, TimesFollowTheTimeZoneOfEachSearch) {
  tree_.Dir("sub");
  tree_.File("sub/a.txt");
  tree_.Stamp("sub/a.txt", 1688205600);  // 2023-07-01 10:00:00 UTC
  tree_.Stamp("sub", 1688205600);
  const char* old = std::getenv("TZ");
  // The text is copied before the first setenv, which may make the pointer from getenv invalid.
  // After that the pointer serves only to tell whether TZ was set at all.
  const std::string saved = old != nullptr ? old : "";
  // Lists the pattern under the given zone and returns the time of a.txt. The zone stays set
  // afterwards, so the test puts the old one back at its end.
  const auto time_of = [&](const char* zone, const std::string& pattern) {
    setenv("TZ", zone, 1);
    tzset();
    const Listing l = List(fs_, pattern);
    for (const FindData& d : l.entries)
      if (d.Name == "a.txt") return d.Time;
    ADD_FAILURE() << "a.txt not found in " << pattern;
    return std::uint32_t{0};
  };
  EXPECT_EQ(time_of("UTC0", Win("sub\\*")), PackDosTimeRaw(2023, 7, 1, 10, 0, 0));
  // In a POSIX zone text the sign is reversed: "XST-3" lies three hours east of UTC, so 10:00
  // becomes 13:00, and "YST+2" two hours west, which gives 8:00.
  EXPECT_EQ(time_of("XST-3", Win("sub\\*")), PackDosTimeRaw(2023, 7, 1, 13, 0, 0));
  // Also when the folder comes from a search of its parent.
  FindData d;
  std::uint32_t error = 0;
  // This search delivers "sub" and stays open while the folder is listed in another zone, so a
  // time carried over from the parent's search would show the wrong hour.
  auto parent = fs_.FindFirstFile(Win("s*"), d, error);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(time_of("YST+2", Win("sub\\*")), PackDosTimeRaw(2023, 7, 1, 8, 0, 0));
  parent.reset();
  // An empty TZ is not the same as none, so a variable that was not set is removed and not set to
  // "".
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(HostSearchTest, SearchesHoldTheFolderOpenOnlyWhileTheyLast) {
  for (int i = 0; i < 5; ++i) tree_.File("f" + std::to_string(i));
  const int before = OpenDescriptors();
  {
    FindData d;
    std::uint32_t error = 0;
    auto search = fs_.FindFirstFile(Win("*"), d, error);
    ASSERT_NE(search, nullptr);
    // The first entry has been delivered, and the running search holds one descriptor.
    EXPECT_EQ(OpenDescriptors(), before + 1);
    // Five files and two dot entries are there, so the search is dropped well before its end and
    // its destructor has to close the folder.
    ASSERT_TRUE(search->Next(d, error));  // stopped early
  }
  EXPECT_EQ(OpenDescriptors(), before);
  // A search that finds nothing leaves nothing open either.
  FindData d;
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.FindFirstFile(Win("*.none"), d, error), nullptr);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(HostSearchTest, EntriesRemovedWhileTheFolderIsReadComeWholeOrNotAtAll) {
  for (int i = 0; i < 300; ++i) tree_.File("f" + std::to_string(i), std::string(7, 'x'));
  FindData d;
  std::uint32_t error = 0;
  auto search = fs_.FindFirstFile(Win("*"), d, error);
  ASSERT_NE(search, nullptr);
  // Every second file, f0 to f298, goes after the search has begun.
  for (int i = 0; i < 300; i += 2)
    ASSERT_EQ(unlink(tree_.Path("f" + std::to_string(i)).c_str()), 0);
  std::vector<std::string> names{d.Name};
  while (search->Next(d, error)) {
    names.push_back(d.Name);
    // A removed file may still come if its name was read earlier. It must then carry its real size
    // of 7 bytes, not an entry left half filled by a failed look-up. The dot entries are passed
    // over, as their size says nothing here.
    if (d.Name[0] == 'f') {
      EXPECT_EQ(d.Size, 7u) << d.Name;
    }
  }
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  EXPECT_EQ(names[0], ".");
  EXPECT_EQ(names[1], "..");
  // Those still there all come.
  for (int i = 1; i < 300; i += 2)
    EXPECT_NE(std::find(names.begin(), names.end(), "f" + std::to_string(i)), names.end()) << i;
}

// Nested folders of 60-character names to reach a total length.
std::string MakeDeep(const TempTree& tree, std::size_t length, std::string& host) {
  // Each round adds 61 characters, a slash and the name, and the loop ends once host has at least
  // the asked length. For 2000 the result is thus 2000 to 2060 long. rel is the same path seen
  // from the root of the tree; it stays empty if the root is already long enough.
  const std::string name(60, 'n');
  host = tree.Root();
  std::string rel;
  while (host.size() < length) {
    rel += (rel.empty() ? "" : "/") + name;
    host += "/" + name;
    tree.Dir(rel);
  }
  return rel;
}

TEST_F(HostSearchTest, PathsBeyondTheOldLimitsWork) {
  std::string host;
  const std::string rel = MakeDeep(tree_, 2000, host);
  tree_.File(rel + "/deep.txt", "deep");
  const std::string win = fs_.ToWindowsPath(host);
  // Far beyond the 260 characters of the Windows MAX_PATH, yet within the 4096 bytes that Linux
  // takes.
  ASSERT_GT(win.size(), 1900u);
  const Listing l = List(fs_, win + "\\*.txt");
  ASSERT_EQ(l.error, 0u);
  ASSERT_EQ(l.Names(), (std::vector<std::string>{"deep.txt"}));
  EXPECT_EQ(l.entries[0].Size, 4u);
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.GetFileAttributes(win + "\\deep.txt", error), FILE_ATTRIBUTE_ARCHIVE);
  // There is no folder "sub" here. The pair "sub\\.." has to be removed from the text of the path,
  // because Linux would look for sub and fail.
  EXPECT_EQ(fs_.GetFileAttributes(win + "\\sub\\..\\deep.txt", error), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(fs_.ToHostPath(win + "\\deep.txt"), host + "/deep.txt");
}

TEST_F(HostSearchTest, PathsBeyondTheHostLimitFailCleanly) {
  // One name of 5000 characters breaks both Linux limits, 255 bytes for a name and 4096 for a
  // path.
  const std::string win = Win(std::string(5000, 'x'));
  FindData d;
  std::uint32_t error = 0;
  EXPECT_EQ(fs_.FindFirstFile(win + "\\*", d, error), nullptr);
  EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(fs_.GetFileAttributes(win, error), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
  // ToHostPath has no error to return, so an empty string stands for failure.
  EXPECT_EQ(fs_.ToHostPath(win), "");
}

TEST_F(HostSearchTest, FoldersBelowTheHostLimitListTheirDeeperChildren) {
  // Made by relative steps, since the deepest path is beyond what the host
  // calls take whole.
  const std::string name(200, 'y');
  std::string host = tree_.Root();
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // PATH_MAX counts the final null, so the new path must stay below it. With a root of 20
  // characters each step adds 201: twenty steps reach 4040, and a further one would make 4241,
  // which ends the loop.
  while (host.size() + 1 + name.size() < PATH_MAX) {
    ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Closed before the check, so that a failed openat does not leave the parent folder open.
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    host += "/" + name;
  }
  ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);  // its path is too long for the host
  close(fd);

  const std::string win = fs_.ToWindowsPath(host);
  // The child's own path cannot be given to the host whole, but its parent's can, and that must be
  // enough to list it.
  const Listing l = List(fs_, win + "\\y*");
  ASSERT_EQ(l.error, 0u);
  EXPECT_EQ(l.Names(), (std::vector<std::string>{name}));
  FindData d;
  std::uint32_t error = 0;
  // Searching inside that child needs the path that is too long, so here the length is reported.
  EXPECT_EQ(fs_.FindFirstFile(win + "\\" + name + "\\*", d, error), nullptr);
  EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(HostSearchTest, MapsPathsBothWays) {
  tree_.Dir("Sub");
  EXPECT_EQ(fs_.ToWindowsPath("/"), "C:\\");
  EXPECT_EQ(fs_.ToWindowsPath(tree_.Root() + "/Sub"), Win("Sub"));
  // The folder x does not exist, so "." and ".." are resolved in the text alone. The final slash
  // is dropped too.
  EXPECT_EQ(fs_.ToWindowsPath(tree_.Root() + "/./x/../Sub/"), Win("Sub"));
  // A name with a backslash has no Windows form, and the empty string says so.
  EXPECT_EQ(fs_.ToWindowsPath("/a\\b"), "");
  EXPECT_EQ(fs_.ToHostPath(Win("Sub")), tree_.Path("Sub"));
  EXPECT_EQ(fs_.ToHostPath(Win("SUB")), tree_.Path("Sub"));
  // Components that exist take their stored spelling, so SUB becomes Sub. Those that do not exist
  // keep the spelling given, which lets a path be mapped before it is created.
  EXPECT_EQ(fs_.ToHostPath(Win("SUB\\New\\Name")), tree_.Path("Sub/New/Name"));
  EXPECT_EQ(fs_.ToHostPath("C:\\"), "/");
  EXPECT_EQ(fs_.ToHostPath("Q:\\x"), "");
  // A relative host path starts at the current folder of the process, so the real one is changed
  // here.
  ASSERT_EQ(chdir(tree_.Root().c_str()), 0);
  EXPECT_EQ(fs_.ToWindowsPath("Sub"), Win("Sub"));
}

TEST_F(HostSearchTest, DrivesOfTheHost) {
  const std::uint32_t mask = fs_.GetLogicalDrives();
  // Bit n stands for the letter 'A' + n, so C is bit 2, and the 3 in the next check covers A and
  // B.
  EXPECT_NE(mask & (1u << 2), 0u);
  EXPECT_EQ(mask & 3u, 0u);  // A and B are never given
  const unsigned type = fs_.GetDriveType("C:\\");
  EXPECT_TRUE(type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_REMOVABLE) << type;
  for (int n = 0; n < 26; ++n) {
    const std::string root = std::string(1, static_cast<char>('A' + n)) + ":\\";
    // The mask and the type query must agree on all 26 letters: a letter has a type exactly when
    // its bit is set.
    EXPECT_EQ(fs_.GetDriveType(root) != DRIVE_NO_ROOT_DIR, (mask & (1u << n)) != 0) << root;
  }
  EXPECT_EQ(fs_.GetDriveType("\\\\nobody\\nothing\\"), DRIVE_NO_ROOT_DIR);
}

}  // namespace
}  // namespace dv
