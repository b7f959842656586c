#include "platform/win32/Win32Shell.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/Win32FoundEntry.h"
#include "platform/win32/WindowsApi.h"
// WindowsApi.h first.
#include <shlobj.h>

namespace dv {
namespace {

// Only the icon and the type name are shared by a kind; a plain folder's
// open icon too, and its display name is its own name.
constexpr unsigned kShareable =
    SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME | SHGFI_OPENICON | SHGFI_DISPLAYNAME;
constexpr unsigned kFolderOnly = SHGFI_OPENICON | SHGFI_DISPLAYNAME;
constexpr DWORD kKeepFor = 2000;  // milliseconds between calls

// Types whose files carry their own icon whatever the registry says.
constexpr std::array<std::string_view, 10> kOwnIconTypes = {"exe", "ico", "lnk", "cur", "ani",
                                                            "scr", "pif", "url", "cpl", "msc"};

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The default value of a key under HKEY_CLASSES_ROOT, or empty.
std::string ClassValue(const std::string& key) {
  std::array<char, 1024> value{};
  LONG size = static_cast<LONG>(value.size());
  if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value.data(), &size) != ERROR_SUCCESS)
    return {};
  return std::string(value.data());
}

bool ClassKeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  ::RegCloseKey(handle);
  return true;
}

// The process's current folder in full, or empty.
std::string CurrentFolder() {
  std::array<char, MAX_PATH + 1> buffer{};
  const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  return length > 0 && length < buffer.size() ? std::string(buffer.data(), length) : std::string();
}

struct ItemListFree {
  void operator()(ITEMIDLIST* items) const { ::ILFree(items); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

// The UTF-16 text of an ANSI one.
std::wstring Wide(std::string_view text) {
  const int size = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
  if (needed > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), needed);
  return wide;
}

}  // namespace

ImageListHandle QueryShellForName(std::string_view name, dv::SHFILEINFO& info, unsigned flags) {
  const ItemList item(::SHSimpleIDListFromPath(Wide(name).c_str()));
  if (item == nullptr) return 0;
  SHFILEINFOA found{};
  const DWORD_PTR result = ::SHGetFileInfoA(reinterpret_cast<const char*>(item.get()), 0, &found,
                                            sizeof found, flags | SHGFI_PIDL);
  info.iIcon = found.iIcon;
  info.szDisplayName = found.szDisplayName;
  info.szTypeName = found.szTypeName;
  return static_cast<ImageListHandle>(result);
}

ImageListHandle QueryShell(const std::string& path, std::uint32_t attributes, dv::SHFILEINFO& info,
                           unsigned flags) {
  SHFILEINFOA found{};
  const DWORD_PTR result = ::SHGetFileInfoA(path.c_str(), attributes, &found, sizeof found, flags);
  info.iIcon = found.iIcon;
  info.szDisplayName = found.szDisplayName;
  info.szTypeName = found.szTypeName;
  return static_cast<ImageListHandle>(result);
}

const Win32Shell::FileType& Win32Shell::TypeOf(const std::string& extension) {
  if (const auto known = types_.find(extension); known != types_.end()) return known->second;
  FileType type;
  for (std::string_view own : kOwnIconTypes) type.own_icons = type.own_icons || extension == own;
  const std::string dotted = "." + extension;
  type.registered = ClassKeyExists(dotted);
  const std::string program = ClassValue(dotted);
  for (const std::string& key : {dotted, program}) {
    if (type.own_icons || key.empty()) continue;
    type.own_icons = ClassValue(key + "\\DefaultIcon").find("%1") != std::string::npos ||
                     ClassKeyExists(key + "\\shellex\\IconHandler");
  }
  return types_.emplace(extension, type).first->second;
}

std::string Win32Shell::SharedKey(const std::string& path, std::uint32_t attributes,
                                  unsigned flags) {
  if (attributes != 0 || (flags & ~kShareable) != 0 || (flags & SHGFI_SYSICONINDEX) == 0) return {};
  const std::size_t slash = path.find_last_of("\\/");
  // Drive roots and bare names have faces of their own.
  if (slash == std::string::npos || slash + 1 >= path.size() || path.find(':') > slash) return {};
  // The display name is the entry's own, not part of what is shared.
  const std::string flag_text = std::to_string(flags & ~SHGFI_DISPLAYNAME);
  // The parent entry (and the folder's own) is a folder to show, whatever
  // the folder it leads to looks like: the shell takes no ".." in a path.
  if (const std::string_view last = std::string_view(path).substr(slash + 1);
      last == "." || last == "..")
    return (flags & SHGFI_DISPLAYNAME) != 0 ? std::string() : "\\" + flag_text;
  // An entry a search has just found has its kind from the search.
  const std::optional<std::uint32_t> found = FoundAttributes(path);
  const DWORD kind = found ? *found : ::GetFileAttributesA(path.c_str());
  if (kind == INVALID_FILE_ATTRIBUTES) return {};
  if ((kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // Read-only or system folders may show an icon of their own (desktop.ini).
    constexpr DWORD kCustom =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_REPARSE_POINT;
    return (kind & kCustom) != 0 ? std::string() : "\\" + flag_text;
  }
  if ((flags & kFolderOnly) != 0) return {};
  const std::string_view name = std::string_view(path).substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string_view written = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  const FileType& type = TypeOf(LowerAscii(written));
  if (type.own_icons) return {};
  // The shell names a type that is not registered after the extension as
  // written, so its files share only with those spelled alike.
  return type.registered ? "." + LowerAscii(written) + "|" + flag_text
                         : "?" + std::string(written) + "|" + flag_text;
}

ImageListHandle Win32Shell::GetFileInfo(const std::string& path, std::uint32_t attributes,
                                        dv::SHFILEINFO& info, unsigned flags) {
  const DWORD now = ::GetTickCount();
  if (now - last_call_ > kKeepFor) {
    answers_.clear();
    types_.clear();
  }
  last_call_ = now;
  // An empty path names the current folder: the shell reads it as it reads
  // that folder named in full (every time, and a large one slowly).
  const std::string current = path.empty() ? CurrentFolder() : std::string();
  // A folder named with a closing separator is the same folder (a root is
  // left as it is).
  std::string named = path.empty() ? current : path;
  if (named.size() > 3 && (named.back() == '\\' || named.back() == '/') &&
      named.find_last_of("\\/", named.size() - 2) > named.find(':'))
    named.pop_back();
  // The current folder's display name is the shell's to word.
  const std::string key = path.empty() && (flags & SHGFI_DISPLAYNAME) != 0
                              ? std::string()
                              : SharedKey(named, attributes, flags);
  if (key.empty()) return QueryShell(path, attributes, info, flags);
  const auto own_name = [&] {
    if ((flags & SHGFI_DISPLAYNAME) == 0) return;
    dv::SHFILEINFO named_info;
    QueryShell(named, FILE_ATTRIBUTE_DIRECTORY, named_info,
               SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES);
    info.szDisplayName = named_info.szDisplayName;
  };
  if (const auto kept = answers_.find(key); kept != answers_.end()) {
    info = kept->second.info;
    own_name();
    return kept->second.list;
  }
  // Asked by kind, without the entry: the shell's query of a real entry looks
  // in its folder for files that are not there, which reads the whole of a
  // large folder. A type that is not registered is asked as a file of the
  // entry's name alone, whose type text the shell makes as for the entry
  // (asked by attributes, it words that text otherwise); should the shell
  // not take the name so, the entry itself is asked.
  const bool folder = key.front() == '\\';
  const bool registered = key.front() == '.';
  ImageListHandle list = 0;
  if (folder && (flags & SHGFI_OPENICON) != 0) {
    // Asked by attributes, the shell gives the closed icon: the open one
    // comes from one real folder, once.
    list = QueryShell(named, 0, info, flags & ~SHGFI_DISPLAYNAME);
  } else if (folder || registered) {
    list = QueryShell(named, folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, info,
                      (flags & ~SHGFI_DISPLAYNAME) | SHGFI_USEFILEATTRIBUTES);
  } else {
    list = QueryShellForName(std::string_view(named).substr(named.find_last_of("\\/") + 1), info,
                             flags);
    if (list == 0) list = QueryShell(path, attributes, info, flags);
  }
  answers_.emplace(key, Answer{list, info});
  own_name();
  return list;
}

}  // namespace dv
