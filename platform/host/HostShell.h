#pragma once
// The shell's names and icons on the host: display names of files, folders
// and drives, type names from the desktop's MIME database, and icon indexes
// that stand for icon-theme names (IconName gives the name back).

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostIconRegistry.h"
#include "platform/system/Shell.h"

namespace dv {

class HostShell final : public Shell {
 public:
  // Paths are found through fs, which stays in use for the shell's lifetime.
  explicit HostShell(HostFileSystem& fs);

  ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                              unsigned flags) override;
  std::string IconName(int index) const override;

 private:
  struct FileKind {
    std::string type_name;
    int icon = 0;
  };
  // Hashes std::string and std::string_view alike, so looking up needs no
  // copy; extensions are short, so a plain byte-wise hash does.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
      std::size_t h = 14695981039346656037u;
      for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
      return h;
    }
  };

  // The kind of a file by its name's extension, from the cache.
  const FileKind& KindOf(std::string_view name);
  // The kind of a socket, pipe or device node (a status's type).
  const FileKind& SpecialKindOf(mode_t mode);
  // The icon with the link emblem over it.
  int LinkIcon(int icon);
  // Fills info for a drive root; false when there is no such drive.
  bool DescribeDrive(char letter, SHFILEINFO& info, unsigned flags);

  HostFileSystem& fs_;
  IconRegistry icons_;
  int unknown_icon_, folder_icon_, open_folder_icon_;
  std::unordered_map<std::string, FileKind, KeyHash, std::equal_to<>> kinds_;
  std::string key_;  // the lower-cased extension being looked up
  std::unordered_map<int, int> link_icons_;
};

}  // namespace dv
