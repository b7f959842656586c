// The whole dirlist command.

#include "tools/dirlist/DirListCommand.h"

#include <algorithm>
#include <cctype>

#include "tools/dirlist/DirListErrors.h"
#include "tools/dirlist/DirListOptions.h"
#include "tools/dirlist/DirListRun.h"
#include "tools/dirlist/DirListServices.h"
#include "tools/dirlist/TreeModes.h"

namespace dv {
namespace {

bool IsDriveForm(const std::string& text) {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
         text[1] == ':';
}

// The position of --drives or --tree, which take the rest of the line as their
// own wherever they stand (but not as the value of a listing option).
std::size_t TreeModeAt(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mask" || a == "--type" || a == "--header" || a == "--click")
      ++i;
    else if (a == "--")
      break;
    else if (a == "--drives" || a == "--tree")
      return i;
  }
  return args.size();
}

}  // namespace

std::string PlatformFolder(const DirListServices& services, const std::string& typed) {
  if (typed.empty() || IsDriveForm(typed)) return typed;
  return services.FromSystemPath(typed);
}

int RunDirList(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  if (const std::size_t at = TreeModeAt(args); at < args.size()) {
    const auto mode = args.begin() + static_cast<std::ptrdiff_t>(at);
    std::rotate(args.begin(), mode, mode + 1);
    return RunTreeMode(args, out, err);
  }

  DirListOptions options;
  try {
    options = ParseDirListArgs(args);
  } catch (const EDirListUsage& e) {
    err << "dirlist: " << e.Message() << '\n';
    return 2;
  }
  if (options.Help) {
    out << DirListUsage();
    return OutputWritten(out, err) ? 0 : 1;
  }

  const DirListServices services;
  // Without a folder, the current one, named as "." names it: one the
  // platform cannot name (removed, or holding a "\\") is an error, not the
  // last folder the platform knew.
  const std::string folder =
      PlatformFolder(services, options.Folder.empty() ? std::string(".") : options.Folder);
  if (folder.empty()) {
    if (options.Folder.empty())
      err << "dirlist: the current folder cannot be named as a drive path\n";
    else
      err << "dirlist: " << options.Folder << ": cannot be named as a drive path\n";
    return 1;
  }
  return RunListing(options, folder, out, err);
}

}  // namespace dv
