/*
 * Holds the current shell in one pointer that is never null, so users of ShellService need no
 * check; drive type names are fixed text, independent of the installed shell.
 */
#include "platform/system/Shell.h"

#include "platform/base/WindowThread.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

// With no backend installed there are no icons and no type names.
class NullShell final : public Shell {
 public:
  ImageListHandle GetFileInfo(const std::string&, std::uint32_t, SHFILEINFO& info,
                              unsigned) override {
    // Clears whatever an earlier call left in a reused record.
    info = {};
    return 0;
  }
  std::string IconName(int) const override { return {}; }
};

NullShell null_shell;
Shell* current_shell = &null_shell;

}  // namespace

std::string_view DriveTypeName(unsigned type) {
  switch (type) {
    case DRIVE_REMOVABLE:
      return "Removable Disk";
    case DRIVE_REMOTE:
      return "Network Drive";
    case DRIVE_CDROM:
      return "CD Drive";
    case DRIVE_RAMDISK:
      return "RAM Disk";
    default:
      return "Local Disk";
  }
}

Shell& ShellService() { return *current_shell; }

Shell* InstallShell(Shell* shell) {
  CheckWindowThread("the shell installed");
  Shell* previous = current_shell;
  // Null brings the built-in shell back. The pointer is not owned, so a shell must outlive its
  // installation.
  current_shell = shell != nullptr ? shell : &null_shell;
  return previous;
}

}  // namespace dv
