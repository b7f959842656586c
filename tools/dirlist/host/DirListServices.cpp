// dirlist on the Linux host.
#include "tools/dirlist/DirListServices.h"

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "tools/dirlist/DirListTimeLimit.h"

namespace dv {

// The order of the members matters: shell is built from fs, and services takes the addresses of
// all three, so it comes last and is destroyed first, while they still exist.
struct DirListServices::Backends {
  HostFileSystem fs;
  HostShell shell{fs};
  HostLocale locale;
  ScopedServices services{&fs, &shell, &locale};
};

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {
  // Without a limit from the environment, fs keeps the one it was built with.
  if (const auto limit = TimeLimitFromEnvironment()) backends_->fs.SetTimeLimit(*limit);
}
// Defaulted here because deleting Backends needs its full definition.
DirListServices::~DirListServices() = default;

std::string DirListServices::FromSystemPath(const std::string& path) const {
  return backends_->fs.ToWindowsPath(path);
}

const char* DirListServices::FolderHelp() {
  return "FOLDER is\n"
         "written in drive form (C:\\usr\\share, where C: is /) or as a Linux path\n"
         "(/usr/share, or relative to the current directory).\n";
}

}  // namespace dv
