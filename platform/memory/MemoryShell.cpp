/*
 * Answers shell-style questions about a path (icon index, display name, type name) from fixed
 * rules, the labels held in the object and what FileSys() reports. GetFileInfo first sorts the
 * path into drive root, folder or file, then fills the fields its flags ask for from that kind.
 * Labels are read at each query, so SetLabel affects the calls that follow it. IconName turns the
 * icon indexes handed out here into icon names.
 */
#include "platform/memory/MemoryShell.h"

#include <string_view>

#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

constexpr std::size_t kTypeNameLength = 80;

enum class Kind { Drive, Folder, File };

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The last name of a path, after resolving "." and ".." against the current folder.
std::string LastName(const std::string& path) {
  // The views below point into r.full or path, so r must outlive them. A path that does not
  // resolve is cut as it was given.
  const ResolvedPath r = ResolvePath(path, PathContext{FileSys().GetCurrentDirectory(), {}});
  std::string_view text = r.error == ERROR_SUCCESS ? std::string_view(r.full) : path;
  while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
  // The colon counts as a cut too, so "C:\" is trimmed to "C:" and leaves an empty name, while
  // "C:\DATA\" gives "DATA".
  const std::size_t cut = text.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? text : text.substr(cut + 1));
}

// The extension without its dot; empty when the name has none.
std::string Extension(const std::string& name) {
  // Only the last dot counts: "A.TAR.GZ" gives "GZ", ".profile" gives "profile", and "README."
  // gives an empty extension.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsDriveRoot(const std::string& path) {
  const std::string root = RootOf(path);
  // The second comparison accepts a root written without its final "\", such as "C:" for "C:\".
  return !root.empty() && (SameName(path, root) || SameName(path + '\\', root));
}

int DriveIcon(unsigned type) {
  switch (type) {
    case DRIVE_REMOVABLE:
      return MemoryShell::kRemovableDriveIcon;
    case DRIVE_REMOTE:
      return MemoryShell::kNetworkDriveIcon;
    case DRIVE_CDROM:
      return MemoryShell::kCdDriveIcon;
    case DRIVE_RAMDISK:
      return MemoryShell::kRamDriveIcon;
    // Unknown types and drives without a root directory also get the fixed drive's icon.
    default:
      return MemoryShell::kFixedDriveIcon;
  }
}

int FileIcon(const std::string& extension) {
  const std::string ext = UpperCaseAscii(extension);
  if (ext == "TXT" || ext == "LOG") return MemoryShell::kTextIcon;
  if (ext == "EXE" || ext == "COM" || ext == "BAT" || ext == "CMD")
    return MemoryShell::kProgramIcon;
  if (ext == "BMP" || ext == "ICO" || ext == "GIF" || ext == "PNG" || ext == "JPG" || ext == "JPEG")
    return MemoryShell::kImageIcon;
  return MemoryShell::kFileIcon;
}

std::string FileTypeName(const std::string& extension) {
  if (extension.empty()) return "File";
  // Narrower than FileIcon: "LOG" shares the text icon but its type name is "LOG File".
  if (SameTextAscii(extension, "TXT")) return "Text Document";
  return UpperCaseAscii(extension) + " File";
}

}  // namespace

void MemoryShell::SetLabel(char letter, std::string label) {
  // Either letter case reaches the same slot ('c' and 'C' give index 2); anything outside A to Z
  // is ignored.
  const char upper = UpperCaseAscii(std::string(1, letter))[0];
  if (upper >= 'A' && upper <= 'Z')
    labels_[static_cast<std::size_t>(upper - 'A')] = std::move(label);
}

ImageListHandle MemoryShell::GetFileInfo(const std::string& path, std::uint32_t attributes,
                                         SHFILEINFO& info, unsigned flags) {
  ++calls_;
  const bool want_index = (flags & SHGFI_SYSICONINDEX) != 0;
  const ImageListHandle list =
      no_image_lists_
          ? 0
          : ((flags & SHGFI_SMALLICON) != 0 ? SYSTEM_SMALL_IMAGES : SYSTEM_LARGE_IMAGES);
  // No path means only the image list is wanted; info stays untouched.
  if (path.empty()) return want_index ? list : 0;

  Kind kind = Kind::File;
  unsigned drive_type = DRIVE_UNKNOWN;
  if (IsDriveRoot(path)) {
    kind = Kind::Drive;
    drive_type = FileSys().GetDriveType(RootOf(path));
  } else {
    std::uint32_t error = 0;
    const std::uint32_t found = FileSys().GetFileAttributes(path, error);
    // Either source is enough. The caller's directory bit makes a folder of a path that cannot be
    // queried; without it such a path counts as a file, judged by its name.
    const bool folder =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0);
    if (folder) kind = Kind::Folder;
  }
  const std::string name = kind == Kind::Drive ? std::string() : LastName(path);

  if (want_index) {
    switch (kind) {
      case Kind::Drive:
        info.iIcon = DriveIcon(drive_type);
        break;
      case Kind::Folder:
        info.iIcon = (flags & SHGFI_OPENICON) != 0 ? kFolderOpenIcon : kFolderIcon;
        break;
      case Kind::File:
        info.iIcon = FileIcon(Extension(name));
        break;
    }
  }
  if ((flags & SHGFI_DISPLAYNAME) != 0) {
    if (kind == Kind::Drive) {
      const std::string root = RootOf(path);
      if (root[1] == ':') {
        // The index below relies on a letter from A to Z before the colon. With label "DATA" drive
        // C shows "DATA (C:)", without one "Local Disk (C:)", whatever its type.
        const char letter = UpperCaseAscii(root.substr(0, 1))[0];
        const std::string& label = labels_[static_cast<std::size_t>(letter - 'A')];
        info.szDisplayName =
            (label.empty() ? std::string("Local Disk") : label) + " (" + letter + ":)";
      } else {
        info.szDisplayName = LastName(root);  // the share's name
      }
    } else {
      info.szDisplayName = name;
    }
  }
  if ((flags & SHGFI_TYPENAME) != 0) {
    switch (kind) {
      case Kind::Drive:
        info.szTypeName = DriveTypeName(drive_type);
        break;
      case Kind::Folder:
        info.szTypeName = "File Folder";
        break;
      case Kind::File:
        info.szTypeName = FileTypeName(Extension(name));
        break;
    }
    // A long extension can lose its ending: 100 characters plus " File" make 105, cut to 80.
    if (info.szTypeName.size() > kTypeNameLength) info.szTypeName.resize(kTypeNameLength);
  }
  // When an index was asked for, the result is the list, which is 0 under no_image_lists_ even
  // though info has been filled. Otherwise 1 reports success.
  return want_index ? list : 1;
}

std::string MemoryShell::IconName(int index) const {
  switch (index) {
    case kFileIcon:
      return "text-x-generic";
    case kFolderIcon:
      return "folder";
    case kFolderOpenIcon:
      return "folder-open";
    case kFixedDriveIcon:
      return "drive-harddisk";
    case kRemovableDriveIcon:
      return "drive-removable-media";
    case kCdDriveIcon:
      return "drive-optical";
    case kNetworkDriveIcon:
      return "folder-remote";
    case kRamDriveIcon:
      return "media-flash";
    case kTextIcon:
      return "text-plain";
    case kProgramIcon:
      return "application-x-executable";
    case kImageIcon:
      return "image-x-generic";
    // An index without a case here gives an empty name, so a new icon constant needs its own case.
    default:
      return {};
  }
}

}  // namespace dv
