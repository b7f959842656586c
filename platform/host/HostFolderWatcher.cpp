#include "platform/host/HostFolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/host/HostQueries.h"

namespace dv {
namespace {

// Everything that changes what a folder lists; the scope is applied when
// the events are read.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;
// Events that concern a sub-folder or the folder itself.
constexpr std::uint32_t kFolderEvents =
    IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// Held jointly by the handle, the lists and the snapshot in Deliver, so it stays valid when its
// watch ends during the calls; alive records that end.
struct Entry {
  WatchScope scope;
  std::function<void()> changed;
  bool pending = false;
  bool alive = true;
};

}  // namespace

// Handles keep only weak references to this. When the watcher goes, the descriptor closes and the
// kernel watches end with it, and a handle destroyed later just marks its entry.
struct HostFolderWatcher::State {
  int fd = -1;
  std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> by_wd;
  // Changed watches the kernel has dropped, still to be told.
  std::vector<std::shared_ptr<Entry>> orphans;

  ~State() {
    if (fd >= 0) close(fd);
  }
  // The entries in the list share one kernel watch, so it is removed only with the last of them.
  void Release(int wd, const Entry* entry) {
    const auto it = by_wd.find(wd);
    if (it == by_wd.end()) return;  // the kernel already dropped it
    std::erase_if(it->second, [entry](const auto& e) { return e.get() == entry; });
    if (!it->second.empty()) return;
    by_wd.erase(it);
    inotify_rm_watch(fd, wd);
  }
  // Creating a sub-folder carries IN_ISDIR and reaches all entries of the folder; writing to a
  // file gives IN_MODIFY without it and marks only those with the Entries scope.
  void Mark(int wd, std::uint32_t mask) {
    const auto it = by_wd.find(wd);
    if (it == by_wd.end()) return;
    for (const auto& e : it->second)
      if (e->scope == WatchScope::Entries || (mask & kFolderEvents) != 0) e->pending = true;
  }
};

class HostFolderWatcher::Handle final : public FolderWatch {
 public:
  Handle(std::weak_ptr<State> state, int wd, std::shared_ptr<Entry> entry)
      : state_(std::move(state)), wd_(wd), entry_(std::move(entry)) {}
  ~Handle() override {
    entry_->alive = false;
    if (const auto state = state_.lock()) state->Release(wd_, entry_.get());
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

 private:
  std::weak_ptr<State> state_;
  int wd_;
  std::shared_ptr<Entry> entry_;
};

HostFolderWatcher::HostFolderWatcher(HostFileSystem& fs)
    : fs_(fs), state_(std::make_shared<State>()) {
  state_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

HostFolderWatcher::~HostFolderWatcher() = default;

std::unique_ptr<FolderWatch> HostFolderWatcher::Watch(const std::string& folder, WatchScope scope,
                                                      std::function<void()> changed) {
  // The drives are the mounts: they follow on F5.
  if (state_->fd < 0 || scope == WatchScope::Drives) return nullptr;
  const std::string host = fs_.ToHostPath(folder);
  if (host.empty()) return nullptr;
  const int wd = QueryAddWatch(state_->fd, host.c_str(), kMask);
  if (wd < 0) return nullptr;  // the limit reached, no such folder, no permission
  auto entry = std::make_shared<Entry>(Entry{scope, std::move(changed)});
  state_->by_wd[wd].push_back(entry);
  return std::make_unique<Handle>(state_, wd, std::move(entry));
}

int HostFolderWatcher::Deliver() {
  if (state_->fd < 0) return 0;
  alignas(inotify_event) std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t got = read(state_->fd, buffer.data(), buffer.size());
    // The descriptor does not block, so a drained queue ends the loop with an error.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      // The name after the header is skipped unread: with a 16-byte header and a len of 16, at
      // moves on by 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: every folder may have changed.
        for (auto& [wd, entries] : state_->by_wd)
          for (const auto& e : entries) e->pending = true;
        continue;
      }
      // Must come before the removal below, which keeps only pending entries; IN_IGNORED is in
      // kFolderEvents, so the entries of a dropped watch are all marked.
      state_->Mark(event.wd, event.mask);
      // The kernel has dropped this watch (the folder went): its handles
      // release nothing.
      if ((event.mask & IN_IGNORED) != 0) {
        const auto it = state_->by_wd.find(event.wd);
        if (it != state_->by_wd.end()) {
          std::vector<std::shared_ptr<Entry>> gone = std::move(it->second);
          state_->by_wd.erase(it);
          for (const auto& e : gone)
            if (e->pending) state_->orphans.push_back(e);
        }
      }
    }
  }
  // A snapshot: the calls may start and end watches.
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& [wd, entries] : state_->by_wd)
    for (const auto& e : entries)
      if (e->pending) due.push_back(e);
  due.insert(due.end(), state_->orphans.begin(), state_->orphans.end());
  // Emptied before the calls, so a callback that enters Deliver again does not find them still
  // listed.
  state_->orphans.clear();
  return CallPendingWatches(due);
}

}  // namespace dv
