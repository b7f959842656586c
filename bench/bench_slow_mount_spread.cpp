// How well a listing of a slow mount keeps its threads asking: dirlist's
// whole listing against a plain program that reads the names and then asks
// 32 statuses at once, each of its threads taking the next name. The two run
// in turns in one process, so that a change in the machine's load falls on
// both alike.
//   bench_slow_mount_spread FOLDER [ROUNDS]
// bench/slow_mount_spread.sh mounts the slow folder and runs this. Prints the
// median time of each and the figure: dirlist / 32 at once.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "tools/dirlist/DirListCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kAtOnce = 32;

// Discards what is written.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The names, then kAtOnce threads asking statuses, then a line per entry in
// the folder's order: what a listing amounts to, with every query in flight.
std::size_t AtOnce(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) std::abort();
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
  std::vector<struct stat> statuses(names.size());
  std::vector<char> found(names.size(), 0);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kAtOnce; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < names.size();)
        found[i] = fstatat(dirfd(dir), names[i].c_str(), &statuses[i], 0) == 0;
    });
  }
  for (std::thread& t : threads) t.join();
  closedir(dir);
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!found[i]) continue;
    const struct stat& st = statuses[i];
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    char line[512];
    std::snprintf(line, sizeof line, "%s\t%lld\t%s\t%c\n", names[i].c_str(),
                  static_cast<long long>(st.st_size), when, S_ISDIR(st.st_mode) ? 'D' : 'A');
    out += line;
    ++n;
  }
  benchmark::DoNotOptimize(out.data());
  return n;
}

void Dirlist(const std::string& path) {
  NullBuffer null;
  std::ostream out(&null), err(&null);
  if (dv::RunDirList({"--tsv", path}, out, err) != 0) std::abort();
}

template <typename F>
double Seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_slow_mount_spread FOLDER [ROUNDS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // Once each first: the names the kernel meets on the way serve both.
  const std::size_t entries = AtOnce(path);
  Dirlist(path);
  std::vector<double> at_once, dirlist;
  for (int r = 0; r < rounds; ++r) {
    at_once.push_back(Seconds([&] { AtOnce(path); }));
    dirlist.push_back(Seconds([&] { Dirlist(path); }));
  }
  const double a = Median(at_once), d = Median(dirlist);
  std::printf("entries %zu  32 at once %.3f s  dirlist %.3f s  dirlist / 32 at once %.2f\n",
              entries, a, d, d / a);
  return 0;
}
