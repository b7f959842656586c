#pragma once
// Folder watches on the system's change notifications: one notification
// handle per watch, asked without waiting when the front end delivers. A
// folder the system cannot watch gets no watch. A watch of the drives
// compares the drives the tree offers (letter and type) at each delivery.

#include <memory>
#include <string>
#include <vector>

#include "platform/system/FolderWatch.h"

namespace dv {

class Win32FolderWatcher final : public FolderWatcher {
 public:
  Win32FolderWatcher();
  ~Win32FolderWatcher() override;
  Win32FolderWatcher(const Win32FolderWatcher&) = delete;
  Win32FolderWatcher& operator=(const Win32FolderWatcher&) = delete;

  std::unique_ptr<FolderWatch> Watch(const std::string& folder, WatchScope scope,
                                     std::function<void()> changed) override;
  int Deliver() override;

  struct Entry;

 private:
  class Handle;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace dv
