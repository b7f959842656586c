#pragma once
// Folder watches over in-memory volumes for tests: every change the test
// makes to the volumes marks the watches it concerns, and Deliver (called by
// the test, when it wants) makes one call per marked watch.
//
//   MemoryFolderWatcher watcher(fs);
//   InstallFolderWatcher(&watcher);
//   fs.AddFile("C:\\DATA\\NEW.TXT");
//   watcher.Deliver();  // the list watching C:\DATA lists it again

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/MemoryFileSystem.h"
#include "platform/system/FolderWatch.h"

namespace dv {

class MemoryFolderWatcher final : public FolderWatcher {
 public:
  explicit MemoryFolderWatcher(MemoryFileSystem& fs);
  ~MemoryFolderWatcher() override;
  MemoryFolderWatcher(const MemoryFolderWatcher&) = delete;
  MemoryFolderWatcher& operator=(const MemoryFolderWatcher&) = delete;

  // While refusing, no new watch can be set (as at the platform's limit).
  void SetRefusing(bool value) { refusing_ = value; }
  // Watches that exist now, and those among them with a change to deliver.
  std::size_t ActiveWatches() const;
  std::size_t PendingWatches() const;
  // Whether a watch of this folder exists (letter case ignored).
  bool Watching(const std::string& folder) const;

  std::unique_ptr<FolderWatch> Watch(const std::string& folder, WatchScope scope,
                                     std::function<void()> changed) override;
  int Deliver() override;

 private:
  struct Entry;
  class Handle;
  void Changed(const std::string& path, bool folder);

  MemoryFileSystem& fs_;
  bool refusing_ = false;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace dv
