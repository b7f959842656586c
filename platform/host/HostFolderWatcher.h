#pragma once
// Folder watches on the host through inotify: one kernel watch per folder
// (shared by every watch of it), changes read without waiting when the
// front end delivers. A folder the kernel cannot watch (the user's limit of
// watches reached, a file system that reports nothing) gets no watch.

#include <memory>
#include <string>

#include "platform/host/HostFileSystem.h"
#include "platform/system/FolderWatch.h"

namespace dv {

class HostFolderWatcher final : public FolderWatcher {
 public:
  explicit HostFolderWatcher(HostFileSystem& fs);
  ~HostFolderWatcher() override;
  HostFolderWatcher(const HostFolderWatcher&) = delete;
  HostFolderWatcher& operator=(const HostFolderWatcher&) = delete;

  std::unique_ptr<FolderWatch> Watch(const std::string& folder, WatchScope scope,
                                     std::function<void()> changed) override;
  int Deliver() override;

 private:
  struct State;
  class Handle;
  HostFileSystem& fs_;
  std::shared_ptr<State> state_;  // shared with the watches, which may outlive the watcher
};

}  // namespace dv
