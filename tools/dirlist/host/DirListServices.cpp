// dirlist on the Linux host.
#include "tools/dirlist/DirListServices.h"

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"

namespace dv {

struct DirListServices::Backends {
  HostFileSystem fs;
  HostShell shell{fs};
  HostLocale locale;
  ScopedServices services{&fs, &shell, &locale};
};

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {}
DirListServices::~DirListServices() = default;

std::string DirListServices::FromSystemPath(const std::string& path) const {
  return backends_->fs.ToWindowsPath(path);
}

}  // namespace dv
