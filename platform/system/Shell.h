#pragma once
// The shell's names and icons: display names, icon indexes into the shared
// system image lists, type names.

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

inline constexpr unsigned SHGFI_LARGEICON = 0x0000;
inline constexpr unsigned SHGFI_SMALLICON = 0x0001;
inline constexpr unsigned SHGFI_OPENICON = 0x0002;
inline constexpr unsigned SHGFI_DISPLAYNAME = 0x0200;
inline constexpr unsigned SHGFI_TYPENAME = 0x0400;
inline constexpr unsigned SHGFI_SYSICONINDEX = 0x4000;

// Handles of the two shared system image lists (0 means none).
using ImageListHandle = std::uintptr_t;
inline constexpr ImageListHandle SYSTEM_SMALL_IMAGES = 1;
inline constexpr ImageListHandle SYSTEM_LARGE_IMAGES = 2;

// An icon name may carry an emblem to draw over the icon, after a blank (no
// icon-theme name has one): "text-plain emblem-symbolic-link" is a link to a
// text file.
inline constexpr char kEmblemSeparator = ' ';
inline constexpr std::string_view kLinkEmblem = "emblem-symbolic-link";

struct SHFILEINFO {
  int iIcon = 0;
  std::string szDisplayName;
  std::string szTypeName;  // at most 80 characters
};

class Shell {
 public:
  virtual ~Shell() = default;
  // In the role of SHGetFileInfoA: with SHGFI_SYSICONINDEX returns the handle
  // of the system image list of the size asked (0 when there is none) and
  // fills iIcon; an empty path asks only for the handle.
  virtual ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes,
                                      SHFILEINFO& info, unsigned flags) = 0;
  // The name of the icon that an index of the system image lists stands for
  // (a desktop icon-theme name such as "folder" or "text-plain"); empty when unknown.
  virtual std::string IconName(int index) const = 0;
};

// The type name the shells give a drive of a type (GetDriveType's answer).
std::string_view DriveTypeName(unsigned type);

// The shell in use (with none installed: no icons, no type names), and its
// installation, which returns the one it replaces.
Shell& ShellService();
Shell* InstallShell(Shell* shell);

}  // namespace dv
