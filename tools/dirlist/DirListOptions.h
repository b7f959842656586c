#pragma once
// The command line of dirlist's listing mode.

#include <string>
#include <vector>

#include "filelist/FileTypes.h"
#include "platform/base/Exceptions.h"

namespace dv {

// A command line that cannot be used; the message says why.
class EDirListUsage : public Exception {
 public:
  using Exception::Exception;
};

enum class DirListFormat {
  Table,   // aligned columns under the captions, then the counts
  Tsv,     // the rows' texts, tab-separated, nothing else
  Totals,  // the three counts, tab-separated
};

struct DirListOptions {
  std::string Folder;  // as typed; empty: the current folder
  std::string Mask = "*.*";
  TFileType FileType{ftDirectory, ftNormal};
  THeaderType Header{hdrSize, hdrType, hdrDateTime, hdrAttr};
  bool DisplaySizeasKB = true;
  std::vector<int> Clicks;  // columns clicked after the listing, in order
  DirListFormat Format = DirListFormat::Table;
  bool Help = false;
};

// Reads the arguments (without the program's name); EDirListUsage for a bad one.
DirListOptions ParseDirListArgs(const std::vector<std::string>& args);

// The text of --help, with the system's way of naming a folder.
std::string DirListUsage();

}  // namespace dv
