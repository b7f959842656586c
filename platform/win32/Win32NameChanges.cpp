#include "platform/win32/Win32NameChanges.h"

#include <cstddef>
#include <cstring>

namespace dv {
namespace {
// 64 KB, the most a network share takes: some thousands of names between
// two deliveries before the system drops them.
constexpr std::size_t kRecordWords = 16 * 1024;
}  // namespace

Win32NameChanges::Win32NameChanges(const std::string& folder, DWORD filter)
    : records_(kRecordWords), filter_(filter) {
  folder_ = ::CreateFileA(
      folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (folder_ == INVALID_HANDLE_VALUE) return;
  done_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (done_ != nullptr) Arm();
}

Win32NameChanges::~Win32NameChanges() {
  if (pending_) {
    // The system writes into records_ until the read is over.
    ::CancelIo(folder_);
    DWORD bytes = 0;
    ::GetOverlappedResult(folder_, &overlapped_, &bytes, TRUE);
  }
  if (done_ != nullptr) ::CloseHandle(done_);
  if (folder_ != INVALID_HANDLE_VALUE) ::CloseHandle(folder_);
}

void Win32NameChanges::Arm() {
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = done_;
  pending_ = ::ReadDirectoryChangesW(folder_, records_.data(),
                                     static_cast<DWORD>(records_.size() * sizeof(DWORD)), FALSE,
                                     filter_, nullptr, &overlapped_, nullptr) != FALSE;
}

std::vector<Win32NameChanges::Change> Win32NameChanges::Take(bool& lost) {
  std::vector<Change> changes;
  lost = false;
  if (!pending_) return changes;
  DWORD bytes = 0;
  if (!::GetOverlappedResult(folder_, &overlapped_, &bytes, FALSE)) {
    if (::GetLastError() == ERROR_IO_INCOMPLETE) return changes;
    pending_ = false;  // the folder went, or its volume
    lost = true;
    return changes;
  }
  if (bytes == 0) lost = true;  // more than the records hold
  const auto* at = reinterpret_cast<const std::byte*>(records_.data());
  for (DWORD offset = 0; bytes != 0 && offset < bytes;) {
    FILE_NOTIFY_INFORMATION record;
    std::memcpy(&record, at + offset, offsetof(FILE_NOTIFY_INFORMATION, FileName));
    Change change;
    change.came =
        record.Action == FILE_ACTION_ADDED || record.Action == FILE_ACTION_RENAMED_NEW_NAME;
    change.name.resize(record.FileNameLength / sizeof(WCHAR));
    std::memcpy(change.name.data(), at + offset + offsetof(FILE_NOTIFY_INFORMATION, FileName),
                record.FileNameLength);
    if (record.Action != FILE_ACTION_MODIFIED) changes.push_back(std::move(change));
    if (record.NextEntryOffset == 0) break;
    offset += record.NextEntryOffset;
  }
  Arm();
  return changes;
}

}  // namespace dv
