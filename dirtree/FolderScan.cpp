#include "dirtree/FolderScan.h"

#include <memory>

#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"

namespace dv {
namespace {

bool IsOfferedDriveType(unsigned type) { return type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK; }

}  // namespace

std::vector<std::string> ListDrives() {
  const std::uint32_t mask = FileSys().GetLogicalDrives();
  std::vector<std::string> roots;
  for (int n = 1; n <= 26; ++n) {
    if ((mask & (std::uint32_t{1} << (n - 1))) == 0) continue;
    std::string root{static_cast<char>(64 + n), ':', '\\'};
    if (IsOfferedDriveType(FileSys().GetDriveType(root))) roots.push_back(std::move(root));
  }
  return roots;
}

std::size_t ScanSubDirs(const std::string& folder, std::int32_t search_attr,
                        const SubDirConsumer& consumer) {
  // The whole pattern: one longer than the platform accepts fails the search.
  const std::string pattern = folder + "*.*";
  const auto exclude = static_cast<std::uint32_t>(ExcludeAttrOf(search_attr));
  FindData entry;
  std::uint32_t error = 0;
  // Destroying the search ends it, also when the consumer stops or throws.
  // Only names and the bits of the exclusion mask and the directory bit are read.
  const std::unique_ptr<FindSearch> search = FileSys().FindFirstFileKinds(pattern, entry, error);
  if (search == nullptr) return 0;
  std::size_t delivered = 0;
  do {
    if ((entry.Attributes & exclude) != 0) continue;
    if ((entry.Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    if (entry.Name == "." || entry.Name == "..") continue;
    ++delivered;
    if (!consumer(folder + entry.Name + "\\")) break;
  } while (search->Next(entry, error));
  return delivered;
}

std::vector<bool> ProbeSubDirs(const std::vector<std::string>& folders, std::int32_t search_attr,
                               std::vector<bool>* unanswered) {
  const std::uint32_t exclude = ~static_cast<std::uint32_t>(search_attr) & 0x1E;
  std::vector<bool> found = FileSys().HaveSubFolders(folders, exclude, unanswered);
  found.resize(folders.size());
  if (unanswered != nullptr) unanswered->resize(folders.size());
  return found;
}

}  // namespace dv
