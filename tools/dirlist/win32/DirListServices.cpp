// dirlist on Windows: the system's paths are already the platform's.
#include "tools/dirlist/DirListServices.h"

#include <chrono>
#include <cstdlib>
#include <optional>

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

namespace {

// The time limit the environment asks for, in seconds; none when it is not
// a positive number.
std::optional<std::chrono::milliseconds> TimeLimitFromEnvironment() {
  const char* text = std::getenv("DIRLIST_TIME_LIMIT");
  if (text == nullptr || *text == 0) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != 0 || !(seconds > 0) || seconds > 1e6) return std::nullopt;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
}

}  // namespace

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {
  if (const auto limit = TimeLimitFromEnvironment()) backends_->fs.SetTimeLimit(*limit);
}
DirListServices::~DirListServices() = default;

std::string DirListServices::FromSystemPath(const std::string& path) const { return path; }

const char* DirListServices::FolderHelp() {
  return "FOLDER is\n"
         "a Windows path: a drive (D:), a folder on a drive (C:\\Users\\Public), a\n"
         "folder of the current drive (\\Windows) or one relative to the current\n"
         "folder (Documents, ..\\Music).\n";
}

}  // namespace dv
