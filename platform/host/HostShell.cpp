/*
 * Answers what a list of files shows for one path: display name, type text and icon index, each
 * filled only when its flag asks for it. GetFileInfo sends a drive root to DescribeDrive. For
 * other paths it takes the facts from the entry a search just delivered, else from a status query,
 * else from the name and the caller's attributes. Type and icon then come from caches kept per
 * extension, per kind of special file and per linked icon, so a folder full of similar files
 * repeats few lookups.
 */
#include "platform/host/HostShell.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostFileTypes.h"
#include "platform/host/HostQueries.h"
#include "platform/host/HostVolumeLabels.h"

namespace dv {
namespace {

constexpr std::size_t kTypeNameLength = 80;

// Accepts "D:" and "D:\". The size is tested first, which keeps the indexes 1 and 2 inside the
// text.
bool IsDriveRoot(std::string_view path) {
  return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
}

// Separators at the end go first, so "D:\a\b\" gives "b" and not an empty name. The result points
// into path and lives no longer than it.
std::string_view NameOf(std::string_view path) {
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  const auto cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// At most max bytes, not cutting a UTF-8 character in two.
std::string CutText(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  // text[max] exists here, as the text is longer than max. With max 80 and a two-byte character at
  // 79 and 80, byte 80 is a continuation byte, so end steps back to 79 and the whole character is
  // left out.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::string_view DriveIconName(unsigned type) {
  switch (type) {
    case DRIVE_REMOVABLE:
      return "drive-removable-media";
    case DRIVE_REMOTE:
      return "folder-remote";
    case DRIVE_CDROM:
      return "drive-optical";
    default:
      return "drive-harddisk";
  }
}

}  // namespace

HostShell::HostShell(HostFileSystem& fs)
    : fs_(fs),
      // The first indexes are fixed, the rest given out as kinds turn up.
      unknown_icon_(icons_.IndexOf(kUnknownFileIcon)),
      folder_icon_(icons_.IndexOf("folder")),
      open_folder_icon_(icons_.IndexOf("folder-open")) {}

// The key is the extension with ASCII capitals lowered, so "TXT" and "txt" share one entry, filled
// by whichever spelling comes first.
const HostShell::FileKind& HostShell::KindOf(std::string_view name) {
  const std::string_view ext = ExtensionOf(name);
  key_.assign(ext);
  for (char& c : key_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto it = kinds_.find(std::string_view(key_));
  if (it != kinds_.end()) return it->second;
  const FileTypeInfo type = LookUpFileType(ext);
  FileKind kind{CutText(type.type_name, kTypeNameLength), icons_.IndexOf(type.icon_name)};
  return kinds_.emplace(key_, std::move(kind)).first->second;
}

const HostShell::FileKind& HostShell::SpecialKindOf(mode_t mode) {
  // Keyed apart from the extensions, which hold no "/".
  std::string_view mime = "inode/blockdevice";
  if (S_ISFIFO(mode))
    mime = "inode/fifo";
  else if (S_ISSOCK(mode))
    mime = "inode/socket";
  else if (S_ISCHR(mode))
    mime = "inode/chardevice";
  const auto it = kinds_.find(mime);
  if (it != kinds_.end()) return it->second;
  const FileTypeInfo type = LookUpMimeType(mime);
  FileKind kind{CutText(type.type_name, kTypeNameLength), icons_.IndexOf(type.icon_name)};
  return kinds_.emplace(std::string(mime), std::move(kind)).first->second;
}

int HostShell::LinkIcon(int icon) {
  const auto it = link_icons_.find(icon);
  if (it != link_icons_.end()) return it->second;
  const int linked =
      icons_.IndexOf(icons_.NameOf(icon) + kEmblemSeparator + std::string(kLinkEmblem));
  link_icons_.emplace(icon, linked);
  return linked;
}

// A drive without a label shows its type's name instead, as C does without being asked for a
// label. A label "DATA" on D gives "DATA (D:)".
bool HostShell::DescribeDrive(char letter, SHFILEINFO& info, unsigned flags) {
  const HostDrive* drive = fs_.Drives().Find(letter);
  if (drive == nullptr) return false;
  if ((flags & SHGFI_DISPLAYNAME) != 0) {
    std::string label;
    if (drive->letter != 'C') label = VolumeLabel(drive->source);
    if (label.empty()) label = DriveTypeName(drive->type);
    info.szDisplayName = label + " (" + drive->letter + ":)";
  }
  if ((flags & SHGFI_TYPENAME) != 0) info.szTypeName = DriveTypeName(drive->type);
  if ((flags & SHGFI_SYSICONINDEX) != 0) info.iIcon = icons_.IndexOf(DriveIconName(drive->type));
  return true;
}

ImageListHandle HostShell::GetFileInfo(const std::string& path, std::uint32_t attributes,
                                       SHFILEINFO& info, unsigned flags) {
  // Cleared in place, so a caller that passes the same record every time
  // keeps its texts' storage.
  info.iIcon = 0;
  info.szDisplayName.clear();
  info.szTypeName.clear();
  const bool want_list = (flags & SHGFI_SYSICONINDEX) != 0;
  const ImageListHandle list =
      (flags & SHGFI_SMALLICON) != 0 ? SYSTEM_SMALL_IMAGES : SYSTEM_LARGE_IMAGES;
  // With no path there is nothing to describe, but a caller can still get the image list's handle
  // this way.
  if (path.empty()) return want_list ? list : 0;

  bool found = true;
  if (IsDriveRoot(path)) {
    found = DescribeDrive(path[0], info, flags);
  } else {
    struct stat st;
    std::string host;
    bool folder = false;
    bool link = false;
    mode_t mode = 0;  // unknown
    // Points into the delivered entry, host or path, which is why host is declared out here and
    // not in the branch that fills it.
    std::string_view name;
    if (const DeliveredEntry* entry = fs_.Delivered(path)) {
      // Just delivered by an open search: what it is is known already.
      folder = entry->is_folder;
      link = entry->type == DT_LNK;
      // A type of DT_UNKNOWN becomes mode 0, the same as unknown.
      mode = entry->has_status ? entry->status.st_mode : DTTOIF(entry->type);
      name = entry->name;
    } else if (fs_.Status(path, st, &host) == 0) {
      folder = S_ISDIR(st.st_mode);
      mode = st.st_mode;
      name = NameOf(host);  // as stored, when it was found ignoring case
      // The icon only: asked for when it is wanted.
      struct stat own;
      // A failed query counts as no link, and the entry then keeps its plain icon.
      link = want_list && QueryStatAt(AT_FDCWD, host.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISLNK(own.st_mode);
    } else {
      // Not reachable: described by what its name and the caller say.
      found = false;
      folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      name = NameOf(path);
    }
    if ((flags & SHGFI_DISPLAYNAME) != 0) info.szDisplayName = name;
    if (folder) {
      if ((flags & SHGFI_TYPENAME) != 0) info.szTypeName = "File Folder";
      if (want_list) info.iIcon = (flags & SHGFI_OPENICON) != 0 ? open_folder_icon_ : folder_icon_;
    } else if ((flags & (SHGFI_TYPENAME | SHGFI_SYSICONINDEX)) != 0) {
      // An unreachable path still has mode 0 here, so its extension decides.
      const FileKind& kind = IsSpecialFile(mode) ? SpecialKindOf(mode) : KindOf(name);
      if ((flags & SHGFI_TYPENAME) != 0) info.szTypeName = kind.type_name;
      if (want_list) info.iIcon = kind.icon;
    }
    // Comes last because the emblem is added to the icon chosen above, be it a folder's or a
    // file's.
    if (link && want_list) info.iIcon = LinkIcon(info.iIcon);
  }
  // Returns 0 even though info may hold a name, type and icon worked out without the host.
  if (!found) return 0;
  return want_list ? list : 1;
}

std::string HostShell::IconName(int index) const { return icons_.NameOf(index); }

}  // namespace dv
