// SplitPath on in-memory volumes for any typed text: the current folder is
// the same afterwards, whatever happens; the only error is EInOutError; a
// result names a folder that exists and, when it has one, an existing file or
// a pattern; no search is left open.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "filelist/SplitPath.h"
#include "platform/base/Exceptions.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/services/Services.h"
#include "platform/system/FileSystem.h"

namespace {

//   A:  removable, no medium      \\SERVER\SHARE\DIR\SHARED.TXT
//   C:  WINDOWS\  DATA\ SUB\ INNER.TXT  FILE.TXT  README  [X]\  A B\  x.y.z
//   D:  WORK\ (current) SUB\ A\ B\  README.TXT  WORK.TXT
//   E:  CD with a medium, empty
void Build(dv::MemoryFileSystem& fs) {
  fs.AddDrive('A', dv::DRIVE_REMOVABLE, /*medium*/ false);
  fs.AddDrive('C', dv::DRIVE_FIXED);
  fs.AddDrive('D', dv::DRIVE_FIXED);
  fs.AddDrive('E', dv::DRIVE_CDROM);
  fs.AddShare("\\\\SERVER\\SHARE");
  fs.AddFolder("C:\\WINDOWS");
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFolder("C:\\DATA\\[X]");
  fs.AddFolder("C:\\DATA\\A B");
  fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 10);
  fs.AddFile("C:\\DATA\\FILE.TXT", 1234);
  fs.AddFile("C:\\DATA\\README", 5);
  fs.AddFile("C:\\DATA\\x.y.z", 5);
  fs.AddFolder("D:\\WORK\\SUB\\A\\B");
  fs.AddFile("D:\\WORK\\README.TXT", 77);
  fs.AddFile("D:\\WORK\\SUB\\WORK.TXT", 7);
  fs.AddFolder("\\\\SERVER\\SHARE\\DIR");
  fs.AddFile("\\\\SERVER\\SHARE\\DIR\\SHARED.TXT", 3);
  fs.SetDriveDir('C', "C:\\WINDOWS");
}

bool IsPattern(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  static const char* const kStart[] = {"D:\\WORK", "C:\\", "C:\\DATA\\SUB",
                                       "\\\\SERVER\\SHARE\\DIR", "E:\\"};
  const char* start = kStart[in.ConsumeIntegralInRange<std::size_t>(0, 4)];
  const std::string path = in.ConsumeRemainingBytesAsString();
  if (path.empty()) return 0;  // the caller never passes an empty text

  dv::MemoryFileSystem fs;
  Build(fs);
  FUZZ_CHECK(fs.SetCurrentDirectory(start) == 0);
  const dv::ScopedServices services(&fs, nullptr);
  const std::string before = fs.GetCurrentDirectory();

  char drive = 'x';
  std::string dir_part, file_part;
  bool split = false;
  try {
    dv::SplitPath(path, drive, dir_part, file_part);
    split = true;
  } catch (const dv::EInOutError& e) {
    FUZZ_CHECK(e.ErrorCode() != 0);
  }
  FUZZ_CHECK(fs.GetCurrentDirectory() == before);
  FUZZ_CHECK(fs.OpenSearches() == 0);
  if (!split) return 0;

  FUZZ_CHECK(!dir_part.empty());
  FUZZ_CHECK(file_part.size() <= 255);
  FUZZ_CHECK(file_part.find('\\') == std::string::npos);
  if (drive == '\0') {
    FUZZ_CHECK(dir_part.rfind("\\\\", 0) == 0);
  } else {
    FUZZ_CHECK(dir_part.rfind("\\\\", 0) != 0);
  }
  // A rooted result is the folder reached: it exists, and so does the file.
  if (drive != '\0' && dir_part.front() == '\\') {
    const std::string folder = std::string{drive, ':'} + dir_part;
    std::uint32_t error = 0;
    const std::uint32_t attributes = fs.GetFileAttributes(folder, error);
    if (attributes == dv::INVALID_FILE_ATTRIBUTES ||
        (attributes & dv::FILE_ATTRIBUTE_DIRECTORY) == 0) {
      dv::fuzz::Show("path", path);
      dv::fuzz::Show("folder", folder);
      FUZZ_CHECK(!"the folder part names no folder");
    }
    if (!file_part.empty() && !IsPattern(file_part)) {
      const std::uint32_t file = fs.GetFileAttributes(folder + "\\" + file_part, error);
      FUZZ_CHECK(file != dv::INVALID_FILE_ATTRIBUTES && (file & dv::FILE_ATTRIBUTE_DIRECTORY) == 0);
    }
  }
  return 0;
}
