// The file list on the host: a listing with all columns through TFileListView
// and the host backends, against a plain loop of readdir, fstatat and one
// formatted line per entry over the same folder; and a click sort of 100,000
// rows by a column (by the click and by the compare routines through
// CustomSort) against std::sort by strcmp of the same texts (each from
// the rows' order after a listing, in the direction of a first click).
//
// The folders (10,000 and 100,000 empty files with a mix of extensions) are
// made in a fresh temporary folder ($TMPDIR or /tmp) and removed at the end.
// After the runs the ratios that the targets speak of are printed:
//   listing / plain loop (each size), listing 100,000 / 10,000, click / std::sort.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "filelist/ColumnSort.h"
#include "filelist/FileListView.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/services/Services.h"
#include "platform/system/RunTime.h"

namespace {

constexpr const char* kExtensions[] = {".txt", ".log", ".cpp", ".h", ".png", ".tar.gz", ""};

// The temporary folders, made when first asked for.
class Folders {
 public:
  ~Folders() {
    if (!root_.empty())
      nftw(
          root_.c_str(),
          [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 64,
          FTW_DEPTH | FTW_PHYS);
  }

  const std::string& Of(int files) {
    auto& folder = made_[files];
    if (folder.empty()) folder = Make(files);
    return folder;
  }

 private:
  std::string Make(int files) {
    if (root_.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern =
          std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/bench_filelist.XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
      root_ = pattern;
    }
    const std::string folder = root_ + "/n" + std::to_string(files);
    if (mkdir(folder.c_str(), 0755) != 0) throw std::runtime_error("mkdir failed: " + folder);
    // Names in no particular order, so that sorting them is real work.
    std::uint32_t x = 12345;
    char name[64];
    for (int i = 0; i < files; ++i) {
      x = x * 1664525u + 1013904223u;
      std::snprintf(name, sizeof name, "/f%08x-%d%s", x, i,
                    kExtensions[i % (sizeof kExtensions / sizeof *kExtensions)]);
      const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
      if (fd < 0) throw std::runtime_error("cannot create files in " + folder);
      ::close(fd);
    }
    return folder;
  }

  std::string root_;
  std::map<int, std::string> made_;
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

// The host backends and a list of host_folder with all columns, listed once.
struct HostList {
  explicit HostList(const std::string& host_folder)
      : shell(fs), services(&fs, &shell, &locale), folder(Enter(fs, host_folder)), list(nullptr) {
    list.SetDesigning(true);
    list.SetFileType(dv::TFileType{dv::ftDirectory, dv::ftNormal});
    list.SetHeader(dv::THeaderType{dv::hdrSize, dv::hdrType, dv::hdrDateTime, dv::hdrAttr});
    list.SetDesigning(false);
    list.HandleNeeded();  // the window's creation lists the folder
  }

  dv::HostFileSystem fs;
  dv::HostShell shell;
  dv::HostLocale locale;
  dv::ScopedServices services;
  std::string folder;  // made current before the list takes it as its own
  dv::TFileListView list;

 private:
  static std::string Enter(dv::HostFileSystem& fs, const std::string& host_folder) {
    std::string folder = fs.ToWindowsPath(host_folder);
    dv::ChDir(folder);
    return folder;
  }
};

void ListingFileListView(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  HostList host(TheFolders().Of(files));
  for (auto _ : state) host.list.UpdateFileList();
  state.counters["rows"] = host.list.Items().Count();
  state.SetItemsProcessed(state.iterations() * files);
}

// What a hand-written listing does: every entry's status and one line of text.
void ListingPlainLoop(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const std::string folder = TheFolders().Of(files);
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<std::string> lines;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) throw std::runtime_error("opendir failed");
    const int fd = dirfd(dir);
    char line[512];
    while (const dirent* e = readdir(dir)) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      struct tm tm;
      localtime_r(&st.st_mtime, &tm);
      std::snprintf(line, sizeof line, "%s\t%13lld\t%04d/%02d/%02d  %02d:%02d:%02d\t%c%c",
                    e->d_name, static_cast<long long>(st.st_size), tm.tm_year + 1900, tm.tm_mon + 1,
                    tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, S_ISDIR(st.st_mode) ? 'D' : '-',
                    (st.st_mode & S_IWUSR) != 0 ? '-' : 'R');
      lines.emplace_back(line);
    }
    closedir(dir);
    rows = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * files);
}

// Every iteration starts from the rows of a fresh listing (caption order) and
// makes the first click on the column: descending for "File Name", ascending
// for the others. Putting the rows back is not timed.
void ClickSortFileListView(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const int column = static_cast<int>(state.range(1));
  HostList host(TheFolders().Of(files));
  const bool first = host.list.SortAscending(column);
  for (auto _ : state) {
    state.PauseTiming();
    if (host.list.SortAscending(column) != first) host.list.ClickColumn(column);
    host.list.AlphaSort();
    state.ResumeTiming();
    host.list.ClickColumn(column);
  }
  state.SetItemsProcessed(state.iterations() * files);
}

// The same first order through CustomSort and the compare routines, which
// compare two rows' texts at each step instead of sorting by keys.
void RoutineSortFileListView(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const int column = static_cast<int>(state.range(1));
  HostList host(TheFolders().Of(files));
  const dv::ColumnCompareRoutine routine =
      dv::ColumnCompare(column, host.list.SortAscending(column));
  for (auto _ : state) {
    state.PauseTiming();
    host.list.AlphaSort();
    state.ResumeTiming();
    host.list.CustomSort(routine, 0);
  }
  state.SetItemsProcessed(state.iterations() * files);
}

void ClickSortStdSort(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const int column = static_cast<int>(state.range(1));
  std::vector<std::string> texts;  // in the caption order of the listing
  bool ascending = true;
  {
    HostList host(TheFolders().Of(files));
    ascending = host.list.SortAscending(column);
    for (int i = 0; i < host.list.Items().Count(); ++i) {
      const dv::TListItem& row = *host.list.Items()[i];
      texts.emplace_back(column == 0 ? std::string_view(row.CaptionView())
                                     : row.SubItems().StringView(column - 1));
    }
  }
  std::vector<const char*> listed;
  for (const std::string& t : texts) listed.push_back(t.c_str());
  std::vector<const char*> order;
  for (auto _ : state) {
    state.PauseTiming();
    order = listed;
    state.ResumeTiming();
    if (ascending)
      std::sort(order.begin(), order.end(),
                [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    else
      std::sort(order.begin(), order.end(),
                [](const char* a, const char* b) { return std::strcmp(a, b) > 0; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * files);
}

// Prints the runs as usual, then the ratios between them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // One time per benchmark: its run, or with repetitions their median.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        times_.try_emplace(run.run_name.str(), run.GetAdjustedRealTime());
      else if (run.aggregate_name == "median")
        times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::cout << "\nRatios (real time):\n";
    Ratio("listing / plain loop, 10,000", "Listing/FileListView/10000/real_time",
          "Listing/PlainLoop/10000/real_time", 1.3);
    Ratio("listing / plain loop, 100,000", "Listing/FileListView/100000/real_time",
          "Listing/PlainLoop/100000/real_time", 1.3);
    Ratio("listing 100,000 / 10,000", "Listing/FileListView/100000/real_time",
          "Listing/FileListView/10000/real_time", 11);
    Ratio("plain loop 100,000 / 10,000", "Listing/PlainLoop/100000/real_time",
          "Listing/PlainLoop/10000/real_time", 0);
    for (const char* column : {"0", "1", "2", "3"})
      Ratio(std::string("click sort / std::sort, column ") + column,
            std::string("ClickSort/FileListView/100000/") + column + "/real_time",
            std::string("ClickSort/StdSortStrcmp/100000/") + column + "/real_time", 3);
  }

 private:
  void Ratio(const std::string& what, const std::string& a, const std::string& b, double target) {
    const auto ia = times_.find(a), ib = times_.find(b);
    if (ia == times_.end() || ib == times_.end() || ib->second <= 0) return;
    const double r = ia->second / ib->second;
    std::printf("  %-40s %7.2f", what.c_str(), r);
    if (target > 0) std::printf("   (target <= %g: %s)", target, r <= target ? "met" : "missed");
    std::printf("\n");
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const int n : {10000, 100000}) {
    benchmark::RegisterBenchmark("Listing/FileListView", ListingFileListView)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Listing/PlainLoop", ListingPlainLoop)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const int column : {0, 1, 2, 3}) {
    benchmark::RegisterBenchmark("ClickSort/FileListView", ClickSortFileListView)
        ->Args({100000, column})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ClickSort/CompareRoutine", RoutineSortFileListView)
        ->Args({100000, column})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ClickSort/StdSortStrcmp", ClickSortStdSort)
        ->Args({100000, column})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
