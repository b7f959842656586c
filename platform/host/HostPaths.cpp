/*
 * Translates failed host calls into the platform's codes and builds host paths from text. Joining
 * and dot resolving work on the text alone, while the lookup walks down from its base one
 * component at a time, asking for the exact name first and scanning the folder only when that is
 * missing. It grows a single path, cuts it back to the folder whenever another spelling is to be
 * tried, and stops at the first component it cannot settle.
 */
#include "platform/host/HostPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/host/HostDirReader.h"
#include "platform/host/HostQueries.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

namespace dv {
namespace {

// Callers ask MoreComponents first, since a rest of separators alone gives an empty part.
std::string_view NextComponent(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  const auto end = rest.find_first_of("\\/");
  const std::string_view part = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return part;
}

bool MoreComponents(std::string_view rest) {
  return rest.find_first_not_of("\\/") != std::string_view::npos;
}

// The root "/" gets no second slash, and an empty path becomes "/name".
void Append(std::string& path, std::string_view name) {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

// The stored name in folder equal to name ignoring letter case; the smallest
// byte-wise when several are, so the choice does not depend on the folder's order.
bool FindNameIgnoringCase(const std::string& folder, std::string_view name, std::string& found,
                          int& error) {
  HostDirReader dir;
  if (const int opened = dir.Open(folder); opened != 0) {
    error = opened;
    return false;
  }
  bool any = false;
  int read_error = 0;
  while (const dirent64* e = dir.Next(read_error)) {
    const std::string_view stored = e->d_name;
    if (!SameName(stored, name)) continue;
    // A backslash separates components here, so such a name could not be given back as one
    // component.
    if (stored.find('\\') != std::string_view::npos) continue;
    // Of "Readme" and "README" the second is kept, as "E" sorts before "e".
    if (!any || stored < found) found.assign(stored);
    any = true;
  }
  error = any ? 0 : ENOENT;
  return any;
}

}  // namespace

std::uint32_t ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      // An errno does not tell which component was missing; LookupIgnoringCase chooses between the
      // file and path codes itself.
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return 4;  // too many open files
    case ECANCELED:
      return ERROR_OPERATION_ABORTED;
    case EIO:
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
      return ERROR_NOT_READY;
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
    case ESTALE:
      return ERROR_BAD_NETPATH;
    default:
      return ERROR_PATH_NOT_FOUND;
  }
}

std::string JoinHostPath(std::string_view base, std::string_view rest) {
  std::string path(base);
  while (MoreComponents(rest)) Append(path, NextComponent(rest));
  return path;
}

CaseLookup LookupIgnoringCase(std::string_view base, std::string_view rest) {
  CaseLookup result;
  result.path.assign(base);
  std::string found;
  while (MoreComponents(rest)) {
    const std::string_view part = NextComponent(rest);
    const bool last = !MoreComponents(rest);
    // Where the folder ends in the path, so that a resize to it takes the tried name off again.
    const std::size_t folder_len = result.path.size();
    Append(result.path, part);
    // PATH_MAX counts the closing null, so a path of exactly that length is already too long.
    if (result.path.size() >= PATH_MAX) {
      result.error = ERROR_FILENAME_EXCED_RANGE;
      return result;
    }
    struct stat st;
    // Links are not followed, so one that leads nowhere still counts as found.
    if (QueryStatAt(AT_FDCWD, result.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    int error = errno;
    if (error == ENOENT) {
      const std::string folder =
          folder_len == 0 ? std::string("/") : result.path.substr(0, folder_len);
      // The scan replaces error: ENOENT when no name matches, otherwise the reason the folder
      // could not be opened, which is reported further down.
      if (FindNameIgnoringCase(folder, part, found, error)) {
        result.path.resize(folder_len);
        Append(result.path, found);
        continue;
      }
      // A last name that does not exist as written is read the platform's
      // way, without its final dots and blanks, as a plain-name search reads it.
      const std::string_view trimmed = NameWithoutEnd(part);
      if (error == ENOENT && last && !trimmed.empty() && trimmed.size() != part.size()) {
        result.path.resize(folder_len);
        Append(result.path, trimmed);
        if (QueryStatAt(AT_FDCWD, result.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (FindNameIgnoringCase(folder, trimmed, found, error)) {
          result.path.resize(folder_len);
          Append(result.path, found);
          continue;
        }
        // The trimmed name was not found either, so the path shows the name as it was given.
        result.path.resize(folder_len);
        Append(result.path, part);
      }
      if (error == ENOENT) {
        // Missing: the rest is kept as given.
        while (MoreComponents(rest)) Append(result.path, NextComponent(rest));
        // For "a\b\c", a missing "c" is a missing file, but a missing "b" is a missing path, with
        // "c" still appended.
        result.error = last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return result;
      }
    }
    while (MoreComponents(rest)) Append(result.path, NextComponent(rest));
    result.error = error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error);
    return result;
  }
  return result;
}

// Links are not looked at, so ".." after a link drops the link's name rather than going to its
// target's parent.
std::string ResolveDots(std::string_view absolute) {
  std::string full = "/";
  while (!absolute.empty()) {
    const auto end = absolute.find('/');
    const std::string_view part = absolute.substr(0, end);
    absolute.remove_prefix(end == std::string_view::npos ? absolute.size() : end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // "/a/b" is cut at its last slash to "/a"; "/a" would be cut to nothing, so at least the
      // root slash stays, and ".." at the root changes nothing.
      full.resize(std::max<std::size_t>(1, full.rfind('/')));
      continue;
    }
    if (full.back() != '/') full += '/';
    full += part;
  }
  return full;
}

}  // namespace dv
