/* The physical mark for a listing: read a folder's names, fetch their
 * statuses with statx on 8 threads and print one line per entry in the
 * folder's order (or, with -s, sorted by name with strcmp).
 *   statx_listing [-s] FOLDER
 * Built and run by bench/dirlist_physical.sh. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Reads all names into one shared array, lets a pool of threads fill in the statuses, and prints
   from the main thread once they are joined. The array is complete before the first thread starts
   and is not moved or sorted until the last has ended, so the threads need no lock beyond the
   atomic slice counter. */
enum { kThreads = 8, kSlice = 256 };

struct entry {
  char* name;
  unsigned long long size;
  long long mtime;
  unsigned short mode;
  /* Zero when statx failed for this name; such an entry is left out of the output. */
  unsigned char ok;
};

static struct entry* entries;
static size_t count;
static atomic_size_t next_slice;
static int dir_fd;

static void* Stat(void* unused) {
  (void)unused;
  for (;;) {
    /* Each fetch claims a slice no other thread gets. With 600 entries the claims start at 0, 256
       and 512, the last cut to end at 600; a claim of 768 ends its thread. */
    const size_t from = atomic_fetch_add(&next_slice, kSlice);
    if (from >= count) return NULL;
    const size_t to = from + kSlice < count ? from + kSlice : count;
    for (size_t i = from; i < to; ++i) {
      struct statx st;
      entries[i].ok = statx(dir_fd, entries[i].name, AT_SYMLINK_NOFOLLOW,
                            STATX_TYPE | STATX_SIZE | STATX_MTIME, &st) == 0;
      entries[i].size = st.stx_size;
      entries[i].mtime = st.stx_mtime.tv_sec;
      entries[i].mode = st.stx_mode;
    }
  }
}

static int ByName(const void* a, const void* b) {
  return strcmp(((const struct entry*)a)->name, ((const struct entry*)b)->name);
}

int main(int argc, char** argv) {
  /* Needs a further argument, so a lone "-s" is taken as the folder. */
  int sorted = argc > 2 && strcmp(argv[1], "-s") == 0;
  const char* path = argv[argc - 1];
  DIR* dir = opendir(path);
  if (dir == NULL) return 1;
  dir_fd = dirfd(dir);
  size_t capacity = 1024;
  entries = malloc(capacity * sizeof *entries);
  for (struct dirent* e; (e = readdir(dir)) != NULL;) {
    if (count == capacity) entries = realloc(entries, (capacity *= 2) * sizeof *entries);
    entries[count++].name = strdup(e->d_name);
  }
  pthread_t threads[kThreads];
  for (int t = 0; t < kThreads; ++t) pthread_create(&threads[t], NULL, Stat, NULL);
  for (int t = 0; t < kThreads; ++t) pthread_join(threads[t], NULL);
  if (sorted) qsort(entries, count, sizeof *entries, ByName);
  /* Static because stdout is still flushed from this buffer after main returns. */
  static char out[1 << 16];
  setvbuf(stdout, out, _IOFBF, sizeof out);
  for (size_t i = 0; i < count; ++i) {
    if (!entries[i].ok) continue;
    struct tm local;
    const time_t when = entries[i].mtime;
    localtime_r(&when, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M", &local);
    printf("%s\t%llu\t%s\t%c\n", entries[i].name, entries[i].size, stamp,
           S_ISDIR(entries[i].mode) ? 'D' : 'A');
  }
  closedir(dir);
  return 0;
}
