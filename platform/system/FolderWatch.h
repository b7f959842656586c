#pragma once
// Watching folders for changes made by anyone (a download landing, a build
// writing, a folder made in a terminal). A watch reports that its folder
// changed, not what changed: the watcher folds every change since the last
// delivery into one call, and the front end delivers a few times a second
// from its loop, so a burst of changes costs one re-read. Backends:
// platform/memory (changes the test makes, delivered when the test says),
// platform/host (inotify), platform/win32 (change notifications).

#include <functional>
#include <memory>
#include <string>

namespace dv {

// What a watch reports.
enum class WatchScope {
  Entries,  // any entry of the folder added, removed, renamed or changed
  Folders,  // only sub-folders coming or going (and the folder itself going)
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

// The watcher in use (with none installed, no watch can be set), and its
// installation, which returns the one it replaces.
FolderWatcher& FolderWatchService();
FolderWatcher* InstallFolderWatcher(FolderWatcher* watcher);

}  // namespace dv
