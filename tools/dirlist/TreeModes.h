#pragma once
// The tree modes of dirlist, on the host's drives and folders:
//   --drives                                          the drive level
//   --tree [--hidden] [--system] [--unsorted] FOLDER  the folders shown under
//                                                     FOLDER once it is expanded
// FOLDER is written C:\usr or as a host path (/usr, relative ones from the
// current directory).

#include <ostream>
#include <string>
#include <vector>

namespace dv {

// Does args (the command's arguments, without the program name) ask for a tree mode?
bool IsTreeMode(const std::vector<std::string>& args);

// Runs the mode that args ask for: each node on a line of its own, in the
// tree's order: the node's text, a tab and its path; --tree adds a tab and
// "+" when the node shows an expand mark. Errors go to err with a non-zero
// result (2 for a bad command line, 1 for a folder that cannot be shown).
int RunTreeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dv
