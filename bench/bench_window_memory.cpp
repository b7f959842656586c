// Peak memory of the window listing a huge folder: the main form on the host
// in the Qt window (offscreen), the folder chosen in the tree and its rows
// painted. The peak resident size is the process's own, so this program
// measures one listing per run.
//   bench_window_memory [--benchmark_filter=...]
// The folder is BENCH_HUGE_FOLDER when set, otherwise a folder of BENCH_FILES
// (default 1,000,000) empty files made in /dev/shm (or /tmp) and removed
// afterwards. bench/window_memory.sh runs it and checks the target.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "bench/QtBenchMain.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtListWindow.h"
#include "platform/services/Services.h"

namespace {

class Folder {
 public:
  Folder() {
    if (const char* given = std::getenv("BENCH_HUGE_FOLDER")) {
      path_ = given;
      return;
    }
    const char* count = std::getenv("BENCH_FILES");
    const int files = count != nullptr ? std::atoi(count) : 1000000;
    // A memory file system makes a million files in seconds.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string made = (base / "dvwinmem-XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr) std::abort();
    path_ = made_ = made;
    const int dir = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char name[32];
    for (int i = 1; i <= files; ++i) {
      std::snprintf(name, sizeof name, "file%07d.txt", i);
      const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      close(fd);
    }
    close(dir);
  }
  ~Folder() {
    std::error_code ignored;
    if (!made_.empty()) std::filesystem::remove_all(made_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_, made_;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WindowListingPeak(benchmark::State& state) {
  const Folder folder;
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::QtFrontEnd qt;
  dv::ScopedServices use(&fs, &shell, &locale, &qt);
  auto form = std::make_unique<dv::TForm1>(nullptr);
  form->Show();
  QApplication::processEvents();
  const double before = PeakMegabytes();
  double listed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    form->DirTree1->SetDirectory(fs.ToWindowsPath(folder.Path()));
    if (auto* window = dynamic_cast<dv::QtListWindow*>(form->FileListView1->Window())) {
      QApplication::processEvents();
      benchmark::DoNotOptimize(window->View()->viewport()->grab());
    }
    listed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(listed);
  }
  state.counters["rows"] = form->FileListView1->Items().Count();
  state.counters["listed_ms"] = 1000 * listed;
  state.counters["start_peak_MB"] = before;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_WindowListingPeak)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, "dvwinmem-runtime"); }
