// The dirlist command line as a person may type it, listing in-memory volumes:
// a bad line is told as a usage error, a folder that cannot be listed as an
// error of its own; nothing else escapes, and no search is left open.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/system/FileSystem.h"
#include "tools/dirlist/DirListOptions.h"
#include "tools/dirlist/DirListRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, one per NUL-ended piece of the input.
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  // The tree modes read the host's own drives; only the listing is tried here.
  for (const std::string& a : args)
    if (a == "--tree" || a == "--drives") return 0;

  dv::DirListOptions options;
  try {
    options = dv::ParseDirListArgs(args);
  } catch (const dv::EDirListUsage& e) {
    FUZZ_CHECK(!e.Message().empty());
    return 0;
  }
  if (options.Help) return 0;

  dv::MemoryFileSystem fs;
  fs.AddDrive('C', dv::DRIVE_FIXED);
  fs.AddDrive('A', dv::DRIVE_REMOVABLE, /*medium*/ false);
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFolder("C:\\DATA\\.hidden", dv::FILE_ATTRIBUTE_DIRECTORY | dv::FILE_ATTRIBUTE_HIDDEN);
  fs.AddFile("C:\\DATA\\FILE.TXT", 1234, dv::PackDosTime({1997, 3, 5, 14, 7, 8}));
  fs.AddFile("C:\\DATA\\BIG.BIN", 3'000'000'000ull);
  fs.AddFile("C:\\DATA\\BAD.TIM", 1, dv::PackDosTimeRaw(1999, 2, 30, 25, 61, 62));
  fs.AddFile("C:\\DATA\\SYS", 7, dv::MemoryFileSystem::kDefaultTime,
             dv::FILE_ATTRIBUTE_SYSTEM | dv::FILE_ATTRIBUTE_READONLY);
  fs.SetCurrentDirectory("C:\\DATA");
  dv::MemoryShell shell;
  const dv::ScopedServices services(&fs, &shell);

  std::ostringstream out, err;
  const int status = dv::RunListing(options, options.Folder, out, err);
  FUZZ_CHECK(status == 0 || status == 1 || status == 2);
  FUZZ_CHECK((status == 0) == err.str().empty());
  FUZZ_CHECK(fs.OpenSearches() == 0);
  return 0;
}
