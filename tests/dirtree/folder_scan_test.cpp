/*
 * Checks how the folder tree finds its drives and sub-folders: the search attributes made from a
 * set, the roots ListDrives returns and the paths ScanSubDirs hands to a callback. Neither
 * function takes a file system as an argument, so a test puts one in place through ScopedServices
 * before it calls them. The drive tests use a small counting double as well as the memory file
 * system; the scan tests share one fixture tree. Beside the results, the tests check what was
 * asked of the file system and that no search stays open.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dirtree/Attributes.h"
#include "dirtree/DirInfo.h"
#include "dirtree/FolderScan.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/services/Services.h"

namespace dv {
namespace {

using Paths = std::vector<std::string>;

constexpr std::uint32_t kDir = FILE_ATTRIBUTE_DIRECTORY;
constexpr std::uint32_t kHidden = FILE_ATTRIBUTE_HIDDEN;
constexpr std::uint32_t kSystem = FILE_ATTRIBUTE_SYSTEM;

// The set's own bits are not the search bits. Hidden is bit 1 in the set but adds 2 to the search
// value, system is bit 2 but adds 4, and the directory value 16 is there even for an empty set:
// both together give 3 and 16 + 2 + 4 = 22.
TEST(SearchAttr, FollowsTheAttributes) {
  const struct {
    TAttributeSet Attributes;
    std::uint8_t Bits;
    std::int32_t SearchAttr;
  } cases[] = {
      {{}, 0, 16},
      {{daHidden}, 1, 18},
      {{daSystem}, 2, 20},
      {{daHidden, daSystem}, 3, 22},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Attributes.Bits(), c.Bits);
    EXPECT_EQ(TAttributeSet::FromByte(c.Bits), c.Attributes);
    EXPECT_EQ(SearchAttrFor(c.Attributes), c.SearchAttr);
  }
  // Bits without a member are dropped on the way in, so 0xFF equals the set whose byte is 3.
  EXPECT_EQ(TAttributeSet::FromByte(0xFF), (TAttributeSet{daHidden, daSystem}));
}

// A file system that only answers the drive queries, and counts them.
class DriveOnlyFileSystem final : public FileSystem {
 public:
  DriveOnlyFileSystem(std::uint32_t mask, std::vector<std::pair<char, unsigned>> types)
      : mask_(mask), types_(std::move(types)) {}
  std::uint32_t GetLogicalDrives() override {
    ++mask_calls;
    return mask_;
  }
  unsigned GetDriveType(const std::string& root) override {
    type_calls.push_back(root);
    // A letter not in the list reports no root folder, the same answer as a drive listed with that
    // type.
    for (const auto& [letter, type] : types_)
      if (root == std::string{letter, ':', '\\'}) return type;
    return DRIVE_NO_ROOT_DIR;
  }
  // Throws instead of returning an error code, which a caller could take for an ordinary failed
  // read and pass over.
  std::uint32_t GetFileAttributes(const std::string&, std::uint32_t&) override {
    throw std::logic_error("a drive's contents were read");
  }
  std::unique_ptr<FindSearch> FindFirstFile(const std::string&, FindData&,
                                            std::uint32_t&) override {
    throw std::logic_error("a drive's contents were read");
  }
  std::string GetCurrentDirectory() override { return "C:\\"; }
  std::uint32_t SetCurrentDirectory(const std::string&) override {
    throw std::logic_error("the current folder was changed");
  }

  int mask_calls = 0;
  Paths type_calls;

 private:
  std::uint32_t mask_;
  std::vector<std::pair<char, unsigned>> types_;
};

// A is bit 0, so C gives 1 << 2 = 4 and Z gives 1 << 25. The six bits of 0xFC000000 lie above
// that, at 26 to 31.
constexpr std::uint32_t Bit(char letter) { return std::uint32_t{1} << (letter - 'A'); }

TEST(ListDrives, OffersPresentDrivesOfTheFiveTypes) {
  const struct {
    const char* Why;
    std::uint32_t Mask;
    std::vector<std::pair<char, unsigned>> Types;
    Paths Roots;
  } cases[] = {
      {"only C", Bit('C'), {{'C', DRIVE_FIXED}}, {"C:\\"}},
      {"every offered type, Q to Z too",
       Bit('A') | Bit('C') | Bit('Q') | Bit('R') | Bit('Z'),
       {{'A', DRIVE_REMOVABLE},
        {'C', DRIVE_FIXED},
        {'Q', DRIVE_REMOTE},
        {'R', DRIVE_CDROM},
        {'Z', DRIVE_RAMDISK}},
       {"A:\\", "C:\\", "Q:\\", "R:\\", "Z:\\"}},
      {"no root, unknown and other types left out",
       Bit('C') | Bit('D') | Bit('E') | Bit('F'),
       {{'C', DRIVE_FIXED}, {'D', DRIVE_NO_ROOT_DIR}, {'E', DRIVE_UNKNOWN}, {'F', 7}},
       {"C:\\"}},
      {"a type without a present letter is not asked",
       Bit('D'),
       {{'C', DRIVE_FIXED}, {'D', DRIVE_CDROM}},
       {"D:\\"}},
      {"bits above Z name no drive", 0xFC000000u | Bit('C'), {{'C', DRIVE_FIXED}}, {"C:\\"}},
      {"no drives", 0, {}, {}},
  };
  // Each case gets a new file system, so both counters start from zero.
  for (const auto& c : cases) {
    DriveOnlyFileSystem fs(c.Mask, c.Types);
    ScopedServices services(&fs, nullptr);
    EXPECT_EQ(ListDrives(), c.Roots) << c.Why;
    EXPECT_EQ(fs.mask_calls, 1) << c.Why;
    // One type query per present letter A..Z, in letter order.
    Paths asked;
    // The expected queries come from the mask and not from the type list: with only D present, C
    // is not asked although it has a type.
    for (char l = 'A'; l <= 'Z'; ++l)
      if ((c.Mask & Bit(l)) != 0) asked.push_back(std::string{l, ':', '\\'});
    EXPECT_EQ(fs.type_calls, asked) << c.Why;
  }
}

TEST(ListDrives, NeverReadsADriveWithoutMedium) {
  MemoryFileSystem fs;
  fs.AddDrive('A', DRIVE_REMOVABLE, /*medium*/ false);
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddDrive('E', DRIVE_CDROM, /*medium*/ false);
  ScopedServices services(&fs, nullptr);
  EXPECT_EQ(ListDrives(), (Paths{"A:\\", "C:\\", "E:\\"}));
  // The roots alone would not show a wasted read, as drives A and E are listed either way; the
  // search count does.
  EXPECT_EQ(fs.FindFirstCalls(), 0u);
}

// C:\ holds folders with every mix of hidden and system sub-folders.
class ScanSubDirsTest : public ::testing::Test {
 protected:
  // The order of these calls matters: the expected lists name the folders in the order they are
  // added here. Drive B is left out on purpose of the tree, as a later test needs a drive that
  // does not exist.
  ScanSubDirsTest() {
    fs_.AddDrive('A', DRIVE_REMOVABLE, /*medium*/ false);
    fs_.AddDrive('C', DRIVE_FIXED);
    fs_.AddFile("C:\\FILES\\A.TXT", 1);
    // Its attributes pass when hidden and system are both asked for, so only its being a file
    // keeps it out of the result.
    fs_.AddFile("C:\\FILES\\HIDDEN.SYS", 1, MemoryFileSystem::kDefaultTime, kHidden | kSystem);
    fs_.AddFolder("C:\\H\\HID", kDir | kHidden);
    fs_.AddFolder("C:\\S\\SYS", kDir | kSystem);
    fs_.AddFolder("C:\\HS\\BOTH", kDir | kHidden | kSystem);
    fs_.AddFolder("C:\\MIX\\Zeta");
    fs_.AddFile("C:\\MIX\\file.txt", 3);
    fs_.AddFolder("C:\\MIX\\hid", kDir | kHidden);
    fs_.AddFolder("C:\\MIX\\alpha");
    fs_.AddFolder("C:\\MIX\\.git");
    fs_.AddFolder("C:\\MIX\\...");
    // Carries the directory bit too, so a check of that bit alone would let it through.
    fs_.AddFolder("C:\\MIX\\label", kDir | FILE_ATTRIBUTE_VOLUMEID);
    fs_.AddFolder("C:\\MIX\\ro", kDir | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    fs_.AddFolder("C:\\EMPTY");
  }

  // Runs a scan to its end, since the callback answers true each time, and checks for every caller
  // that the returned count matches the deliveries and that the search was closed.
  Paths Scan(const std::string& folder, TAttributeSet attributes) {
    Paths out;
    const std::size_t n = ScanSubDirs(folder, SearchAttrFor(attributes), [&](const std::string& p) {
      out.push_back(p);
      return true;
    });
    EXPECT_EQ(n, out.size());
    EXPECT_EQ(fs_.OpenSearches(), 0u) << folder;
    return out;
  }

  MemoryFileSystem fs_;
  // Declared after fs_, so it is destroyed first and does not outlive the file system it points
  // to.
  ScopedServices services{&fs_, nullptr};
};

TEST_F(ScanSubDirsTest, DeliversTheQualifyingSubFolders) {
  const TAttributeSet none;
  const TAttributeSet hidden{daHidden};
  const TAttributeSet system{daSystem};
  const TAttributeSet both{daHidden, daSystem};
  // The set must cover all of a folder's hidden and system bits: BOTH carries the two, so asking
  // for one of them does not deliver it.
  const struct {
    const char* Folder;
    TAttributeSet Attributes;
    Paths Delivered;
  } cases[] = {
      {"C:\\FILES\\", both, {}},  // files only
      {"C:\\EMPTY\\", both, {}},  // only "." and ".."
      {"C:\\H\\", none, {}},
      {"C:\\H\\", system, {}},
      {"C:\\H\\", hidden, {"C:\\H\\HID\\"}},
      {"C:\\H\\", both, {"C:\\H\\HID\\"}},
      {"C:\\S\\", none, {}},
      {"C:\\S\\", hidden, {}},
      {"C:\\S\\", system, {"C:\\S\\SYS\\"}},
      {"C:\\HS\\", hidden, {}},
      {"C:\\HS\\", system, {}},
      {"C:\\HS\\", both, {"C:\\HS\\BOTH\\"}},
      // In the file system's order; names that only begin with dots are folders
      // like any other; a volume label never; read-only and archive bits do not count.
      {"C:\\MIX\\",
       none,
       {"C:\\MIX\\Zeta\\", "C:\\MIX\\alpha\\", "C:\\MIX\\.git\\", "C:\\MIX\\...\\",
        "C:\\MIX\\ro\\"}},
      {"C:\\MIX\\",
       hidden,
       {"C:\\MIX\\Zeta\\", "C:\\MIX\\hid\\", "C:\\MIX\\alpha\\", "C:\\MIX\\.git\\",
        "C:\\MIX\\...\\", "C:\\MIX\\ro\\"}},
      {"C:\\", none, {"C:\\FILES\\", "C:\\H\\", "C:\\S\\", "C:\\HS\\", "C:\\MIX\\", "C:\\EMPTY\\"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Scan(c.Folder, c.Attributes), c.Delivered)
        << c.Folder << " with attributes " << int{c.Attributes.Bits()};
}

TEST_F(ScanSubDirsTest, SearchesThePatternOfTheFolderOnce) {
  Paths patterns;
  // The hook records the text whatever the kind of call, so a second reported call of another kind
  // would fail the comparison too.
  fs_.SetAfterCall(
      [&](MemoryFileSystem::Call, const std::string& text) { patterns.push_back(text); });
  Scan("C:\\MIX\\", {});
  EXPECT_EQ(patterns, Paths{"C:\\MIX\\*.*"});
}

TEST_F(ScanSubDirsTest, AFolderThatCannotBeSearchedHasNoSubFolders) {
  fs_.DenySearch("C:\\MIX");
  // In turn: a folder never added, a drive without medium, a drive never added, a file used as a
  // folder, and a folder whose search is denied.
  const char* const folders[] = {"C:\\NOPE\\", "A:\\", "B:\\", "C:\\FILES\\A.TXT\\", "C:\\MIX\\"};
  for (const char* folder : folders)
    EXPECT_EQ(Scan(folder, {daHidden, daSystem}), Paths{}) << folder;
}

TEST_F(ScanSubDirsTest, AFailureDuringTheSearchKeepsWhatWasDelivered) {
  // ".", "..", "Zeta", then the search fails.
  fs_.FailSearchAfter("C:\\MIX", 3);
  EXPECT_EQ(Scan("C:\\MIX\\", {}), Paths{"C:\\MIX\\Zeta\\"});
}

// Calls ScanSubDirs directly because Scan never stops early. The delivery answered with false
// still counts, hence 1 and not 0.
TEST_F(ScanSubDirsTest, AConsumerThatStopsLeavesNoSearchOpen) {
  Paths got;
  const std::size_t n = ScanSubDirs("C:\\MIX\\", SearchAttrFor({}), [&](const std::string& p) {
    got.push_back(p);
    return false;
  });
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(got, Paths{"C:\\MIX\\Zeta\\"});
  EXPECT_EQ(fs_.OpenSearches(), 0u);
}

TEST_F(ScanSubDirsTest, AConsumerThatThrowsLeavesNoSearchOpen) {
  EXPECT_THROW(ScanSubDirs("C:\\MIX\\", SearchAttrFor({}),
                           [](const std::string&) -> bool { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_EQ(fs_.OpenSearches(), 0u);
}

// Paths are never cut at 255 characters: a cut path names another folder.
TEST_F(ScanSubDirsTest, LongPathsStayWhole) {
  const std::string parent = "C:\\" + std::string(246, 'P') + "\\";  // 250 characters
  const std::string folder = parent + "ABCDEF\\";                    // 257: its pattern is 260
  fs_.AddFolder(parent + "ABCDEF");
  // 250 characters of parent and the 5 of "ABCDE" make 255. Adding Z creates ABCDE as well, so it
  // appears as the second sub-folder of parent.
  fs_.AddFolder(parent + "ABCDE\\Z");  // the folder a pattern cut to 255 characters would name
  fs_.AddFolder(folder + "XY");
  ASSERT_EQ(folder.size() + 3, MAX_PATH);

  EXPECT_EQ(Scan(parent, {}), (Paths{folder, parent + "ABCDE\\"}));
  // The pattern just fits the limit, while the delivered path is 257 + 3 = 260 characters long.
  const Paths got = Scan(folder, {});
  ASSERT_EQ(got, Paths{folder + "XY\\"});
  const TDirInfo info(got.front());
  EXPECT_EQ(info.DirPath.size(), 260u);
  EXPECT_EQ(info.DirPath, folder + "XY\\");

  // One step further the platform refuses the pattern: no sub-folders, no error.
  EXPECT_EQ(Scan(folder + "XY\\", {}), Paths{});
  // One search for each of the three scans; the refused one, with a pattern of 260 + 3 = 263
  // characters, is counted as well.
  EXPECT_EQ(fs_.FindFirstCalls(), 3u);
}

}  // namespace
}  // namespace dv
