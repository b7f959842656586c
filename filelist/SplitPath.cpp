// The typed-path split: drive part, folder part and name part, proven by
// strict changes of the current folder.
#include "filelist/SplitPath.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/ScopeExit.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"

namespace dv {
namespace {

constexpr std::size_t kMaxName = 255;

// "C:" for a text whose second character is ":"; "\\server\share" for a text
// beginning with two backslashes (everything before the backslash that follows
// the share name); otherwise empty.
std::string DrivePartOf(const std::string& text) {
  if (text.size() >= 2 && text[1] == ':') return text.substr(0, 2);
  if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') {
    const std::size_t server_end = text.find('\\', 2);
    if (server_end == std::string::npos) return text;
    const std::size_t share_end = text.find('\\', server_end + 1);
    return share_end == std::string::npos ? text : text.substr(0, share_end);
  }
  return {};
}

// Everything after the last "\" or ":", cut to the longest name.
std::string NamePartOf(const std::string& text) {
  const std::size_t separator = text.find_last_of("\\:");
  const std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
  return name.substr(0, kMaxName);
}

bool IsPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The current folder without its drive or network prefix; the root is "\".
std::string CurrentFolderPart() {
  const std::string current = GetCurrentDir();
  std::string folder = current.substr(DrivePartOf(current).size());
  return folder.empty() ? "\\" : folder;
}

// The folder part with its "." and ".." names resolved as the platform
// resolves them, by the text alone: a ".." above the start of a relative
// part, or above the root, stays or goes as the platform has it.
std::string WithoutDotNames(const std::string& dir_part) {
  const bool rooted = dir_part.starts_with('\\');
  std::vector<std::string_view> names;
  std::string_view rest(dir_part);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\\'), rest.size());
    const std::string_view name = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (name.empty() || name == ".") continue;
    if (name == ".." && !names.empty() && names.back() != "..") {
      names.pop_back();
    } else if (name != ".." || !rooted) {
      names.push_back(name);
    }
  }
  std::string out = rooted ? "\\" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '\\';
    out += names[i];
  }
  return out.empty() ? std::string(".") : out;
}

// The platform reads the last name of a path without its final dots and
// blanks, but a name on the way keeps them: \DATA.. enters \DATA, while
// \DATA..\README does not name \DATA\README. A folder part that a name will
// follow therefore ends in the name the platform entered (the current
// folder's), or loses a last name that the platform read as none ("...").
// Called in the folder that the folder part entered.
std::string FolderAsEntered(const std::string& dir_part) {
  const std::size_t separator = dir_part.find_last_of('\\');
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  const std::string_view last = std::string_view(dir_part).substr(start);
  if (last == "." || last == "..") {
    // The platform drops "." and ".." before it reads the last name, so the
    // name they lead back to is the one read without its final dots.
    const std::string resolved = WithoutDotNames(dir_part);
    const std::string_view name =
        std::string_view(resolved).substr(resolved.find_last_of('\\') + 1);
    if (name.empty() || name == "." || name == ".." || (name.back() != '.' && name.back() != ' '))
      return dir_part;
    return FolderAsEntered(resolved);
  }
  if (last.empty() || (last.back() != '.' && last.back() != ' ')) return dir_part;
  const std::string current = GetCurrentDir();
  const std::string_view entered = std::string_view(current).substr(current.find_last_of('\\') + 1);
  // A name that the file system holds as written (a host may) stays.
  if (SameLetters(entered, last)) return dir_part;
  const std::size_t kept = last.find_last_not_of(". ");
  if (kept == std::string_view::npos) {
    if (separator == std::string::npos) return CurrentFolderPart();
    return separator == 0 ? std::string("\\") : dir_part.substr(0, separator);
  }
  if (!SameLetters(entered, last.substr(0, kept + 1))) return dir_part;
  return dir_part.substr(0, start) + std::string(entered);
}

// The folder part joined with a last component may be longer than the path
// services take, though each change on the way was short enough: such a
// result could not be entered, so it fails with the path error instead.
void RequireEnterable(char drive, const std::string& dir_part) {
  const std::string folder = drive == '\0' ? dir_part : std::string{drive, ':'} + dir_part;
  if (folder.size() > MAX_PATH) throw EInOutError(ERROR_FILENAME_EXCED_RANGE);
  const bool full = drive == '\0' || dir_part.starts_with('\\');
  if (!full) return;  // relative: it counts from a folder the caller chooses
  std::uint32_t error = ERROR_SUCCESS;
  const std::uint32_t attributes = FileSys().GetFileAttributes(folder, error);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw EInOutError(error != ERROR_SUCCESS ? error : ERROR_PATH_NOT_FOUND);
}

}  // namespace

void SplitPath(const std::string& Path, char& Drive, std::string& DirPart, std::string& FilePart) {
  const std::string saved_dir = GetCurrentDir();
  Drive = saved_dir.empty() ? '\0' : saved_dir[0];
  DirPart = Path;
  // The platform's path services take "/" for a separator too; the parts
  // must split where they do, or a part proven to exist would not be the
  // one returned.
  std::replace(DirPart.begin(), DirPart.end(), '/', '\\');
  std::string drive_part;

  // The network prefix a bracketed name on a share is completed with; unlike
  // a drive part, it is not entered before the parts are split.
  std::string share_prefix;

  if (DirPart.size() >= 2 && DirPart.front() == '[' && DirPart.back() == ']') {
    // A bracketed name is a folder relative to the current one, on the current drive.
    DirPart = DirPart.substr(1, DirPart.size() - 2);
    // On a network share the first character of the current folder is a backslash,
    // no drive letter: the result is a network path as for any other form.
    const std::string current_root = DrivePartOf(saved_dir);
    if (current_root.size() >= 2 && current_root[0] == '\\') {
      Drive = '\0';
      share_prefix = current_root;
    }
  } else {
    drive_part = DrivePartOf(DirPart);
    if (drive_part.empty())
      drive_part = DrivePartOf(saved_dir);
    else
      DirPart.erase(0, drive_part.size());
    Drive = drive_part.size() >= 2 && drive_part[1] == ':' ? drive_part[0] : '\0';
  }

  // On a drive, a run of separators at the front counts as one: C: followed by
  // two of them and SERVER is a folder of C:, not a network path to enter.
  if (Drive != '\0') {
    std::size_t run = 0;
    while (run < DirPart.size() && DirPart[run] == '\\') ++run;
    if (run > 1) DirPart.replace(0, run, "\\");
  }

  // An error on the way restores as well as it can and never raises; the
  // normal way out restores strictly (a failure is raised).
  ScopeExit restore([&saved_dir] { SetCurrentDir(saved_dir); });

  if (!drive_part.empty()) ChDir(drive_part);

  FilePart = NamePartOf(DirPart);

  if (DirPart.size() == FilePart.size() + 1) {
    DirPart = "\\";
  } else if (DirPart.size() > FilePart.size()) {
    DirPart.erase(DirPart.size() - (FilePart.size() + 1));
  } else {
    DirPart = CurrentFolderPart();
  }

  if (!DirPart.empty()) ChDir(DirPart);
  if (!FilePart.empty()) DirPart = FolderAsEntered(DirPart);

  if (!FilePart.empty() && !IsPattern(FilePart) && !FileExists(FilePart)) {
    // Neither a pattern nor a file: it must be a folder.
    ChDir(FilePart);
    DirPart = DirPart == "\\" ? "\\" + FilePart : DirPart + "\\" + FilePart;
    FilePart.clear();
  }

  if (Drive == '\0') {
    // A relative folder part was resolved from the share's root: join it to
    // the prefix with a separator so that the result names that folder.
    const std::string& prefix = drive_part.empty() ? share_prefix : drive_part;
    DirPart = DirPart.front() == '\\' ? prefix + DirPart : prefix + "\\" + DirPart;
  }

  RequireEnterable(Drive, DirPart);
  restore.Release();
  ChDir(saved_dir);
}

}  // namespace dv
