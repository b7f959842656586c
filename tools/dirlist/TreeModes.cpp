// The tree modes of dirlist: the drive level, and the folders the tree shows
// under one folder, read by the same tree component the application uses.
#include "tools/dirlist/TreeModes.h"

#include "dirtree/DirTree.h"
#include "dirtree/FolderScan.h"
#include "platform/base/Exceptions.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"
#include "tools/dirlist/DirListCommand.h"
#include "tools/dirlist/DirListErrors.h"
#include "tools/dirlist/DirListEscape.h"
#include "tools/dirlist/DirListServices.h"
#include "tools/dirlist/SearchErrors.h"
#include "tools/dirlist/StandardStreams.h"

namespace dv {

namespace {

constexpr const char* kUsage =
    "usage: dirlist --drives\n"
    "       dirlist --tree [--hidden] [--system] [--unsorted] FOLDER\n";

void PrintDrives(TDirTree& tree, std::ostream& out) {
  for (int i = 0; i < tree.Items().TopLevelCount(); ++i) {
    const TTreeNode* node = tree.Items().TopLevelItem(i);
    out << TsvField(node->Text(), OutputCoding()) << '\t'
        << TsvPath(DirPathOf(node), OutputCoding()) << '\n';
  }
}

void PrintChildren(const TTreeNode& folder, std::ostream& out) {
  for (int i = 0; i < folder.Count(); ++i) {
    const TTreeNode* node = folder.Item(i);
    out << TsvField(node->Text(), OutputCoding()) << '\t'
        << TsvPath(DirPathOf(node), OutputCoding()) << '\t' << (node->HasChildren() ? "+" : "")
        << '\n';
  }
}

int TreeOf(const std::vector<std::string>& args, const DirListServices& services, std::ostream& out,
           std::ostream& err) {
  TAttributeSet attributes{};
  bool sorted = true;
  std::string folder;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--hidden") {
      attributes.Include(daHidden);
    } else if (arg == "--system") {
      attributes.Include(daSystem);
    } else if (arg == "--unsorted") {
      sorted = false;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      err << "dirlist: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      err << "dirlist: --tree takes one folder\n" << kUsage;
      return 2;
    }
  }
  if (folder.empty()) {
    err << "dirlist: --tree needs a folder\n" << kUsage;
    return 2;
  }
  const std::string typed = PlatformFolder(services, folder);
  std::uint32_t error = 0;
  const std::uint32_t found =
      typed.empty() ? INVALID_FILE_ATTRIBUTES : FileSys().GetFileAttributes(typed, error);
  // A folder that does not answer is not said to be missing.
  if (error == ERROR_SEM_TIMEOUT) {
    err << "dirlist: " << folder << ": " << ErrorText(error) << "\n";
    return 1;
  }
  if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    err << "dirlist: no such folder: " << folder << "\n";
    return 1;
  }
  // Entered for a moment, so that the tree walks to the folder's full path
  // whichever form it was typed in (C:, a relative path), as the listing does.
  const CurrentDirGuard keep;
  std::string path;
  try {
    ChDir(typed);
    path = GetCurrentDir();
  } catch (const Exception& e) {
    err << "dirlist: " << folder << ": " << ErrorText(e) << "\n";
    return 1;
  }

  const SearchErrors watch;
  TDirTree tree(nullptr);
  tree.SetAttributes(attributes);
  tree.SetSort(sorted);
  tree.Loaded();
  TTreeNode* const node = tree.LocatePath(path, true);
  if (node == nullptr) {
    // A folder on the way that could not be read hides the rest of the way.
    std::size_t cut = path.size();
    while (cut > 0 && (cut = path.rfind('\\', cut - 1)) != std::string::npos) {
      const std::string above = path.substr(0, cut + 1);
      if (const std::uint32_t error = watch.ErrorOf(above); error != 0) {
        err << "dirlist: " << folder << ": cannot read " << above << ": " << ErrorText(error)
            << "\n";
        return 1;
      }
    }
    err << "dirlist: " << folder
        << " is not shown in the tree (hidden and system folders need --hidden, --system)\n";
    return 1;
  }
  // A folder the probe found nothing in was not read by its expansion: its
  // own search tells whether it can be read.
  if (node->Count() == 0)
    ScanSubDirs(DirPathOf(node), tree.SearchAttr(), [](const std::string&) { return false; });
  if (const std::uint32_t error = watch.ErrorOf(DirPathOf(node)); error != 0) {
    err << "dirlist: " << folder << ": " << ErrorText(error) << "\n";
    return 1;
  }
  PrintChildren(*node, out);
  return OutputWritten(out, err) ? 0 : 1;
}

}  // namespace

bool IsTreeMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--drives" || args[0] == "--tree");
}

int RunTreeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --drives takes no further arguments, while those of --tree are checked in TreeOf. This comes
  // before the services are created, so a refused command line installs nothing.
  if (!IsTreeMode(args) || (args[0] == "--drives" && args.size() != 1)) {
    err << kUsage;
    return 2;
  }
  // Must exist before a tree is made and outlive it, as the tree reads through the installed
  // services. TreeOf also uses it to convert the typed folder.
  const DirListServices services;
  if (args[0] == "--drives") {
    TDirTree tree(nullptr);
    tree.Loaded();
    PrintDrives(tree, out);
    return OutputWritten(out, err) ? 0 : 1;
  }
  return TreeOf(args, services, out, err);
}

}  // namespace dv
