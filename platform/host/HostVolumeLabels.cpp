/*
 * Finds a volume's label by resolving the entries of udev's by-label folder until one leads to the
 * same real path as the device, then decoding that entry's name.
 */
#include "platform/host/HostVolumeLabels.h"

#include <dirent.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace dv {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty on failure. VolumeLabel gives up on an empty target, so a dangling label link can never
// compare equal to it.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace

std::string UnescapeUdevName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // An escape needs all four characters; a cut-off or non-hex one is copied as it stands. For
    // "\x20" the digits give 2 * 16 + 0 = 32, a blank.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        HexDigit(name[i + 2]) >= 0 && HexDigit(name[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string VolumeLabel(const std::string& device) {
  if (!device.starts_with("/dev/")) return {};
  const std::string target = RealPath(device);
  if (target.empty()) return {};
  const std::string folder = "/dev/disk/by-label";
  const DirHandle dir(opendir(folder.c_str()));
  if (!dir) return {};
  while (const dirent* e = readdir(dir.get())) {
    if (e->d_name[0] == '.') continue;
    if (RealPath(folder + "/" + e->d_name) == target) return UnescapeUdevName(e->d_name);
  }
  return {};
}

}  // namespace dv
