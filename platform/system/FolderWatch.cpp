/*
 * Holds the folder watcher in use, with a null object standing in when none is installed, and
 * times the rounds of delivery.
 */
#include "platform/system/FolderWatch.h"

#include "platform/base/WindowThread.h"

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
  CheckWindowThread("the folder watcher installed");
  FolderWatcher* previous = current_watcher;
  current_watcher = watcher != nullptr ? watcher : &null_watcher;
  return previous;
}

int DeliveryPacer::Deliver(FolderWatcher& watcher) {
  const Clock::time_point start = now_();
  if (start < rest_until_) return 0;
  const int calls = watcher.Deliver();
  const Clock::time_point end = now_();
  // Counted from the end of the round: one that ran from 1000 to 1100 ms rests until 1300 ms, and
  // calls before then return 0 without touching the watcher.
  rest_until_ = end + 2 * (end - start);
  return calls;
}

}  // namespace dv
