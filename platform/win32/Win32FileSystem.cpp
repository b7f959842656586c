#include "platform/win32/Win32FileSystem.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/win32/Win32DosTime.h"
#include "platform/win32/Win32FoundEntry.h"
#include "platform/win32/Win32SearchAhead.h"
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
  data.Name = found.cFileName;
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

// The next entry of an open search.
bool ReadNext(HANDLE search, FindData& data, std::uint32_t& error) {
  WIN32_FIND_DATAA found{};
  if (!::FindNextFileA(search, &found)) {
    error = ::GetLastError();
    return false;
  }
  Fill(found, data);
  error = ERROR_SUCCESS;
  return true;
}

// Entries read one by one before the rest is read ahead: most searches are
// short (a tree's probe of a folder stops at its first sub-folder), and a
// thread is not worth starting for them.
constexpr int kReadAlone = 256;

// Each entry found is noted for the shell while the search is open.
class Win32Search final : public FindSearch {
 public:
  Win32Search(SearchHandle handle, std::string folder)
      : handle_(std::move(handle)), folder_(std::move(folder)) {}
  ~Win32Search() override { ForgetFoundEntry(); }
  Win32Search(const Win32Search&) = delete;
  Win32Search& operator=(const Win32Search&) = delete;

  bool Next(FindData& data, std::uint32_t& error) override {
    if (read_alone_ < kReadAlone && ++read_alone_ == kReadAlone) {
      HANDLE search = handle_.get();
      try {
        ahead_ =
            std::make_unique<Win32SearchAhead>([search](FindData& next, std::uint32_t& failure) {
              return ReadNext(search, next, failure);
            });
      } catch (const std::system_error&) {
        // No thread to be had: the search goes on one entry at a time.
      }
    }
    const bool found =
        ahead_ != nullptr ? ahead_->Next(data, error) : ReadNext(handle_.get(), data, error);
    if (!found) {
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
  SearchHandle handle_;
  std::string folder_;
  int read_alone_ = 0;
  // Before handle_ is closed, its reading ends.
  std::unique_ptr<Win32SearchAhead> ahead_;
};

}  // namespace

std::uint32_t Win32FileSystem::GetLogicalDrives() { return ::GetLogicalDrives(); }

unsigned Win32FileSystem::GetDriveType(const std::string& root) {
  return ::GetDriveTypeA(root.c_str());
}

std::uint32_t Win32FileSystem::GetFileAttributes(const std::string& path, std::uint32_t& error) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
  return attributes;
}

std::unique_ptr<FindSearch> Win32FileSystem::FindFirstFile(const std::string& pattern,
                                                           FindData& first, std::uint32_t& error) {
  WIN32_FIND_DATAA found{};
  const HANDLE raw = ::FindFirstFileA(pattern.c_str(), &found);
  if (raw == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
    return nullptr;
  }
  SearchHandle handle(raw);
  auto search = std::make_unique<Win32Search>(std::move(handle), SearchFolder(pattern));
  Fill(found, first);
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
