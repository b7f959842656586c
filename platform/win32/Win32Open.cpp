#include "platform/win32/Win32Open.h"

#include "platform/base/Exceptions.h"
#include "platform/win32/Win32FileSystem.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

void ShellOpen(const std::string& path) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = "open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (::ShellExecuteExA(&info)) return;
  // Read at once, before another system call can replace it.
  const DWORD error = ::GetLastError();
  Win32FileSystem fs;
  throw Exception(path + ": " + fs.ErrorMessage(error));
}

}  // namespace dv
