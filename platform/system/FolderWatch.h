#pragma once
// Watching folders for changes made by anyone (a download landing, a build
// writing, a folder made in a terminal). A watch reports that its folder
// changed, not what changed: the watcher folds every change since the last
// delivery into one call, and the front end delivers a few times a second
// from its loop, so a burst of changes costs one re-read. Backends:
// platform/memory (changes the test makes, delivered when the test says),
// platform/host (inotify), platform/win32 (change notifications).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dv {

// What a watch reports.
enum class WatchScope {
  Entries,  // any entry of the folder added, removed, renamed or changed
  Folders,  // only sub-folders coming or going (and the folder itself going)
  Drives,   // the computer's drives coming or going (the folder is not read)
};

// One watch; destroying it ends it.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
};

class FolderWatcher {
 public:
  virtual ~FolderWatcher() = default;
  // Starts watching a folder (a full path, "C:\DATA"). changed runs from
  // Deliver, once for any number of changes since the last delivery, also
  // when the folder itself goes. Null when no watch can be set (the
  // platform's limit reached, a volume that reports nothing): the caller then
  // re-reads only when asked.
  virtual std::unique_ptr<FolderWatch> Watch(const std::string& folder, WatchScope scope,
                                             std::function<void()> changed) = 0;
  // Runs the calls of the watches whose folders changed; never waits. A call
  // may start and end watches. Returns the number of calls made.
  virtual int Deliver() = 0;
};

// A backend's delivery over a snapshot of its watches: calls each one that is
// still alive and pending, once. A call may start and end watches, so each
// is checked as its turn comes. Returns the number of calls made.
template <class Watched>
int CallPendingWatches(const std::vector<std::shared_ptr<Watched>>& due) {
  int calls = 0;
  for (const auto& w : due) {
    if (!w->alive || !w->pending) continue;
    w->pending = false;
    ++calls;
    if (w->changed) w->changed();
  }
  return calls;
}

// The watcher in use (with none installed, no watch can be set), and its
// installation, which returns the one it replaces.
FolderWatcher& FolderWatchService();
FolderWatcher* InstallFolderWatcher(FolderWatcher* watcher);

// Paces the deliveries that a front end's loop asks for a few times a second:
// a round of calls that took d is followed by a rest of twice d, so a folder
// of 100,000 entries that a build writes to without pause is listed again
// about once every three listings' time, and the window stays free between.
class DeliveryPacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit DeliveryPacer(std::function<Clock::time_point()> now = Clock::now)
      : now_(std::move(now)) {}
  // Delivers, unless the last round's rest is still running (the changes wait
  // in the watcher meanwhile); returns the number of calls made.
  int Deliver(FolderWatcher& watcher);

 private:
  std::function<Clock::time_point()> now_;
  Clock::time_point rest_until_{};
};

}  // namespace dv
