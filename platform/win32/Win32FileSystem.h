#pragma once
// The file-system services on the Win32 API itself: drives, attributes, the
// directory search and the current folder, with the system's error codes
// passed through unchanged. The queries that touch a volume run on worker
// threads (Win32Workers.h): one without an answer within the time limit
// gives up with ERROR_SEM_TIMEOUT, leaving its thread behind.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/system/FileSystem.h"
#include "platform/system/Waiting.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {

// The system's calls behind the file system, each setting the thread's last
// error as the system does; tests put slow or stuck ones in their place.
struct Win32FileCalls {
  std::function<HANDLE(const char*, WIN32_FIND_DATAA*)> find_first = ::FindFirstFileA;
  std::function<BOOL(HANDLE, WIN32_FIND_DATAA*)> find_next = ::FindNextFileA;
  std::function<DWORD(const char*)> get_attributes = ::GetFileAttributesA;
};

class Win32FileSystem final : public FileSystem {
 public:
  explicit Win32FileSystem(Win32FileCalls calls = {});

  std::uint32_t GetLogicalDrives() override;
  unsigned GetDriveType(const std::string& root) override;
  std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) override;
  std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                            std::uint32_t& error) override;
  std::string GetCurrentDirectory() override;
  // The folder is first asked for on a worker: entering it then is quick.
  std::uint32_t SetCurrentDirectory(const std::string& path) override;
  // FormatMessageA's text in the user's language, without the line end.
  std::string ErrorMessage(std::uint32_t code) override;

  // How long a query may go without an answer (10 s unless set).
  std::chrono::milliseconds TimeLimit() const { return time_limit_; }
  void SetTimeLimit(std::chrono::milliseconds limit) { time_limit_ = limit; }

 private:
  std::shared_ptr<const Win32FileCalls> calls_;
  std::chrono::milliseconds time_limit_ = kDefaultTimeLimit;
};

}  // namespace dv
