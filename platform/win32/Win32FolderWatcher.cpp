#include "platform/win32/Win32FolderWatcher.h"

#include <algorithm>
#include <cstdint>

#include "platform/system/FileSystem.h"

// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

struct Win32FolderWatcher::Entry {
  HANDLE change = INVALID_HANDLE_VALUE;
  std::function<void()> changed;
  bool gone = false;  // the folder went: the handle reports nothing more
  // A watch of the drives: the drive letters as last seen.
  bool drives = false;
  std::uint32_t drive_mask = 0;

  ~Entry() {
    if (change != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(change);
  }
};

class Win32FolderWatcher::Handle final : public FolderWatch {
 public:
  explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  ~Handle() override {
    entry_->changed = nullptr;
    entry_->drives = false;
    if (entry_->change != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(entry_->change);
    entry_->change = INVALID_HANDLE_VALUE;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

 private:
  std::shared_ptr<Entry> entry_;
};

Win32FolderWatcher::Win32FolderWatcher() = default;
Win32FolderWatcher::~Win32FolderWatcher() = default;

std::unique_ptr<FolderWatch> Win32FolderWatcher::Watch(const std::string& folder, WatchScope scope,
                                                       std::function<void()> changed) {
  std::erase_if(entries_,
                [](const auto& e) { return e->change == INVALID_HANDLE_VALUE && !e->drives; });
  if (scope == WatchScope::Drives) {
    // Drive letters come and go (a mapped share, a subst, a stick) with a
    // device-change broadcast or none at all: they are compared at each
    // delivery, which the broadcast brings forward.
    auto entry = std::make_shared<Entry>();
    entry->drives = true;
    entry->drive_mask = FileSys().GetLogicalDrives();
    entry->changed = std::move(changed);
    entries_.push_back(entry);
    return std::make_unique<Handle>(std::move(entry));
  }
  const DWORD filter = scope == WatchScope::Folders
                           ? FILE_NOTIFY_CHANGE_DIR_NAME
                           : FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                 FILE_NOTIFY_CHANGE_LAST_WRITE;
  HANDLE change = ::FindFirstChangeNotificationA(folder.c_str(), FALSE, filter);
  if (change == INVALID_HANDLE_VALUE) return nullptr;  // a share that reports nothing, the limit
  auto entry = std::make_shared<Entry>();
  entry->change = change;
  entry->changed = std::move(changed);
  entries_.push_back(entry);
  return std::make_unique<Handle>(std::move(entry));
}

int Win32FolderWatcher::Deliver() {
  // A snapshot: the calls may start and end watches.
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& e : entries_) {
    if (e->drives) {
      const std::uint32_t mask = FileSys().GetLogicalDrives();
      if (mask == e->drive_mask) continue;
      e->drive_mask = mask;
      due.push_back(e);
      continue;
    }
    if (e->change == INVALID_HANDLE_VALUE || e->gone) continue;
    if (::WaitForSingleObject(e->change, 0) != WAIT_OBJECT_0) continue;
    // Rearmed before the call, so a change made meanwhile is not lost.
    if (!::FindNextChangeNotification(e->change)) e->gone = true;
    due.push_back(e);
  }
  int calls = 0;
  for (const auto& e : due) {
    if (!e->changed) continue;
    ++calls;
    const std::function<void()> call = e->changed;
    call();
  }
  return calls;
}

}  // namespace dv
