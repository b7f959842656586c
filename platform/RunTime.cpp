// Placeholder until the run-time library lands.
#include "platform/RunTime.h"

#include "platform/Exceptions.h"
#include "platform/Services.h"

namespace dv {
int FindFirst(const std::string&, int, TSearchRec&) { return 3; }
int FindNext(TSearchRec&) { return 18; }
void FindClose(TSearchRec& f) { f.FindHandle.reset(); }
std::string GetCurrentDir() { return FileSys().GetCurrentDirectory(); }
// A nonzero code becomes an EInOutError: code 3 is shown as "Invalid filename". SetCurrentDir
// hands the same code back instead.
void ChDir(const std::string& dir) {
  if (const auto e = FileSys().SetCurrentDirectory(dir)) throw EInOutError(e);
}
std::uint32_t SetCurrentDir(const std::string& dir) { return FileSys().SetCurrentDirectory(dir); }
std::uint32_t GetFileAttributes(const std::string& path) {
  std::uint32_t e = 0;
  return FileSys().GetFileAttributes(path, e);
}
bool DirectoryExists(const std::string& path) {
  const auto a = GetFileAttributes(path);
  // The failure value has all bits set, so the directory bit alone would make a path that cannot
  // be queried pass for a directory.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool FileExists(const std::string&) { return false; }
}  // namespace dv
