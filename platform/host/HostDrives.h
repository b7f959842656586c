#pragma once
// The drive letters of the host: C: is the root file system, and every other
// mounted volume (a disk, removable medium, disc or network share) gets the
// next free letter from D: on, in mount order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostMounts.h"

namespace dv {

struct HostDrive {
  char letter = 'C';
  std::string mount_point;  // "/", "/media/user/MYUSB"
  std::string source;       // the mounted device or share
  std::string fs_type;
  unsigned type = 3;  // DRIVE_FIXED, DRIVE_REMOVABLE, ...
  std::string unc;    // "\\server\share" for a network share; empty otherwise
};

// A network file system: the mount is a share of another machine.
bool IsNetworkFileSystem(std::string_view fs_type);
// The mount is a volume of its own (a block device or a network share), not a
// pseudo file system or a view into part of another volume.
bool IsVolumeMount(const MountEntry& mount);
// Does the block device behind the mount hold removable media (sysfs "removable",
// or a device on usb)?
bool IsRemovableMount(const MountEntry& mount);
// The drive type of a volume mount; removable is the answer of the probe above.
unsigned DriveTypeOf(const MountEntry& mount, bool removable);
// The share in network-path form: "//srv/share" (smb) or "srv:/export" (nfs) give
// "\\srv\share" and "\\srv\export"; empty for other sources.
std::string UncOf(const MountEntry& mount);

class DriveTable {
 public:
  using RemovableProbe = std::function<bool(const MountEntry&)>;

  explicit DriveTable(RemovableProbe probe = IsRemovableMount);

  // Takes a new mount table. A volume that keeps its mount point keeps its
  // letter; a volume that is gone frees its letter; a new one gets the lowest
  // free letter. C: is always "/".
  void Update(const std::vector<MountEntry>& mounts);

  // The drives in letter order.
  const std::vector<HostDrive>& Drives() const { return drives_; }
  std::uint32_t Mask() const;
  // The drive of a letter (either case); nullptr when there is none.
  const HostDrive* Find(char letter) const;
  // The drive whose mount point is the longest leading part of an absolute,
  // normalised host path (on a "/" boundary); C: at the least.
  const HostDrive* Containing(std::string_view host_path) const;
  // The network drive whose share begins a network path ("\\srv\share\dir"),
  // compared ignoring letter case on a "\" boundary; nullptr when none.
  const HostDrive* ShareOf(std::string_view unc_path) const;

 private:
  RemovableProbe probe_;
  std::vector<HostDrive> drives_;
};

}  // namespace dv
