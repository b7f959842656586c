#pragma once
// Volume labels of block devices, as udev lists them in /dev/disk/by-label.

#include <string>
#include <string_view>

namespace dv {

// Undoes udev's "\xHH" escapes in a by-label name ("MY\x20USB" is "MY USB").
std::string UnescapeUdevName(std::string_view name);

// The label of the volume on a device ("/dev/sdb1"); empty when it has none
// or the device is not a block device.
std::string VolumeLabel(const std::string& device);

}  // namespace dv
