/*
 * Turns a mount table into lettered drives and looks them up by letter, host path or network path.
 * DriveTable::Update filters the mounts down to volumes, matches them by mount point with the
 * drives it already has, gives the new ones free letters and then replaces the whole list. Find,
 * Containing and ShareOf return pointers into that list, so an Update ends the life of what they
 * returned. The constructor enters C: at once, which gives Containing an answer even before the
 * first Update.
 */
#include "platform/host/HostDrives.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

namespace dv {
namespace {

constexpr std::string_view kNetworkTypes[] = {
    "nfs",   "nfs4", "cifs", "smb3",      "smbfs",          "9p",    "fuse.sshfs",
    "sshfs", "ceph", "afs",  "glusterfs", "fuse.glusterfs", "davfs", "ncpfs"};

// File systems that sit on a block device but are not volumes a user browses.
constexpr std::string_view kSystemImageTypes[] = {"squashfs", "erofs", "swap"};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Follows all links; a path that does not resolve gives an empty string, which SysBlockDir takes
// as "not found".
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// A file that cannot be opened gives an empty line, so a missing "removable" flag reads as not
// removable.
std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The sysfs folder of the block device behind the mount, or empty.
std::string SysBlockDir(const MountEntry& mount) {
  std::string dir;
  if (StartsWith(mount.Source, "/dev/")) {
    const std::string dev = RealPath(mount.Source);  // /dev/disk/by-uuid/... -> /dev/sdb1
    const auto slash = dev.rfind('/');
    // The resolved path shows where the device hangs in the sysfs tree; IsRemovableMount looks for
    // "/usb" in it and climbs from a partition to its disk.
    if (slash != std::string::npos) dir = RealPath("/sys/class/block/" + dev.substr(slash + 1));
  }
  // Falls back to the device number when the source name leads nowhere. Major 0 belongs to file
  // systems without a block device.
  if (dir.empty() && mount.Major != 0)
    dir = RealPath("/sys/dev/block/" + std::to_string(mount.Major) + ":" +
                   std::to_string(mount.Minor));
  return dir;
}

}  // namespace

bool IsNetworkFileSystem(std::string_view fs_type) {
  for (const auto t : kNetworkTypes)
    if (fs_type == t) return true;
  return false;
}

bool IsVolumeMount(const MountEntry& mount) {
  // Comes first because a source such as "srv:/export" would fail the "/dev/" test below.
  if (IsNetworkFileSystem(mount.FsType)) return true;
  if (!StartsWith(mount.Source, "/dev/")) return false;
  for (const auto t : kSystemImageTypes)
    if (mount.FsType == t) return false;
  // A bind mount shows only a part of a volume (containers bind single files
  // such as /etc/hosts this way); btrfs names its subvolumes there instead.
  return mount.Root == "/" || mount.FsType == "btrfs";
}

bool IsRemovableMount(const MountEntry& mount) {
  std::string dir = SysBlockDir(mount);
  if (dir.empty()) return false;
  if (dir.find("/usb") != std::string::npos) return true;
  // A partition's "removable" flag lives on its disk, one folder up.
  if (FileExists(dir + "/partition")) dir = dir.substr(0, dir.rfind('/'));
  return ReadFirstLine(dir + "/removable") == "1";
}

unsigned DriveTypeOf(const MountEntry& mount, bool removable) {
  // Tested before the removable flag, so a disc in a usb drive is still DRIVE_CDROM.
  if (mount.FsType == "iso9660" || mount.FsType == "udf" || StartsWith(mount.Source, "/dev/sr"))
    return DRIVE_CDROM;
  if (IsNetworkFileSystem(mount.FsType)) return DRIVE_REMOTE;
  return removable ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

std::string UncOf(const MountEntry& mount) {
  std::string path;
  if (StartsWith(mount.Source, "//")) {
    path = mount.Source.substr(2);  // "srv/share/sub"
  } else if (mount.FsType == "nfs" || mount.FsType == "nfs4") {
    const auto colon = mount.Source.find(":/");
    // "srv:/export" has its colon at 3 and becomes "srv" + "/export"; a colon at 0 would leave no
    // server name.
    if (colon == std::string::npos || colon == 0) return {};
    path = mount.Source.substr(0, colon) + mount.Source.substr(colon + 1);  // "srv/export"
  } else {
    return {};
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  // With the trailing slashes gone, "srv:/" has shrunk to "srv" and is rejected here.
  if (path.find('/') == std::string::npos) return {};  // a server without a share
  for (char& c : path)
    if (c == '/') c = '\\';
  return "\\\\" + path;
}

DriveTable::DriveTable(RemovableProbe probe) : probe_(std::move(probe)) {
  drives_.push_back(HostDrive{'C', "/", {}, {}, DRIVE_FIXED, {}});
}

void DriveTable::Update(const std::vector<MountEntry>& mounts) {
  // The volumes now mounted, one per mount point: a later mount on the same
  // point hides the earlier one.
  std::vector<const MountEntry*> volumes;
  const MountEntry* root = nullptr;
  for (const auto& m : mounts) {
    if (m.MountPoint == "/") {
      root = &m;
      continue;
    }
    if (!IsVolumeMount(m)) continue;
    bool replaced = false;
    for (auto& v : volumes)
      if (v->MountPoint == m.MountPoint) {
        // The later mount takes over the earlier one's position, so new letters follow the order
        // in which mount points first appear.
        v = &m;
        replaced = true;
      }
    if (!replaced) volumes.push_back(&m);
  }

  auto describe = [this](const MountEntry& m, char letter) {
    // Network mounts never reach the probe, and an empty probe counts as "not removable".
    const bool removable = !IsNetworkFileSystem(m.FsType) && probe_ && probe_(m);
    return HostDrive{letter, m.MountPoint, m.Source, m.FsType, DriveTypeOf(m, removable), UncOf(m)};
  };

  std::vector<HostDrive> next;
  HostDrive c{'C', "/", {}, {}, DRIVE_FIXED, {}};
  // A root that is no volume, such as an overlay, leaves C: a fixed drive without source or type.
  if (root != nullptr && IsVolumeMount(*root)) c = describe(*root, 'C');
  c.MountPoint = "/";
  next.push_back(c);

  std::uint32_t used = 1u << 2;  // A and B stay free, as on a machine without floppies
  // Volumes without a letter wait here until the known ones have claimed theirs. With D: on
  // /media/a and E: on /media/b, swapping /media/a for /media/c leaves /media/b on E: and gives
  // /media/c the freed D:.
  std::vector<const MountEntry*> fresh;
  for (const auto* v : volumes) {
    const HostDrive* old = nullptr;
    for (const auto& d : drives_)
      if (d.Letter != 'C' && d.MountPoint == v->MountPoint) old = &d;
    if (old != nullptr) {
      next.push_back(describe(*v, old->Letter));
      used |= 1u << (old->Letter - 'A');
    } else {
      fresh.push_back(v);
    }
  }
  for (const auto* v : fresh) {
    int n = 3;  // D
    while (n < 26 && (used & (1u << n)) != 0) ++n;
    // Volumes left over get no drive; the next Update treats them as new again and can letter them
    // once one is free.
    if (n == 26) break;  // no letter left
    used |= 1u << n;
    next.push_back(describe(*v, static_cast<char>('A' + n)));
  }
  std::sort(next.begin(), next.end(),
            [](const HostDrive& a, const HostDrive& b) { return a.Letter < b.Letter; });
  // Only now may the old list go, since the loop above reads the old letters from it.
  drives_ = std::move(next);
}

// Bit 0 is A:, so C: and D: together give 4 + 8 = 12.
std::uint32_t DriveTable::Mask() const {
  std::uint32_t mask = 0;
  for (const auto& d : drives_) mask |= 1u << (d.Letter - 'A');
  return mask;
}

const HostDrive* DriveTable::Find(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const auto& d : drives_)
    if (d.Letter == letter) return &d;
  return nullptr;
}

const HostDrive* DriveTable::Containing(std::string_view host_path) const {
  const HostDrive* best = nullptr;
  std::size_t best_len = 0;
  for (const auto& d : drives_) {
    const std::string_view mp = d.MountPoint;
    // The boundary test keeps "/media/usb2/x" out of "/media/usb". "/" is handled apart because it
    // already ends in the separator.
    const bool inside = mp == "/" || (StartsWith(host_path, mp) && (host_path.size() == mp.size() ||
                                                                    host_path[mp.size()] == '/'));
    if (inside && (best == nullptr || mp.size() > best_len)) {
      best = &d;
      best_len = mp.size();
    }
  }
  return best;
}

const HostDrive* DriveTable::ShareOf(std::string_view unc_path) const {
  const HostDrive* best = nullptr;
  for (const auto& d : drives_) {
    // Drives without a share are skipped, and the length test keeps the index into unc_path below
    // in range.
    if (d.Unc.empty() || unc_path.size() < d.Unc.size()) continue;
    if (!SameName(unc_path.substr(0, d.Unc.size()), d.Unc)) continue;
    if (unc_path.size() != d.Unc.size() && unc_path[d.Unc.size()] != '\\') continue;
    // The longest share wins: with "\\srv\share" and "\\srv\share\sub" both mounted, a path below
    // "sub" belongs to the second.
    if (best == nullptr || d.Unc.size() > best->Unc.size()) best = &d;
  }
  return best;
}

}  // namespace dv
