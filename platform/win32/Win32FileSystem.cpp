#include "platform/win32/Win32FileSystem.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/win32/Win32DosTime.h"
#include "platform/win32/Win32FoundEntry.h"
#include "platform/win32/Win32SearchAhead.h"
#include "platform/win32/Win32Workers.h"
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

// An open FindFirstFileA search; FindClose runs when it goes.
struct SearchCloser {
  void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using SearchHandle = std::unique_ptr<void, SearchCloser>;

void Fill(const WIN32_FIND_DATAA& found, FindData& data) {
  data.Attributes = found.dwFileAttributes;
  data.Size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  data.Time =
      DosTimeFromFileTime(static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                          found.ftLastWriteTime.dwLowDateTime);
  // A name the code page cannot hold comes with "?" for the letters it lacks
  // (a letter no name may have): it goes by its short name, which names the
  // same entry, as programs of the code page's world have always seen it.
  data.Name = found.cFileName;
  if (data.Name.find('?') != std::string::npos && found.cAlternateFileName[0] != '\0')
    data.Name = found.cAlternateFileName;
}

// The full folder a search pattern looks in, ending in "\"; empty when the
// system cannot tell.
std::string SearchFolder(const std::string& pattern) {
  std::vector<char> buffer(MAX_PATH + 1);
  char* name = nullptr;
  DWORD length =
      ::GetFullPathNameA(pattern.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), &name);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetFullPathNameA(pattern.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                                &name);
  }
  if (length == 0 || length >= buffer.size() || name == nullptr) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(name - buffer.data()));
}

// A search read by its worker: the first call opens it, the next ones read on.
Win32SearchAhead::Reader SearchReader(std::shared_ptr<const Win32FileCalls> calls,
                                      std::string pattern) {
  std::shared_ptr<void> handle;  // copyable, as the reader must be; closed with it
  return [calls = std::move(calls), pattern = std::move(pattern), handle](
             FindData& data, std::uint32_t& error) mutable {
    WIN32_FIND_DATAA found{};
    if (handle == nullptr) {
      const HANDLE raw = calls->find_first(pattern.c_str(), &found);
      if (raw == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return false;
      }
      handle = std::shared_ptr<void>(raw, SearchCloser{});
    } else if (!calls->find_next(handle.get(), &found)) {
      error = ::GetLastError();
      return false;
    }
    Fill(found, data);
    error = ERROR_SUCCESS;
    return true;
  };
}

// Each entry found is noted for the shell while the search is open.
class Win32Search final : public FindSearch {
 public:
  Win32Search(std::unique_ptr<Win32SearchAhead> ahead, std::string folder)
      : ahead_(std::move(ahead)), folder_(std::move(folder)) {}
  ~Win32Search() override { ForgetFoundEntry(); }
  Win32Search(const Win32Search&) = delete;
  Win32Search& operator=(const Win32Search&) = delete;

  bool Next(FindData& data, std::uint32_t& error) override {
    if (!ahead_->Next(data, error)) {
      ForgetFoundEntry();
      return false;
    }
    Note(data);
    return true;
  }

  void Note(const FindData& found) const {
    if (folder_.empty())
      ForgetFoundEntry();
    else
      NoteFoundEntry(folder_, found.Name, found.Attributes);
  }

 private:
  std::unique_ptr<Win32SearchAhead> ahead_;
  std::string folder_;
};

}  // namespace

Win32FileSystem::Win32FileSystem(Win32FileCalls calls)
    : calls_(std::make_shared<const Win32FileCalls>(std::move(calls))) {}

std::uint32_t Win32FileSystem::GetLogicalDrives() { return ::GetLogicalDrives(); }

unsigned Win32FileSystem::GetDriveType(const std::string& root) {
  return ::GetDriveTypeA(root.c_str());
}

std::uint32_t Win32FileSystem::GetFileAttributes(const std::string& path, std::uint32_t& error) {
  struct Answer {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    DWORD error = ERROR_SUCCESS;
  } answer;
  const WaitEnd end = AskWorker<Answer>(
      [calls = calls_, path] {
        Answer a;
        a.attributes = calls->get_attributes(path.c_str());
        a.error = a.attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
        return a;
      },
      answer, time_limit_);
  error = end == WaitEnd::Ready ? answer.error : ErrorOf(end);
  return end == WaitEnd::Ready ? answer.attributes : INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<FindSearch> Win32FileSystem::FindFirstFile(const std::string& pattern,
                                                           FindData& first, std::uint32_t& error) {
  auto ahead = std::make_unique<Win32SearchAhead>(SearchReader(calls_, pattern), time_limit_);
  if (!ahead->Next(first, error)) return nullptr;
  auto search = std::make_unique<Win32Search>(std::move(ahead), SearchFolder(pattern));
  search->Note(first);
  error = ERROR_SUCCESS;
  return search;
}

std::string Win32FileSystem::GetCurrentDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    // A longer folder gives the size it needs, the terminating NUL included.
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

std::uint32_t Win32FileSystem::SetCurrentDirectory(const std::string& path) {
  // Not entered on the worker: a late answer would move the current folder
  // after the caller gave up.
  std::uint32_t error = ERROR_SUCCESS;
  if (GetFileAttributes(path, error) == INVALID_FILE_ATTRIBUTES &&
      (error == ERROR_SEM_TIMEOUT || error == ERROR_OPERATION_ABORTED))
    return error;
  if (::SetCurrentDirectoryA(path.c_str())) return ERROR_SUCCESS;
  return ::GetLastError();
}

std::string Win32FileSystem::ErrorMessage(std::uint32_t code) {
  char text[512] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     text, static_cast<DWORD>(sizeof text), nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return !message.empty() ? message : FileSystem::ErrorMessage(code);
}

}  // namespace dv
