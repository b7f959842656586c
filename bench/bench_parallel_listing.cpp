// A whole listing through dirlist's engine against the plain single-threaded
// loop a listing amounts to: readdir, fstatat and a formatted line per entry.
// The folder is BENCH_FOLDER when set (a slow mount, say), otherwise a
// folder of BENCH_FILES (default 100,000) small files made under /tmp.
//   bench_parallel_listing [--benchmark_filter=...]
// The ratio of the two times is the figure: dirlist / loop.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "tools/dirlist/DirListCommand.h"

namespace {

class Folder {
 public:
  Folder() {
    if (const char* given = std::getenv("BENCH_FOLDER")) {
      path_ = given;
      return;
    }
    const char* count = std::getenv("BENCH_FILES");
    const int files = count != nullptr ? std::atoi(count) : 100000;
    char tmpl[] = "/tmp/dvlisting-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    path_ = made_ = tmpl;
    const int dir = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < files; ++i) {
      const std::string name = "file_" + std::to_string(i) + (i % 2 ? ".txt" : ".dat");
      const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || (i % 3 == 0 && write(fd, "data", 4) != 4)) std::abort();
      close(fd);
    }
    close(dir);
  }
  ~Folder() {
    if (!made_.empty()) std::filesystem::remove_all(made_);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_, made_;
};

const Folder& TheFolder() {
  static const Folder folder;
  return folder;
}

// Discards what is written.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_SerialLoop(benchmark::State& state) {
  const std::string& path = TheFolder().Path();
  std::string out;
  for (auto _ : state) {
    out.clear();
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) std::abort();
    const int fd = dirfd(dir);
    int n = 0;
    while (const dirent* e = readdir(dir)) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
      char line[512];
      struct tm local;
      localtime_r(&st.st_mtime, &local);
      char when[32];
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
      std::snprintf(line, sizeof line, "%s\t%lld\t%s\t%c\n", e->d_name,
                    static_cast<long long>(st.st_size), when, S_ISDIR(st.st_mode) ? 'D' : 'A');
      out += line;
      ++n;
    }
    closedir(dir);
    benchmark::DoNotOptimize(out.data());
    state.counters["entries"] = n;
  }
}
BENCHMARK(BM_SerialLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Dirlist(benchmark::State& state) {
  const std::string& path = TheFolder().Path();
  NullBuffer null;
  std::ostream out(&null), err(&null);
  for (auto _ : state) {
    if (dv::RunDirList({"--tsv", path}, out, err) != 0) std::abort();
  }
}
BENCHMARK(BM_Dirlist)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
