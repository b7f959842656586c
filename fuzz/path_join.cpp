// JoinPath for any folder and name: the folder, one "\" unless it already ends
// in one, then the name, with nothing lost or added; and a plain name joined
// to a full folder is a full path that resolves to itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "filelist/EntryText.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string folder = in.ConsumeRandomLengthString(400);
  const std::string name = in.ConsumeRemainingBytesAsString();

  const std::string joined = dv::JoinPath(folder, name);
  if (folder.empty()) {
    FUZZ_CHECK(joined == name);
    return 0;
  }
  const bool had_separator = folder.back() == '\\';
  FUZZ_CHECK(joined.size() == folder.size() + name.size() + (had_separator ? 0 : 1));
  FUZZ_CHECK(joined.compare(0, folder.size(), folder) == 0);
  FUZZ_CHECK(joined.compare(joined.size() - name.size(), name.size(), name) == 0);
  FUZZ_CHECK(joined[folder.size() - (had_separator ? 1 : 0)] == '\\');

  // A folder as the file system gives it, and a name as a folder search
  // delivers it: the joined path is already in its resolved form.
  const dv::PathContext ctx{"C:\\", {}};
  const dv::ResolvedPath dir = dv::ResolvePath(folder, ctx);
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string("\\/:*?\0", 6)) == std::string::npos;
  if (dir.error == 0 && plain) {
    const std::string full = dv::JoinPath(dir.full, name);
    const dv::ResolvedPath r = dv::ResolvePath(full, ctx);
    if (full.size() <= dv::MAX_PATH) {
      FUZZ_CHECK(r.error == 0);
      FUZZ_CHECK(r.full == full);
    } else {
      FUZZ_CHECK(r.error == dv::ERROR_FILENAME_EXCED_RANGE);
    }
  }
  return 0;
}
