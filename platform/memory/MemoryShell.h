#pragma once
// Plain, predictable shell names and icons for tests: "Local Disk (C:)" or
// "<label> (C:)" for a drive root, a folder's own name, "File Folder",
// "Text Document", "<EXT> File" and "File" as type names, and one icon index
// per kind of entry. Whether a path is a drive, a folder or a file is asked of
// the installed file system.

#include <array>
#include <cstddef>
#include <string>

#include "platform/system/Shell.h"

namespace dv {

class MemoryShell final : public Shell {
 public:
  // The icon index of each kind of entry.
  static constexpr int kFileIcon = 0;
  static constexpr int kFolderIcon = 1;
  static constexpr int kFolderOpenIcon = 2;
  static constexpr int kFixedDriveIcon = 3;
  static constexpr int kRemovableDriveIcon = 4;
  static constexpr int kCdDriveIcon = 5;
  static constexpr int kNetworkDriveIcon = 6;
  static constexpr int kRamDriveIcon = 7;
  static constexpr int kTextIcon = 8;     // .txt .log
  static constexpr int kProgramIcon = 9;  // .exe .com .bat .cmd
  static constexpr int kImageIcon = 10;   // .bmp .ico .gif .png .jpg .jpeg
  static constexpr int kIconCount = 11;

  // The volume label shown for a drive root; empty: "Local Disk".
  void SetLabel(char letter, std::string label);
  // Without image lists, a query for an icon index returns 0 instead of a list.
  void SetNoImageLists(bool none) { no_image_lists_ = none; }
  // GetFileInfo calls so far.
  std::size_t Calls() const { return calls_; }

  ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                              unsigned flags) override;
  std::string IconName(int index) const override;

 private:
  std::array<std::string, 26> labels_;
  bool no_image_lists_ = false;
  std::size_t calls_ = 0;
};

}  // namespace dv
