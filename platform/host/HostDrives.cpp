/*
 * Turns the host's mount table into drive letters and answers which drive a letter, host path or
 * network path belongs to. An update filters the mounts down to volumes, describes each one
 * through the type, share and removable checks, and swaps in a whole new table. The previous table
 * is the only memory of which mount point had which letter, so it has to stay intact until the new
 * one is complete. The look-ups read the current table and hand out pointers into it, which the
 * next update makes invalid.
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

// An empty result stands for a path that cannot be resolved; the callers take it as no device
// found.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The sysfs folder of the block device behind the mount, or empty.
std::string SysBlockDir(const MountEntry& mount) {
  std::string dir;
  if (StartsWith(mount.source, "/dev/")) {
    const std::string dev = RealPath(mount.source);  // /dev/disk/by-uuid/... -> /dev/sdb1
    const auto slash = dev.rfind('/');
    if (slash != std::string::npos) dir = RealPath("/sys/class/block/" + dev.substr(slash + 1));
  }
  // Reached when the source is no /dev/ path or led to no sysfs folder. Major number 0 belongs to
  // mounts without a block device, so there is nothing to look up.
  if (dir.empty() && mount.dev_major != 0)
    dir = RealPath("/sys/dev/block/" + std::to_string(mount.dev_major) + ":" +
                   std::to_string(mount.dev_minor));
  return dir;
}

}  // namespace

bool IsNetworkFileSystem(std::string_view fs_type) {
  for (const auto t : kNetworkTypes)
    if (fs_type == t) return true;
  return false;
}

bool IsVolumeMount(const MountEntry& mount) {
  if (IsNetworkFileSystem(mount.fs_type)) return true;
  if (!StartsWith(mount.source, "/dev/")) return false;
  for (const auto t : kSystemImageTypes)
    if (mount.fs_type == t) return false;
  // A bind mount shows only a part of a volume (containers bind single files
  // such as /etc/hosts this way); btrfs names its subvolumes there instead.
  return mount.root == "/" || mount.fs_type == "btrfs";
}

bool IsRemovableMount(const MountEntry& mount) {
  std::string dir = SysBlockDir(mount);
  if (dir.empty()) return false;
  // The sysfs path runs through the buses the device hangs on, so this also catches a usb disk
  // whose own flag says it is not removable.
  if (dir.find("/usb") != std::string::npos) return true;
  // A partition's "removable" flag lives on its disk, one folder up.
  if (FileExists(dir + "/partition")) dir = dir.substr(0, dir.rfind('/'));
  // For a partition folder ending in sdb/sdb1 the flag is read from sdb/removable. A missing file
  // reads as an empty line and so counts as not removable.
  return ReadFirstLine(dir + "/removable") == "1";
}

unsigned DriveTypeOf(const MountEntry& mount, bool removable) {
  // Tested before the removable answer, so that a disc is reported as a disc even when its drive
  // counts as removable.
  if (mount.fs_type == "iso9660" || mount.fs_type == "udf" || StartsWith(mount.source, "/dev/sr"))
    return DRIVE_CDROM;
  if (IsNetworkFileSystem(mount.fs_type)) return DRIVE_REMOTE;
  return removable ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

std::string UncOf(const MountEntry& mount) {
  std::string path;
  if (StartsWith(mount.source, "//")) {
    path = mount.source.substr(2);  // "srv/share/sub"
  } else if (mount.fs_type == "nfs" || mount.fs_type == "nfs4") {
    const auto colon = mount.source.find(":/");
    if (colon == std::string::npos || colon == 0) return {};
    // "srv:/export" has its colon at 3, which gives "srv" + "/export".
    path = mount.source.substr(0, colon) + mount.source.substr(colon + 1);  // "srv/export"
  } else {
    return {};
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  // Trailing slashes are gone by now, so "//srv/" and "srv:/" both end as "srv" and are turned
  // down here.
  if (path.find('/') == std::string::npos) return {};  // a server without a share
  for (char& c : path)
    if (c == '/') c = '\\';
  return "\\\\" + path;
}

DriveTable::DriveTable(RemovableProbe probe) : probe_(std::move(probe)) {
  // C: exists before the first update, so the table is never empty and a host path has a drive to
  // fall back on.
  drives_.push_back(HostDrive{'C', "/", {}, {}, DRIVE_FIXED, {}});
}

void DriveTable::Update(const std::vector<MountEntry>& mounts) {
  // The volumes now mounted, one per mount point: a later mount on the same
  // point hides the earlier one.
  std::vector<const MountEntry*> volumes;
  const MountEntry* root = nullptr;
  for (const auto& m : mounts) {
    // The root is set aside whatever its file system is, since C: has to exist even when the root
    // is not a volume. The last root entry wins.
    if (m.mount_point == "/") {
      root = &m;
      continue;
    }
    if (!IsVolumeMount(m)) continue;
    bool replaced = false;
    for (auto& v : volumes)
      if (v->mount_point == m.mount_point) {
        // Replaced in place, so the volume keeps the turn of the earlier mount when new letters
        // are given out.
        v = &m;
        replaced = true;
      }
    if (!replaced) volumes.push_back(&m);
  }

  auto describe = [this](const MountEntry& m, char letter) {
    // Network mounts are not probed, as they have no local device to ask about; an empty probe
    // counts as not removable.
    const bool removable = !IsNetworkFileSystem(m.fs_type) && probe_ && probe_(m);
    return HostDrive{letter,  m.mount_point, m.source, m.fs_type, DriveTypeOf(m, removable),
                     UncOf(m)};
  };

  std::vector<HostDrive> next;
  HostDrive c{'C', "/", {}, {}, DRIVE_FIXED, {}};
  // A root that is no volume, such as a container's overlay, stays a plain fixed drive without
  // source or type.
  if (root != nullptr && IsVolumeMount(*root)) c = describe(*root, 'C');
  c.mount_point = "/";
  next.push_back(c);

  std::uint32_t used = 1u << 2;  // A and B stay free, as on a machine without floppies
  std::vector<const MountEntry*> fresh;
  // Known mount points claim their old letters first and new volumes wait in fresh; in a single
  // pass a new volume could take a letter that a later one still holds.
  for (const auto* v : volumes) {
    const HostDrive* old = nullptr;
    for (const auto& d : drives_)
      if (d.letter != 'C' && d.mount_point == v->mount_point) old = &d;
    if (old != nullptr) {
      next.push_back(describe(*v, old->letter));
      used |= 1u << (old->letter - 'A');
    } else {
      fresh.push_back(v);
    }
  }
  for (const auto* v : fresh) {
    // With D and F in use, n stops at 4, which is E.
    int n = 3;  // D
    while (n < 26 && (used & (1u << n)) != 0) ++n;
    // D to Z serve 23 volumes; those beyond that are left out of the table.
    if (n == 26) break;  // no letter left
    used |= 1u << n;
    next.push_back(describe(*v, static_cast<char>('A' + n)));
  }
  // Kept drives were added before new ones, so a new E would otherwise stand after a kept F.
  std::sort(next.begin(), next.end(),
            [](const HostDrive& a, const HostDrive& b) { return a.letter < b.letter; });
  drives_ = std::move(next);
}

std::uint32_t DriveTable::Mask() const {
  std::uint32_t mask = 0;
  for (const auto& d : drives_) mask |= 1u << (d.letter - 'A');
  return mask;
}

const HostDrive* DriveTable::Find(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const auto& d : drives_)
    if (d.letter == letter) return &d;
  return nullptr;
}

const HostDrive* DriveTable::Containing(std::string_view host_path) const {
  const HostDrive* best = nullptr;
  std::size_t best_len = 0;
  for (const auto& d : drives_) {
    const std::string_view mp = d.mount_point;
    // The "/" check keeps a drive at "/media/a" from claiming "/media/ab", while "/media/a" itself
    // and "/media/a/x" are inside.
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
    if (d.unc.empty() || unc_path.size() < d.unc.size()) continue;
    if (!SameName(unc_path.substr(0, d.unc.size()), d.unc)) continue;
    // "\\srv\data" must not match "\\srv\database", so the share has to end the path or be
    // followed by a separator.
    if (unc_path.size() != d.unc.size() && unc_path[d.unc.size()] != '\\') continue;
    // When both a share and a folder within it are mounted, the longer match is the closer mount.
    if (best == nullptr || d.unc.size() > best->unc.size()) best = &d;
  }
  return best;
}

}  // namespace dv
