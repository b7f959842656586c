#include "platform/win32/Win32Shell.h"

#include "platform/win32/WindowsApi.h"

namespace dv {

ImageListHandle Win32Shell::GetFileInfo(const std::string& path, std::uint32_t attributes,
                                        dv::SHFILEINFO& info, unsigned flags) {
  SHFILEINFOA found{};
  const DWORD_PTR result = ::SHGetFileInfoA(path.c_str(), attributes, &found, sizeof found, flags);
  info.iIcon = found.iIcon;
  info.szDisplayName = found.szDisplayName;
  info.szTypeName = found.szTypeName;
  return static_cast<ImageListHandle>(result);
}

}  // namespace dv
