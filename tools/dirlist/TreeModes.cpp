// The tree modes of dirlist: the drive level, and the folders the tree shows
// under one folder, read by the same tree component the application uses.
#include "tools/dirlist/TreeModes.h"

#include <cctype>

#include "dirtree/DirTree.h"
#include "platform/system/PathRules.h"
#include "platform/system/RunTime.h"
#include "tools/dirlist/DirListServices.h"

namespace dv {

namespace {

constexpr const char* kUsage =
    "usage: dirlist --drives\n"
    "       dirlist --tree [--hidden] [--system] [--unsorted] FOLDER\n";

bool IsWindowsForm(const std::string& text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
         text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// FOLDER in the platform's form ("C:\usr"), or empty when it cannot be formed.
std::string PlatformFolder(const DirListServices& services, const std::string& text) {
  if (!IsWindowsForm(text)) return services.FromSystemPath(text);
  PathContext context;
  context.CurrentDir = GetCurrentDir();
  const ResolvedPath resolved = ResolvePath(text, context);
  return resolved.Error == 0 ? resolved.Full : std::string();
}

void PrintDrives(TDirTree& tree, std::ostream& out) {
  for (int i = 0; i < tree.Items().TopLevelCount(); ++i) {
    const TTreeNode* node = tree.Items().TopLevelItem(i);
    out << node->Text() << '\t' << DirPathOf(node) << '\n';
  }
}

void PrintChildren(const TTreeNode& folder, std::ostream& out) {
  for (int i = 0; i < folder.Count(); ++i) {
    const TTreeNode* node = folder.Item(i);
    out << node->Text() << '\t' << DirPathOf(node) << '\t' << (node->HasChildren() ? "+" : "")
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
  const std::string path = PlatformFolder(services, folder);
  if (path.empty() || !DirectoryExists(path)) {
    err << "dirlist: no such folder: " << folder << "\n";
    return 1;
  }

  TDirTree tree(nullptr);
  tree.SetAttributes(attributes);
  tree.SetSort(sorted);
  tree.Loaded();
  TTreeNode* const node = tree.LocatePath(path, true);
  if (node == nullptr) {
    err << "dirlist: " << folder
        << " is not shown in the tree (hidden and system folders need --hidden, --system)\n";
    return 1;
  }
  PrintChildren(*node, out);
  return 0;
}

}  // namespace

bool IsTreeMode(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--drives" || args[0] == "--tree");
}

int RunTreeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!IsTreeMode(args) || (args[0] == "--drives" && args.size() != 1)) {
    err << kUsage;
    return 2;
  }
  const DirListServices services;
  if (args[0] == "--drives") {
    TDirTree tree(nullptr);
    tree.Loaded();
    PrintDrives(tree, out);
    return 0;
  }
  return TreeOf(args, services, out, err);
}

}  // namespace dv
