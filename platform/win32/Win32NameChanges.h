#pragma once
// The names that came and went in one folder, from the system's change
// records, asked without waiting. The folder watcher reads them where a
// change notification alone does not say enough: a link to a folder is
// made as a file name (Wine shows a symbolic link made on the host so), and
// only its name tells whether it leads to a folder.

#include <string>
#include <vector>

// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

class Win32NameChanges {
 public:
  // Records the changes of filter (FILE_NOTIFY_CHANGE_...) in folder;
  // Watching() is false where the system records none.
  Win32NameChanges(const std::string& folder, DWORD filter);
  ~Win32NameChanges();
  Win32NameChanges(const Win32NameChanges&) = delete;
  Win32NameChanges& operator=(const Win32NameChanges&) = delete;

  bool Watching() const { return pending_; }

  struct Change {
    bool came = false;  // added or renamed to; else removed or renamed from
    std::wstring name;  // relative to the folder
  };
  // The changes recorded since the last call. lost is set when the system
  // dropped some (too many at once): the caller then assumes any.
  std::vector<Change> Take(bool& lost);

 private:
  void Arm();

  HANDLE folder_ = INVALID_HANDLE_VALUE;
  HANDLE done_ = nullptr;  // the event of the read in flight
  OVERLAPPED overlapped_{};
  std::vector<DWORD> records_;  // DWORD-aligned, as the records must be
  DWORD filter_ = 0;
  bool pending_ = false;
};

}  // namespace dv
