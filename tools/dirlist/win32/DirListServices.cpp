// dirlist on Windows: the system's paths are already the platform's.
#include "tools/dirlist/DirListServices.h"

#include "platform/services/Services.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32Shell.h"
#include "tools/dirlist/DirListTimeLimit.h"

namespace dv {

// services holds pointers to the three members above it, so it must stay last: members are
// destroyed in reverse order, and it then goes before what it points to.
struct DirListServices::Backends {
  Win32FileSystem fs;
  Win32Shell shell;
  Win32Locale locale;
  ScopedServices services{&fs, &shell, &locale};
};

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {
  // An empty result leaves fs as it was constructed; SetTimeLimit is not called.
  if (const auto limit = TimeLimitFromEnvironment()) backends_->fs.SetTimeLimit(*limit);
}
// Defaulted below Backends, whose complete type its deletion needs.
DirListServices::~DirListServices() = default;

std::string DirListServices::FromSystemPath(const std::string& path) const { return path; }

// The text is a literal, so callers must not free it.
const char* DirListServices::FolderHelp() {
  return "FOLDER is\n"
         "a Windows path: a drive (D:), a folder on a drive (C:\\Users\\Public), a\n"
         "folder of the current drive (\\Windows) or one relative to the current\n"
         "folder (Documents, ..\\Music).\n";
}

}  // namespace dv
