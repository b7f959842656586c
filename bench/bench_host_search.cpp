// The cost of listing a large real folder through the host search, against a
// plain readdir + fstatat loop over the same folder, and the shell's cost per
// listed entry.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileTypes.h"
#include "platform/host/HostShell.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Shell.h"

namespace {

// Sets both the number of files made and the item count behind the items-per-second figures, so
// the two change together.
constexpr int kFiles = 100000;
// The length must stay in step with the i % 7 that picks from this table.
constexpr const char* kExtensions[] = {".txt", ".png", ".cpp", ".pdf", ".tar.gz", "", ".zzq"};

// A folder of kFiles small files under /tmp, made once and removed at exit.
class BigFolder {
 public:
  BigFolder() {
    char tmpl[] = "/tmp/dvbench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    path_ = tmpl;
    const int dir = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kFiles; ++i) {
      // File 4 becomes file_4.tar.gz and file 5 plain file_5, as entry 5 is empty; file 7 starts
      // the cycle again with .txt.
      std::string name = "file_" + std::to_string(i) + kExtensions[i % 7];
      const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      // Every third file, from file 0 on, holds 4 bytes and the others stay empty: 33,334 files,
      // 133,336 bytes in all.
      if (i % 3 == 0 && write(fd, "data", 4) != 4) std::abort();
      close(fd);
      names_.push_back(std::move(name));
    }
    close(dir);
  }
  // rmdir removes only an empty folder, so each recorded name is unlinked first.
  ~BigFolder() {
    const int dir = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& n : names_) unlinkat(dir, n.c_str(), 0);
    close(dir);
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::string path_;
  std::vector<std::string> names_;
};

// The static is built on the first call, so a run filtered to BM_TypeNameUncached makes no files.
// The other benchmarks call this before their timed loops, which keeps the building out of the
// figures.
BigFolder& Folder() {
  static BigFolder folder;
  return folder;
}

void BM_ReaddirFstatat(benchmark::State& state) {
  const std::string& path = Folder().Path();
  for (auto _ : state) {
    DIR* dir = opendir(path.c_str());
    const int fd = dirfd(dir);
    std::uint64_t total = 0;
    int n = 0;
    // readdir also returns "." and "..", so entries comes to kFiles + 2.
    while (const dirent* e = readdir(dir)) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, 0) == 0) total += static_cast<std::uint64_t>(st.st_size);
      ++n;
    }
    closedir(dir);
    benchmark::DoNotOptimize(total);
    state.counters["entries"] = n;
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReaddirFstatat)->Unit(benchmark::kMillisecond);

void ListThroughSearch(benchmark::State& state, const char* name_pattern) {
  dv::HostFileSystem fs;
  const std::string pattern = fs.ToWindowsPath(Folder().Path()) + "\\" + name_pattern;
  for (auto _ : state) {
    dv::FindData d;
    std::uint32_t error = 0;
    auto search = fs.FindFirstFile(pattern, d, error);
    std::uint64_t total = 0;
    int n = 0;
    // FindFirstFile has already put the first match in d, so the body runs before Next is asked
    // for another. With no search object the loop is skipped and entries is 0.
    if (search) do {
        total += d.Size + d.Time + d.Attributes;
        ++n;
      } while (search->Next(d, error));
    benchmark::DoNotOptimize(total);
    state.counters["entries"] = n;
  }
  // The rate counts the files in the folder, not the matches: for *.txt it still uses 100,000
  // though only 14,286 names end that way.
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_FindFirstNextAll(benchmark::State& state) { ListThroughSearch(state, "*.*"); }
BENCHMARK(BM_FindFirstNextAll)->Unit(benchmark::kMillisecond);

void BM_FindFirstNextPattern(benchmark::State& state) { ListThroughSearch(state, "*.txt"); }
BENCHMARK(BM_FindFirstNextPattern)->Unit(benchmark::kMillisecond);

// One shell query per listed file, as the listing makes them.
void BM_ShellPerEntry(benchmark::State& state) {
  dv::HostFileSystem fs;
  // One shell serves all iterations, so what it caches for one entry carries over to later ones.
  dv::HostShell shell(fs);
  const std::string folder = fs.ToWindowsPath(Folder().Path()) + "\\";
  const auto& names = Folder().Names();
  std::size_t i = 0;
  dv::SHFILEINFO info;
  std::string path;
  for (auto _ : state) {
    // Reuses the string's buffer, and the index wraps to the first name after the last.
    path.assign(folder).append(names[i++ % names.size()]);
    shell.GetFileInfo(path, 0, info,
                      dv::SHGFI_SYSICONINDEX | dv::SHGFI_SMALLICON | dv::SHGFI_TYPENAME);
    benchmark::DoNotOptimize(info.iIcon);
  }
}
BENCHMARK(BM_ShellPerEntry);

// What the shell's cache saves: one database query.
void BM_TypeNameUncached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dv::LookUpFileType("txt"));
}
BENCHMARK(BM_TypeNameUncached);

}  // namespace

BENCHMARK_MAIN();
