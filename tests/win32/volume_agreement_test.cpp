// The in-memory volumes that the component tests run on against the real API:
// one table of searches, attribute reads and changes of the current folder,
// run step by step on a temporary folder and on its copy in memory, and the
// outcomes compared. Where they part, the table of known differences says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/memory/MemoryFileSystem.h"
#include "platform/win32/Win32FileSystem.h"
#include "temp_folder.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

using test::TempFolder;

enum class Op { Search, SearchDots, Attributes, SetCurrent };

struct Step {
  Op kind;
  std::string argument;  // "<B>" stands for the temporary folder
};

std::string Expand(const std::string& text, const std::string& base) {
  std::string out = text;
  for (std::size_t at; (at = out.find("<B>")) != std::string::npos;) out.replace(at, 3, base);
  return out;
}

// What a step did, as text: the same text on both sides means agreement.
std::string Outcome(FileSystem& fs, const Step& step, const std::string& base) {
  const std::string arg = Expand(step.argument, base);
  std::uint32_t error = 0;
  switch (step.kind) {
    case Op::Search:
    case Op::SearchDots: {
      FindData data;
      const auto search = fs.FindFirstFile(arg, data, error);
      if (search == nullptr) return "error " + std::to_string(error);
      std::vector<std::string> entries;
      do {
        if (step.kind == Op::SearchDots && data.Name != "." && data.Name != "..") continue;
        std::string e = data.Name + ":" + std::to_string(data.Attributes & 0x3F);
        if ((data.Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) e += ":" + std::to_string(data.Size);
        entries.push_back(e);
      } while (search->Next(data, error));
      std::sort(entries.begin(), entries.end());  // the order is not promised
      std::string out = error == ERROR_NO_MORE_FILES ? "" : "ended " + std::to_string(error);
      for (const std::string& e : entries) out += " " + e;
      return out;
    }
    case Op::Attributes: {
      const std::uint32_t a = fs.GetFileAttributes(arg, error);
      return a == INVALID_FILE_ATTRIBUTES ? "error " + std::to_string(error)
                                          : "attributes " + std::to_string(a & 0x3F);
    }
    case Op::SetCurrent: {
      error = fs.SetCurrentDirectory(arg);
      std::string cwd = fs.GetCurrentDirectory();
      if (cwd.compare(0, base.size(), base) == 0) cwd = "<B>" + cwd.substr(base.size());
      return "error " + std::to_string(error) + ", now " + cwd;
    }
  }
  return {};
}

// The steps, in order: the current folder carries over from one to the next.
const Step kSteps[] = {
    // Searches.
    {Op::Search, "<B>\\*.*"},
    {Op::Search, "<B>\\*"},
    {Op::Search, "<B>\\*.txt"},
    {Op::Search, "<B>\\FILE.*"},
    {Op::Search, "<B>\\?ile.txt"},
    {Op::Search, "<B>\\Sub"},
    {Op::Search, "<B>\\Sub\\*.*"},
    {Op::Search, "<B>\\*.zzz"},
    {Op::Search, "<B>\\nope\\*.*"},
    {Op::Search, "<B>\\File.TXT\\*.*"},
    {Op::Search, ""},
    {Op::SearchDots, "C:\\*.*"},
    // Attributes.
    {Op::Attributes, "<B>\\Sub"},
    {Op::Attributes, "<B>\\Sub\\"},
    {Op::Attributes, "<B>\\file.txt"},
    {Op::Attributes, "<B>\\Hidden.dat"},
    {Op::Attributes, "<B>\\ReadOnly.dat"},
    {Op::Attributes, "<B>\\.hidden"},
    {Op::Attributes, "<B>\\nope"},
    {Op::Attributes, "<B>\\nope\\x"},
    {Op::Attributes, "<B>\\File.TXT\\"},
    {Op::Attributes, ""},
    {Op::Attributes, "C:\\"},
    // The current folder and the forms it is set from.
    {Op::SetCurrent, "<B>"},
    {Op::Search, "Sub\\*"},
    {Op::Search, "*.TXT"},
    {Op::Attributes, "Sub\\Inner"},
    {Op::SetCurrent, "<B>\\Sub\\"},
    {Op::SetCurrent, ".."},
    {Op::SetCurrent, "Sub\\Inner"},
    {Op::SetCurrent, "."},
    {Op::SetCurrent, "..\\..\\Sub\\.\\Inner\\.."},
    {Op::SetCurrent, "<B>\\SUB"},
    {Op::SetCurrent, "C:"},
    {Op::SetCurrent, "<B>\\nope"},
    {Op::SetCurrent, "<B>\\nope\\x"},
    {Op::SetCurrent, "<B>\\File.TXT"},
    {Op::SetCurrent, ""},
    {Op::SetCurrent, "<B>\\S?b"},
    {Op::SetCurrent, "<B>\\*"},
    {Op::SetCurrent, std::string("<B>\\") + std::string(300, 'a')},
    {Op::SetCurrent, "C:\\"},
    {Op::SetCurrent, "C:\\..\\.."},
    {Op::SetCurrent, "c:\\"},
    {Op::SetCurrent, "<B>\\Sub"},
    {Op::SetCurrent, "Z:\\"},
    {Op::SetCurrent, "Z:"},
    {Op::SetCurrent, "C:"},
    // Names that end in dots or blanks, read the same way by each service.
    {Op::Attributes, "<B>\\File.TXT."},
    {Op::Search, "<B>\\File.TXT."},
    {Op::Search, "<B>\\File.TXT.."},
    {Op::Attributes, "<B>\\File.TXT .."},
    {Op::Search, "<B>\\noext ."},
    {Op::Attributes, "<B>\\Sub."},
    {Op::Search, "<B>\\Sub.\\*"},
    {Op::Attributes, "<B>\\nope."},
    {Op::SetCurrent, "<B>\\Sub."},
    {Op::SetCurrent, "C:\\"},
};

// Where the two are known to part, with the outcome on each side.
struct Known {
  std::size_t step;
  std::string memory;
  std::string system;
};

class VolumeAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.Dir("Sub");
    t_.Dir("Sub\\Inner");
    t_.File("File.TXT", 1234);
    t_.File("noext", 5);
    t_.File(".hidden", 1);
    t_.File("Hidden.dat", 1);
    t_.Attributes("Hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    t_.File("ReadOnly.dat", 1);
    t_.Attributes("ReadOnly.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

    memory_.AddDrive('C', DRIVE_FIXED);
    memory_.AddDrive('Z', DRIVE_FIXED);
    memory_.AddFolder(t_.Path("Sub\\Inner"));
    memory_.AddFile(t_.Path("File.TXT"), 1234);
    memory_.AddFile(t_.Path("noext"), 5);
    memory_.AddFile(t_.Path(".hidden"), 1);
    memory_.AddFile(t_.Path("Hidden.dat"), 1, MemoryFileSystem::kDefaultTime,
                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    memory_.AddFile(t_.Path("ReadOnly.dat"), 1, MemoryFileSystem::kDefaultTime,
                    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    memory_.SetCurrentDirectory("C:\\");
    ASSERT_EQ(system_.SetCurrentDirectory("C:\\"), 0u);
  }

  TempFolder t_;
  MemoryFileSystem memory_;
  Win32FileSystem system_;
};

TEST_F(VolumeAgreement, TheSameStepsHaveTheSameOutcomes) {
  const std::string base = t_.Root();
  const std::string listing =
      " ..:16 .:16 .hidden:%:1 File.TXT:32:1234 Hidden.dat:34:1 ReadOnly.dat:33:1 Sub:16 "
      "noext:32:5";
  auto with_dot_name = [&](int bits) {
    std::string l = listing;
    return l.replace(l.find('%'), 1, std::to_string(bits));
  };
  const std::vector<Known> known = {
      // The system marks names beginning with "." hidden, as the Linux backend
      // does; the in-memory volumes keep the attributes they are given.
      {0, with_dot_name(32), with_dot_name(34)},
      {1, with_dot_name(32), with_dot_name(34)},
      {17, "attributes 32", "attributes 34"},
      // A file used as a folder: the codes differ. Nothing relies on which:
      // the scan and the listing stop on any failure, DirectoryExists is false.
      {9, "error 3", "error 123"},
      {20, "error 123", "error 3"},
      // Attributes of an empty path: the same.
      {21, "error 123", "error 3"},
      // A bare drive letter goes to the drive's current folder as the platform
      // keeps it. The system keeps it in the environment ("=C:"), which a
      // command shell sets and a change of the current folder does not; the
      // in-memory volumes remember every change onto a drive. So a typed "C:"
      // goes to the root here unless the program inherited "=C:".
      {47, "error 0, now <B>\\Sub", "error 0, now C:\\"},
  };
  std::size_t agreed = 0;
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    const std::string m = Outcome(memory_, kSteps[i], base);
    const std::string s = Outcome(system_, kSteps[i], base);
    const auto k =
        std::find_if(known.begin(), known.end(), [&](const Known& x) { return x.step == i; });
    if (k != known.end()) {
      EXPECT_EQ(m, k->memory) << "step " << i << ": " << kSteps[i].argument;
      EXPECT_EQ(s, k->system) << "step " << i << ": " << kSteps[i].argument;
      continue;
    }
    EXPECT_EQ(m, s) << "step " << i << ": " << kSteps[i].argument;
    agreed += m == s;
  }
  RecordProperty("agreed", static_cast<int>(agreed));
}

}  // namespace
}  // namespace dv
