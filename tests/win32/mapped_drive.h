#pragma once
// What the tests of drives and links make on the real system: a drive
// letter mapped to a folder (as subst does) and a link to a folder. Under
// Wine the system's mapping alone gives a letter with no root behind it, and
// a link made by the system's call is not made at all: the letter also gets
// its link among the prefix's devices, and links are made on the host, as a
// user of Wine makes them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/WindowsApi.h"

namespace dv::test {

inline bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The host's path of a path under Wine, or empty.
inline std::string HostPath(const std::string& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return {};
  std::wstring wide(path.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
                  CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()))) -
              1);
  char* host = convert(wide.c_str());
  if (host == nullptr) return {};
  std::string out = host;
  ::HeapFree(::GetProcessHeap(), 0, host);
  return out;
}

// Runs a program of the host under Wine (a host path, "/bin/ln") to its end;
// true when it succeeded. Wine starts a host program on its own, with no
// process to wait for: a shell writes the program's status to a file when
// it is done, and the file is waited for.
inline bool RunOnHost(const std::vector<std::string>& args) {
  char temp[MAX_PATH + 1] = {};
  ::GetTempPathA(sizeof temp, temp);
  static int runs = 0;
  const std::string done = std::string(temp) + "dvhost-" + std::to_string(::GetCurrentProcessId()) +
                           "-" + std::to_string(++runs) + ".done";
  std::string script;
  for (const std::string& arg : args) script += "'" + arg + "' ";
  script += "; echo $? > '" + HostPath(done) + "'";
  std::string line = "\"/bin/sh\" \"-c\" \"" + script + "\"";
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  std::string status;
  for (int i = 0; i < 1000 && status.empty(); ++i) {
    ::Sleep(10);
    const HANDLE h = ::CreateFileA(done.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    char text[16] = {};
    DWORD read = 0;
    ::ReadFile(h, text, sizeof text - 1, &read, nullptr);
    ::CloseHandle(h);
    status.assign(text, read);
  }
  ::DeleteFileA(done.c_str());
  return status.rfind("0\n", 0) == 0;
}

// Makes link, a link to the folder target; false where the system refuses.
inline bool MakeFolderLink(const std::string& link, const std::string& target) {
  if (UnderWine()) return RunOnHost({"/bin/ln", "-s", HostPath(target), HostPath(link)});
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  return ::CreateSymbolicLinkA(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged) != FALSE;
}

// Removes such a link, leaving its folder.
inline void RemoveFolderLink(const std::string& link) {
  if (UnderWine())
    RunOnHost({"/bin/rm", "-f", HostPath(link)});
  else
    ::RemoveDirectoryA(link.c_str());
}

class MappedDrive {
 public:
  // Maps the last free letter before Z to folder; Mapped() says whether it worked.
  explicit MappedDrive(const std::string& folder) {
    const DWORD used = ::GetLogicalDrives();
    for (char letter = 'Y'; letter >= 'G'; --letter) {
      // A letter Wine shows without listing it (a link of its own) is in use too.
      const std::string root{letter, ':', '\\'};
      if ((used & (1u << (letter - 'A'))) != 0 ||
          ::GetDriveTypeA(root.c_str()) != DRIVE_NO_ROOT_DIR)
        continue;
      letter_ = letter;
      break;
    }
    if (letter_ == 0) return;
    const std::string device{letter_, ':'};
    if (!::DefineDosDeviceA(0, device.c_str(), folder.c_str())) return;
    defined_ = true;
    if (UnderWine()) {
      const char* prefix = std::getenv("WINEPREFIX");
      const char* home = std::getenv("HOME");
      link_ = (prefix != nullptr ? std::string(prefix) : std::string(home ? home : "") + "/.wine") +
              "/dosdevices/" + static_cast<char>(letter_ - 'A' + 'a') + ":";
      if (!RunOnHost({"/bin/ln", "-s", HostPath(folder), link_})) link_.clear();
    }
  }
  ~MappedDrive() { Unmap(); }
  MappedDrive(const MappedDrive&) = delete;
  MappedDrive& operator=(const MappedDrive&) = delete;

  bool Mapped() const { return defined_ && ::GetDriveTypeA(Root().c_str()) == DRIVE_FIXED; }
  std::string Root() const { return std::string{letter_, ':', '\\'}; }

  // Takes the letter away (as subst /d does).
  void Unmap() {
    if (!link_.empty()) RunOnHost({"/bin/rm", "-f", link_});
    link_.clear();
    if (defined_)
      ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, std::string{letter_, ':'}.c_str(), nullptr);
    defined_ = false;
  }

 private:
  char letter_ = 0;
  bool defined_ = false;
  std::string link_;  // the letter's link among Wine's devices
};

}  // namespace dv::test
