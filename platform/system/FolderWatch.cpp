/*
 * Holds the pointer to the folder watcher in use, not owned, and a fallback whose Watch returns
 * null, so callers must handle having no watch.
 */
#include "platform/system/FolderWatch.h"

namespace dv {
namespace {

class NullFolderWatcher final : public FolderWatcher {
 public:
  std::unique_ptr<FolderWatch> Watch(const std::string&, WatchScope,
                                     std::function<void()>) override {
    return nullptr;
  }
  int Deliver() override { return 0; }
};

NullFolderWatcher null_watcher;
FolderWatcher* current_watcher = &null_watcher;

}  // namespace

FolderWatcher& FolderWatchService() { return *current_watcher; }

FolderWatcher* InstallFolderWatcher(FolderWatcher* watcher) {
  FolderWatcher* previous = current_watcher;
  // Null brings the fallback back, keeping the pointer valid for FolderWatchService.
  current_watcher = watcher != nullptr ? watcher : &null_watcher;
  return previous;
}

}  // namespace dv
