#pragma once
// The small machine the platform tests run on.
//
//   A:  removable, no medium         E:  CD drive with a medium
//   C:  fixed, remembers C:\WINDOWS  \\SERVER\SHARE\DIR
//     WINDOWS\                       D:  fixed, the current drive
//     DATA\ SUB\ INNER.TXT             WORK\ (current) SUB\ README.TXT
//           FILE.TXT 1234 bytes
//           README (no extension)

#include <string>
#include <vector>

#include "platform/memory/MemoryFileSystem.h"

namespace dv::test {

inline constexpr std::uint32_t kFileTime = PackDosTime({1997, 3, 5, 14, 7, 8});
inline constexpr std::uint32_t kDataTime = PackDosTime({1996, 12, 24, 18, 30, 0});

inline void Build(MemoryFileSystem& fs) {
  fs.AddDrive('A', DRIVE_REMOVABLE, /*medium*/ false);
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddDrive('D', DRIVE_FIXED);
  fs.AddDrive('E', DRIVE_CDROM);
  fs.AddShare("\\\\SERVER\\SHARE");
  fs.AddFolder("C:\\WINDOWS");
  fs.AddFolder("C:\\DATA", FILE_ATTRIBUTE_DIRECTORY, kDataTime);
  fs.AddFolder("C:\\DATA\\SUB");
  fs.AddFile("C:\\DATA\\SUB\\INNER.TXT", 10);
  fs.AddFile("C:\\DATA\\FILE.TXT", 1234, kFileTime, FILE_ATTRIBUTE_ARCHIVE);
  fs.AddFile("C:\\DATA\\README", 5);
  fs.AddFolder("D:\\WORK\\SUB");
  fs.AddFile("D:\\WORK\\README.TXT", 77);
  fs.AddFolder("\\\\SERVER\\SHARE\\DIR");
  fs.SetCurrentDirectory("D:\\WORK");
  fs.SetDriveDir('C', "C:\\WINDOWS");
}

// Every name that a search of pattern delivers, FindFirstFile's first.
// error: FindFirstFile's error, or the error that ended the search.
inline std::vector<std::string> SearchNames(FileSystem& fs, const std::string& pattern,
                                            std::uint32_t& error) {
  std::vector<std::string> names;
  FindData data;
  const std::unique_ptr<FindSearch> search = fs.FindFirstFile(pattern, data, error);
  if (search == nullptr) return names;
  do names.push_back(data.Name);
  while (search->Next(data, error));
  return names;
}

}  // namespace dv::test
