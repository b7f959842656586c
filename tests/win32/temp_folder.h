#pragma once
// A fresh folder under the system's temporary folder for the tests of the
// Win32 backends, removed with everything in it afterwards; the process's
// current folder is put back as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/WindowsApi.h"

namespace dv::test {

class TempFolder {
 public:
  TempFolder() {
    char temp[MAX_PATH + 1] = {};
    char saved[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(sizeof saved, saved);
    saved_ = saved;
    ::GetTempPathA(sizeof temp, temp);
    std::string base = temp;
    if (!base.empty() && base.back() == '\\') base.pop_back();
    for (unsigned n = ::GetCurrentProcessId() * 7919u;; ++n) {
      root_ = base + "\\dvw32-" + std::to_string(n % 1000000u);
      if (::CreateDirectoryA(root_.c_str(), nullptr)) break;
      if (::GetLastError() != ERROR_ALREADY_EXISTS) {
        ADD_FAILURE() << "cannot make " << root_;
        break;
      }
    }
  }
  ~TempFolder() {
    ::SetCurrentDirectoryA(saved_.c_str());
    Remove(root_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's full path, without a trailing "\".
  const std::string& Root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "\\" + rel; }

  void Dir(const std::string& rel) const {
    ASSERT_TRUE(::CreateDirectoryA(Path(rel).c_str(), nullptr)) << rel;
  }
  // A file of size bytes (sparse where the file system allows: only the end is set).
  void File(const std::string& rel, std::uint64_t size = 1) const {
    const HANDLE h = ::CreateFileA(Path(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << rel;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool sized = ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    ::CloseHandle(h);
    ASSERT_TRUE(sized) << rel;
  }
  void Attributes(const std::string& rel, DWORD attributes) const {
    ASSERT_TRUE(::SetFileAttributesA(Path(rel).c_str(), attributes)) << rel;
  }
  // Sets the last-write time from a local calendar time.
  void Stamp(const std::string& rel, const SYSTEMTIME& local) const {
    FILETIME lft, ft;
    ASSERT_TRUE(::SystemTimeToFileTime(&local, &lft));
    ASSERT_TRUE(::LocalFileTimeToFileTime(&lft, &ft));
    const HANDLE h = ::CreateFileA(Path(rel).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << rel;
    const bool set = ::SetFileTime(h, nullptr, nullptr, &ft);
    ::CloseHandle(h);
    ASSERT_TRUE(set) << rel;
  }

  // Removes path and all below it, read-only entries too.
  static void Remove(const std::string& path) {
    WIN32_FIND_DATAA found;
    const HANDLE h = ::FindFirstFileA((path + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string full = path + "\\" + name;
        ::SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          Remove(full);
        else
          ::DeleteFileA(full.c_str());
      } while (::FindNextFileA(h, &found));
      ::FindClose(h);
    }
    ::RemoveDirectoryA(path.c_str());
  }

 private:
  std::string saved_;
  std::string root_;
};

}  // namespace dv::test
