#include "platform/win32/Win32FolderWatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/system/FileSystem.h"

// Last: the Windows headers.
#include "platform/win32/Win32NameChanges.h"
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// The letters of the drives the tree offers (a type it lists). A mapping whose folder went
// (a subst of a removed folder, a share gone for good) keeps its letter in
// the mask with no root behind it, and goes from the tree all the same.
std::uint32_t ShownDrives() {
  const std::uint32_t mask = FileSys().GetLogicalDrives();
  std::uint32_t shown = 0;
  for (int i = 0; i < 26; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((mask & bit) == 0) continue;
    const std::string root{static_cast<char>('A' + i), ':', '\\'};
    const unsigned type = FileSys().GetDriveType(root);
    if (type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK) shown |= bit;
  }
  return shown;
}

// A path in the ANSI code page as the system's wide text.
std::wstring WideFromAnsi(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), needed);
  return wide;
}

}  // namespace

struct Win32FolderWatcher::Entry {
  HANDLE change = INVALID_HANDLE_VALUE;
  std::function<void()> changed;
  bool gone = false;  // the folder went: the handle reports nothing more
  // A watch of the drives: the drives as last seen (ShownDrives).
  bool drives = false;
  std::uint32_t drive_mask = 0;
  // A watch of sub-folders: links to folders, made as file names, come and
  // go there too (names relative to the folder).
  std::wstring folder;
  std::unique_ptr<Win32NameChanges> names;
  std::set<std::wstring> links;

  // Whether a link to a folder came or one seen coming went.
  bool LinksChanged() {
    bool lost = false;
    bool changed = false;
    for (auto& change : names->Take(lost)) {
      if (!change.came) {
        changed = links.erase(change.name) > 0 || changed;
        continue;
      }
      const DWORD attributes = ::GetFileAttributesW((folder + L"\\" + change.name).c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        continue;
      links.insert(std::move(change.name));
      changed = true;
    }
    return changed || lost;
  }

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
    entry_->names.reset();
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
    entry->drive_mask = ShownDrives();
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
  if (scope == WatchScope::Folders) {
    auto names = std::make_unique<Win32NameChanges>(folder, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (names->Watching()) {
      entry->names = std::move(names);
      entry->folder = WideFromAnsi(folder);
      while (!entry->folder.empty() && entry->folder.back() == L'\\') entry->folder.pop_back();
    }
  }
  entries_.push_back(entry);
  return std::make_unique<Handle>(std::move(entry));
}

int Win32FolderWatcher::Deliver() {
  // A snapshot: the calls may start and end watches.
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& e : entries_) {
    if (e->drives) {
      const std::uint32_t mask = ShownDrives();
      if (mask == e->drive_mask) continue;
      e->drive_mask = mask;
      due.push_back(e);
      continue;
    }
    if (e->change == INVALID_HANDLE_VALUE || e->gone) continue;
    const bool links = e->names != nullptr && e->LinksChanged();
    if (::WaitForSingleObject(e->change, 0) == WAIT_OBJECT_0) {
      // Rearmed before the call, so a change made meanwhile is not lost.
      if (!::FindNextChangeNotification(e->change)) e->gone = true;
    } else if (!links) {
      continue;
    }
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
