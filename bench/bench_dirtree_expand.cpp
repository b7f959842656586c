// Expanding a real folder of 10,000 sub-folders, each holding one folder of
// its own so that every probe finds something, against a plain loop that
// reads the folder and opens each sub-folder until its first sub-folder.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"

namespace {

constexpr int kFolders = 10000;

// The folder under /tmp, made once and removed at exit.
class WideFolder {
 public:
  WideFolder() {
    char tmpl[] = "/tmp/dvbench-tree-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    path_ = tmpl;
    for (int i = 0; i < kFolders; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "folder_%05d", (i * 7919) % kFolders);
      names_.emplace_back(name);
      const std::string sub = path_ + "/" + name;
      if (mkdir(sub.c_str(), 0755) != 0 || mkdir((sub + "/inner").c_str(), 0755) != 0) std::abort();
    }
  }
  ~WideFolder() {
    for (const auto& n : names_) {
      const std::string sub = path_ + "/" + n;
      rmdir((sub + "/inner").c_str());
      rmdir(sub.c_str());
    }
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> names_;
};

WideFolder& Folder() {
  static WideFolder folder;
  return folder;
}

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool IsFolder(int dir, const dirent* e) {
  if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
  struct stat st;
  return fstatat(dir, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// The least any expansion must do: read the folder, and open each sub-folder
// until its first sub-folder.
void BM_PlainReadAndProbe(benchmark::State& state) {
  const std::string& base = Folder().Path();
  for (auto _ : state) {
    int marked = 0;
    DIR* dir = opendir(base.c_str());
    while (const dirent* e = readdir(dir)) {
      if (IsDots(e->d_name) || !IsFolder(dirfd(dir), e)) continue;
      const std::string sub = base + "/" + e->d_name;
      DIR* probe = opendir(sub.c_str());
      if (probe == nullptr) continue;
      while (const dirent* p = readdir(probe)) {
        if (!IsDots(p->d_name) && IsFolder(dirfd(probe), p)) {
          ++marked;
          break;
        }
      }
      closedir(probe);
    }
    closedir(dir);
    benchmark::DoNotOptimize(marked);
    state.counters["marked"] = marked;
  }
  state.SetItemsProcessed(state.iterations() * kFolders);
}
BENCHMARK(BM_PlainReadAndProbe)->Unit(benchmark::kMillisecond);

// The same reads through the platform's services, without a tree: the
// folder's search, a search of each sub-folder until its first sub-folder,
// and the two shell queries a node needs. What the tree adds is the rest.
void BM_PlatformReadAndProbe(benchmark::State& state) {
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  const std::string folder = fs.ToWindowsPath(Folder().Path()) + "\\";
  const auto first_sub_folder = [&fs](const std::string& path) {
    dv::FindData d;
    std::uint32_t error = 0;
    auto search = fs.FindFirstFile(path + "*.*", d, error);
    if (search) do {
        if ((d.Attributes & dv::FILE_ATTRIBUTE_DIRECTORY) != 0 && d.Name != "." && d.Name != "..")
          return true;
      } while (search->Next(d, error));
    return false;
  };
  for (auto _ : state) {
    int marked = 0;
    dv::FindData d;
    std::uint32_t error = 0;
    auto search = fs.FindFirstFile(folder + "*.*", d, error);
    if (search) do {
        if ((d.Attributes & dv::FILE_ATTRIBUTE_DIRECTORY) == 0 || d.Name == "." || d.Name == "..")
          continue;
        const std::string sub = folder + d.Name + "\\";
        dv::SHFILEINFO info;
        shell.GetFileInfo(sub, 0, info,
                          dv::SHGFI_DISPLAYNAME | dv::SHGFI_SYSICONINDEX | dv::SHGFI_SMALLICON);
        shell.GetFileInfo(sub, 0, info,
                          dv::SHGFI_OPENICON | dv::SHGFI_SYSICONINDEX | dv::SHGFI_SMALLICON);
        marked += first_sub_folder(sub) ? 1 : 0;
      } while (search->Next(d, error));
    benchmark::DoNotOptimize(marked);
    state.counters["marked"] = marked;
  }
  state.SetItemsProcessed(state.iterations() * kFolders);
}
BENCHMARK(BM_PlatformReadAndProbe)->Unit(benchmark::kMillisecond);

// The tree's expansion of the same folder: its nodes with names and icons,
// each probed for an expand mark, then sorted.
void BM_TreeExpand(benchmark::State& state) {
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  const dv::ScopedServices services(&fs, &shell);
  dv::TDirTree tree(nullptr);
  tree.Loaded();
  dv::TTreeNode* node = tree.LocatePath(fs.ToWindowsPath(Folder().Path()), false);
  if (node == nullptr) {
    state.SkipWithError("the folder is not in the tree");
    return;
  }
  for (auto _ : state) {
    node->Expand();
    state.PauseTiming();
    int marked = 0;
    for (int i = 0; i < node->Count(); ++i) marked += node->Item(i)->HasChildren() ? 1 : 0;
    state.counters["marked"] = marked;
    node->Collapse();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFolders);
}
BENCHMARK(BM_TreeExpand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
