// dirlist on the Linux host.
#include "tools/dirlist/DirListServices.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"

namespace dv {

// The order of the members matters: shell and services refer to the ones above them. Destruction
// runs backwards, so services goes first, while the objects it points to still exist.
struct DirListServices::Backends {
  HostFileSystem fs;
  HostShell shell{fs};
  HostLocale locale;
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
  // "10s" and "abc" leave end on a character that is not the terminator. Writing !(seconds > 0)
  // also refuses NaN, and the upper bound refuses infinity and keeps the conversion below in
  // range.
  if (*end != 0 || !(seconds > 0) || seconds > 1e6) return std::nullopt;
  // Adding 0.5 rounds to the nearest millisecond: 0.0126 seconds gives 13.1, cut to 13.
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
}

}  // namespace

DirListServices::DirListServices() : backends_(std::make_unique<Backends>()) {
  // Without a usable limit the file system keeps its own default.
  if (const auto limit = TimeLimitFromEnvironment()) backends_->fs.SetTimeLimit(*limit);
}
// Defined here because unique_ptr needs the complete Backends to delete it, and the header only
// declares that type.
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
