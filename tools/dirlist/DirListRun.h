#pragma once
// dirlist's listing mode over the installed services.

#include <ostream>
#include <string>

#include "tools/dirlist/DirListOptions.h"

namespace dv {

// Lists folder (in the platform's form; empty: the current folder) through a
// TFileListView set up from options, applies the clicks and writes the
// output. Returns 0; 1 when the folder cannot be listed, 2 for a click on a
// column that does not exist, after writing the error to err.
int RunListing(const DirListOptions& options, const std::string& folder, std::ostream& out,
               std::ostream& err);

}  // namespace dv
