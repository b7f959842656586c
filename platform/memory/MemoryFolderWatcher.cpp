#include "platform/memory/MemoryFolderWatcher.h"

#include <algorithm>

#include "platform/system/PathRules.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// "C:\DATA" gives "C:\DATA\", a root keeps its own "\".
std::string AsPrefix(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return UpperCaseAscii(folder);
}

}  // namespace

struct MemoryFolderWatcher::Entry {
  std::string prefix;  // the folder upper-cased, ending in "\"
  WatchScope scope;
  std::function<void()> changed;
  bool pending = false;
  bool alive = true;
};

class MemoryFolderWatcher::Handle final : public FolderWatch {
 public:
  explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  ~Handle() override { entry_->alive = false; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

 private:
  std::shared_ptr<Entry> entry_;
};

MemoryFolderWatcher::MemoryFolderWatcher(MemoryFileSystem& fs) : fs_(fs) {
  fs_.SetChangeHook([this](const std::string& path, bool folder) { Changed(path, folder); });
}

MemoryFolderWatcher::~MemoryFolderWatcher() { fs_.SetChangeHook(nullptr); }

std::size_t MemoryFolderWatcher::ActiveWatches() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->alive; }));
}

std::size_t MemoryFolderWatcher::PendingWatches() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& e) { return e->alive && e->pending; }));
}

bool MemoryFolderWatcher::Watching(const std::string& folder) const {
  const std::string prefix = AsPrefix(folder);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->alive && e->prefix == prefix; });
}

std::unique_ptr<FolderWatch> MemoryFolderWatcher::Watch(const std::string& folder, WatchScope scope,
                                                        std::function<void()> changed) {
  if (refusing_ || scope == WatchScope::Drives) return nullptr;  // drives follow on F5
  std::erase_if(entries_, [](const auto& e) { return !e->alive; });
  auto entry = std::make_shared<Entry>(Entry{AsPrefix(folder), scope, std::move(changed)});
  entries_.push_back(entry);
  return std::make_unique<Handle>(std::move(entry));
}

void MemoryFolderWatcher::Changed(const std::string& path, bool folder) {
  const std::string changed = UpperCaseAscii(path);
  const std::string as_folder = AsPrefix(path);
  for (const auto& e : entries_) {
    if (!e->alive) continue;
    // The watched folder itself (or one above it) came, went or moved.
    const bool itself = folder && e->prefix.starts_with(as_folder);
    // An entry inside it. A deeper one counts as a change of the sub-folder
    // that holds it, which may have been made on the way.
    bool inside = false;
    if (changed.size() > e->prefix.size() && changed.starts_with(e->prefix)) {
      const bool deeper = changed.find('\\', e->prefix.size()) != std::string::npos;
      inside = e->scope == WatchScope::Entries || folder || deeper;
    }
    if (itself || inside) e->pending = true;
  }
}

int MemoryFolderWatcher::Deliver() {
  // A snapshot: the calls may start and end watches.
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& e : entries_)
    if (e->alive && e->pending) due.push_back(e);
  return CallPendingWatches(due);
}

}  // namespace dv
