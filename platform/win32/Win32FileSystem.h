#pragma once
// The file-system services on the Win32 API itself: drives, attributes, the
// directory search and the current folder, with the system's error codes
// passed through unchanged.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/FileSystem.h"

namespace dv {

class Win32FileSystem final : public FileSystem {
 public:
  std::uint32_t GetLogicalDrives() override;
  unsigned GetDriveType(const std::string& root) override;
  std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) override;
  std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                            std::uint32_t& error) override;
  std::string GetCurrentDirectory() override;
  std::uint32_t SetCurrentDirectory(const std::string& path) override;
  // FormatMessageA's text in the user's language, without the line end.
  std::string ErrorMessage(std::uint32_t code) override;
};

}  // namespace dv
