// What keeping the views true to the disk costs on the host: watching 1,000
// expanded tree nodes (setting the watches, and an idle delivery over them),
// and a refresh of a 100,000-entry folder (the list listed again with the
// person's sort, focus and selection put back) against a plain listing of
// the same folder. The refresh should stay within 1.2 times the listing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"

namespace {

// A temporary folder under /tmp, removed at exit.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/dvwatch-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// 1,000 folders, each with one sub-folder (so each can be expanded).
const std::string& ThousandFolders() {
  static TempFolder folder;
  static const bool made = [] {
    for (int i = 0; i < 1000; ++i) {
      const std::string dir = folder.Path() + "/d" + std::to_string(i);
      if (mkdir(dir.c_str(), 0755) != 0 || mkdir((dir + "/s").c_str(), 0755) != 0) std::abort();
    }
    return true;
  }();
  (void)made;
  return folder.Path();
}

// 100,000 small files.
const std::string& BigFolder() {
  static TempFolder folder;
  static const bool made = [] {
    const int dir = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 100000; ++i) {
      const std::string name = "file_" + std::to_string(i) + (i % 2 != 0 ? ".txt" : ".dat");
      const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      close(fd);
    }
    close(dir);
    return true;
  }();
  (void)made;
  return folder.Path();
}

struct Host {
  dv::HostFileSystem fs;
  dv::HostShell shell{fs};
  dv::HeadlessFrontEnd front{dv::HeadlessFrontEnd::Options{false, nullptr}};
  dv::HostFolderWatcher watcher{fs};
  dv::ScopedServices services{&fs, &shell, nullptr, &front, &watcher};
};

// A tree with the 1,000 folders expanded under their parent.
void ExpandAll(dv::TDirTree& tree, const std::string& windows_root) {
  tree.Loaded();
  dv::TTreeNode* top = tree.LocatePath(windows_root, true);
  if (top == nullptr) std::abort();
  for (int i = 0; i < top->Count(); ++i) top->Item(i)->Expand();
}

void BM_WatchThousandExpandedNodes(benchmark::State& state) {
  Host host;
  const std::string root = host.fs.ToWindowsPath(ThousandFolders());
  dv::TDirTree tree(nullptr);
  ExpandAll(tree, root);
  for (auto _ : state) {
    tree.SetWatchChanges(true);
    benchmark::DoNotOptimize(&tree);
    state.PauseTiming();
    tree.SetWatchChanges(false);
    state.ResumeTiming();
  }
  state.counters["nodes"] = 1000;
}
BENCHMARK(BM_WatchThousandExpandedNodes)->Unit(benchmark::kMillisecond);

void BM_IdleDeliveryOverThousandWatches(benchmark::State& state) {
  Host host;
  const std::string root = host.fs.ToWindowsPath(ThousandFolders());
  dv::TDirTree tree(nullptr);
  ExpandAll(tree, root);
  tree.SetWatchChanges(true);
  for (auto _ : state) benchmark::DoNotOptimize(host.watcher.Deliver());
}
BENCHMARK(BM_IdleDeliveryOverThousandWatches)->Unit(benchmark::kMicrosecond);

// The list of the big folder, by size, with a row focused and selected.
struct BigListing {
  explicit BigListing(Host& host) {
    list.ChangeDirectory(host.fs.ToWindowsPath(BigFolder()));
    list.SetFileType(dv::TFileType{dv::ftDirectory, dv::ftNormal});
    list.SetHeader(dv::THeaderType{dv::hdrSize, dv::hdrType, dv::hdrDateTime, dv::hdrAttr});
  }
  dv::TFileListView list{nullptr};
};

void BM_PlainListingOfHundredThousand(benchmark::State& state) {
  Host host;
  BigListing l(host);
  for (auto _ : state) l.list.UpdateFileList();
  state.counters["rows"] = l.list.Items().Count();
}
BENCHMARK(BM_PlainListingOfHundredThousand)->Unit(benchmark::kMillisecond);

void BM_RefreshOfHundredThousand(benchmark::State& state) {
  Host host;
  BigListing l(host);
  l.list.SetWatchChanges(true);
  l.list.ClickColumn(0);  // names descending: the order a refresh must put back
  dv::TListItem* row = l.list.Items().Item(l.list.Items().Count() / 2);
  row->SetSelected(true);
  row->SetFocused(true);
  for (auto _ : state) l.list.Refresh();
  state.counters["rows"] = l.list.Items().Count();
}
BENCHMARK(BM_RefreshOfHundredThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
