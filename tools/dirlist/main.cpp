// dirlist: lists a folder of the host with the file list component, or the
// drives and folders with the directory tree (--drives, --tree).

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "tools/dirlist/DirListOptions.h"
#include "tools/dirlist/DirListRun.h"
#include "tools/dirlist/TreeModes.h"

namespace {

bool IsDriveForm(const std::string& text) {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
         text[1] == ':';
}

int ListFolder(const std::vector<std::string>& args) {
  dv::DirListOptions options;
  try {
    options = dv::ParseDirListArgs(args);
  } catch (const dv::EDirListUsage& e) {
    std::cerr << "dirlist: " << e.Message() << '\n';
    return 2;
  }
  if (options.Help) {
    std::cout << dv::DirListUsage();
    return 0;
  }

  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  const dv::ScopedServices services(&fs, &shell, &locale);

  std::string folder = options.Folder;
  if (!folder.empty() && !IsDriveForm(folder)) {
    folder = fs.ToWindowsPath(options.Folder);
    if (folder.empty()) {
      std::cerr << "dirlist: " << options.Folder << ": cannot be named as a drive path\n";
      return 1;
    }
  }
  return dv::RunListing(options, folder, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  // The tree modes take the rest of the line as their own, wherever they are
  // named (but not as the value of a listing option).
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mask" || a == "--type" || a == "--header" || a == "--click") {
      ++i;
    } else if (a == "--") {
      break;
    } else if (a == "--drives" || a == "--tree") {
      std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i),
                  args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return dv::RunTreeMode(args, std::cout, std::cerr);
    }
  }
  return ListFolder(args);
}
