#pragma once
// The kernel's table of mounted file systems (/proc/self/mountinfo) as records.

#include <string>
#include <string_view>
#include <vector>

namespace dv {

struct MountEntry {
  unsigned dev_major = 0, dev_minor = 0;  // the device number ("8:1")
  std::string root;                       // the part of the file system mounted ("/" for all of it)
  std::string mount_point;                // where it is mounted, e.g. "/media/user/MYUSB"
  std::string fs_type;                    // "ext4", "vfat", "nfs4", "fuse.sshfs" ...
  std::string source;                     // "/dev/sdb1", "//server/share", "server:/export"
};

// Undoes the octal escapes of a mountinfo field ("\040" is a space, "\134" a backslash).
std::string UnescapeMountField(std::string_view field);

// Parses the text of /proc/self/mountinfo, in mount order. Malformed lines are passed over.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Reads and parses /proc/self/mountinfo; empty when it cannot be read.
std::vector<MountEntry> ReadMountInfo();

}  // namespace dv
