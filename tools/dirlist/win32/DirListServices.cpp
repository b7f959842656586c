// dirlist on Windows: the system's paths are already the platform's.
#include "tools/dirlist/DirListServices.h"

#include "platform/services/Services.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32Shell.h"

namespace dv {

struct DirListServices::Backends {
  Win32FileSystem fs;
  Win32Shell shell;
  Win32Locale locale;
  ScopedServices services{&fs, &shell, &locale};
};

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {}
DirListServices::~DirListServices() = default;

std::string DirListServices::FromSystemPath(const std::string& path) const { return path; }

}  // namespace dv
