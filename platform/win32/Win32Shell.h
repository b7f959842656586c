#pragma once
// The shell's names and icons from SHGetFileInfoA: display names, type names
// and the system image lists, whose handles are the image-list handles the
// components share (and never destroy).

#include <string>

#include "platform/system/Shell.h"

namespace dv {

class Win32Shell final : public Shell {
 public:
  ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                              unsigned flags) override;
  // The system lists hold pictures, not theme names.
  std::string IconName(int) const override { return {}; }
};

}  // namespace dv
