#pragma once
// The whole dirlist command: the tree modes, or a listing of a folder with the
// platform's file system, shell names and locale installed (DirListServices).

#include <ostream>
#include <string>
#include <vector>

namespace dv {

class DirListServices;

// The folder as the platform names it: a drive form (C:\usr\share) as it is,
// any other text as a path of the system (on Linux absolute, or relative to
// the process's current directory); empty for an empty text or a path that
// cannot be named.
std::string PlatformFolder(const DirListServices& services, const std::string& typed);

// Runs dirlist with args (without the program's name); returns the exit status.
int RunDirList(std::vector<std::string> args, std::ostream& out, std::ostream& err);

}  // namespace dv
