// A small user-space file system for the host tests of slow and dead
// mounts: every query waits a set delay, and a folder can be made to never
// answer. Its tree, fixed at start:
//
//   /f0000.txt ... (SLOWFS_FILES files, default 200; file i holds i % 97 bytes)
//   /sub/deeper/   a folder with a sub-folder
//   /dead/gone.txt a folder whose contents never answer while SLOWFS_HANG is set
//   /wide/files/   only with SLOWFS_WIDE=N: a folder whose one sub-folder
//                  holds N files (f0000.txt ..., no sub-folders)
//
// SLOWFS_DELAY_US: the delay of each query in microseconds (default 0).
// SLOWFS_KINDS: folder reads tell each entry's type (by default they leave it
// unknown, so that only a status query tells a folder from a file).
// SLOWFS_HANG_READS: reads of the root folder never answer, while status
//   queries still do (a name that is not there is told at once).
// SLOWFS_DENIED_FROM: files from this index on answer their status query
//   with "permission denied", as if the folder were closed to us midway.
// SLOWFS_THREADS: queries answered at once at most (fuse's max_threads;
//   its own default is 10).
// SLOWFS_PEAK_FILE: a file that is given the most status queries that were
//   ever in flight at once, as a decimal number, each time it grows.
// Run in the foreground: slow_fs MOUNTPOINT -f [fuse options].
#define FUSE_USE_VERSION 31
#include <fcntl.h>
#include <fuse.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

int files = 200;
int wide = 0;
bool kinds = false;
useconds_t delay_us = 0;
bool hang = false;
bool hang_reads = false;
int denied_from = -1;
const char* peak_file = nullptr;
std::atomic<int> in_flight{0}, peak{0};
constexpr time_t kTime = 1577880000;  // 2020-01-01 12:00 UTC

// Counts the status queries in flight while it lasts.
class InFlight {
 public:
  InFlight() {
    const int now = ++in_flight;
    int seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    if (now > seen && peak_file != nullptr) {
      // One writer at a time, each writing the peak as it stands then.
      static std::mutex writing;
      const std::lock_guard lock(writing);
      const int fd = open(peak_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) {
        const std::string text = std::to_string(peak.load()) + "\n";
        [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
      }
    }
  }
  ~InFlight() { --in_flight; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
};

void Wait() {
  if (delay_us > 0) usleep(delay_us);
}

// A query that never answers: the kernel ends it when the mount goes.
void NeverAnswer() {
  for (;;) pause();
}

bool InDead(const char* path) { return std::strncmp(path, "/dead/", 6) == 0; }

int FileIndex(const char* path) {
  int index = -1;
  char tail = 0;
  if (std::sscanf(path, "/f%d.tx%c", &index, &tail) != 2 || tail != 't') return -1;
  return index >= 0 && index < files ? index : -1;
}

int WideIndex(const char* path) {
  int index = -1;
  char tail = 0;
  if (std::sscanf(path, "/wide/files/f%d.tx%c", &index, &tail) != 2 || tail != 't') return -1;
  return index >= 0 && index < wide ? index : -1;
}

bool IsWideFolder(const std::string& p) { return wide > 0 && (p == "/wide" || p == "/wide/files"); }

// Adds an entry to a folder read, with its type when the reads tell types.
void Add(void* buffer, fuse_fill_dir_t fill, const char* name, bool folder) {
  struct stat st {};
  st.st_mode = folder ? S_IFDIR : S_IFREG;
  fill(buffer, name, kinds ? &st : nullptr, 0, fuse_fill_dir_flags{});
}

std::string FileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.txt", i);
  return name;
}

void Folder(struct stat* st) {
  st->st_mode = S_IFDIR | 0755;
  st->st_nlink = 2;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  const InFlight counted;
  Wait();
  if (hang && InDead(path)) NeverAnswer();
  std::memset(st, 0, sizeof *st);
  st->st_mtime = st->st_atime = st->st_ctime = kTime;
  const std::string p = path;
  if (p == "/" || p == "/sub" || p == "/sub/deeper" || p == "/dead" || IsWideFolder(p)) {
    Folder(st);
    return 0;
  }
  st->st_mode = S_IFREG | 0644;
  st->st_nlink = 1;
  if (p == "/dead/gone.txt") return 0;
  if (const int w = WideIndex(path); w >= 0) {
    st->st_size = w % 97;
    return 0;
  }
  const int i = FileIndex(path);
  if (i < 0) return -ENOENT;
  if (denied_from >= 0 && i >= denied_from) return -EACCES;
  st->st_size = i % 97;
  return 0;
}

int OpenDir(const char* path, fuse_file_info*) {
  Wait();
  if (hang && std::strcmp(path, "/dead") == 0) NeverAnswer();
  if (hang_reads && std::strcmp(path, "/") == 0) NeverAnswer();
  return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  Wait();
  const std::string p = path;
  if (hang && p == "/dead") NeverAnswer();
  if (hang_reads && p == "/") NeverAnswer();
  Add(buffer, fill, ".", true);
  Add(buffer, fill, "..", true);
  if (p == "/") {
    for (int i = 0; i < files; ++i) Add(buffer, fill, FileName(i).c_str(), false);
    for (const char* name : {"sub", "dead"}) Add(buffer, fill, name, true);
    if (wide > 0) Add(buffer, fill, "wide", true);
  } else if (p == "/sub") {
    Add(buffer, fill, "deeper", true);
  } else if (p == "/dead") {
    Add(buffer, fill, "gone.txt", false);
  } else if (IsWideFolder(p)) {
    if (p == "/wide") Add(buffer, fill, "files", true);
    for (int i = 0; p == "/wide/files" && i < wide; ++i)
      Add(buffer, fill, FileName(i).c_str(), false);
  } else if (p != "/sub/deeper") {
    return -ENOENT;
  }
  return 0;
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // Every query reaches the file system: nothing is kept by the kernel.
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* n = std::getenv("SLOWFS_FILES")) files = std::atoi(n);
  if (const char* d = std::getenv("SLOWFS_DELAY_US"))
    delay_us = static_cast<useconds_t>(std::atol(d));
  hang = std::getenv("SLOWFS_HANG") != nullptr;
  hang_reads = std::getenv("SLOWFS_HANG_READS") != nullptr;
  if (const char* n = std::getenv("SLOWFS_WIDE")) wide = std::atoi(n);
  kinds = std::getenv("SLOWFS_KINDS") != nullptr;
  if (const char* d = std::getenv("SLOWFS_DENIED_FROM")) denied_from = std::atoi(d);
  peak_file = std::getenv("SLOWFS_PEAK_FILE");
  std::vector<char*> args(argv, argv + argc);
  std::string max_threads = "max_threads=";
  if (const char* t = std::getenv("SLOWFS_THREADS")) {
    max_threads += t;
    args.push_back(const_cast<char*>("-o"));
    args.push_back(max_threads.data());
  }
  fuse_operations ops{};
  ops.getattr = GetAttr;
  ops.opendir = OpenDir;
  ops.readdir = ReadDir;
  ops.init = Init;
  return fuse_main(static_cast<int>(args.size()), args.data(), &ops, nullptr);
}
