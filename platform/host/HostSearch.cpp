#include "platform/host/HostSearch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/PathRules.h"
#include "platform/host/HostAttributes.h"
#include "platform/host/HostPaths.h"

namespace dv {
namespace {

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

HostSearch::HostSearch(DirHandle dir, std::string name_pattern, bool with_dots, bool exact)
    : dir_(std::move(dir)),
      fd_(dirfd(dir_.get())),
      pattern_(std::move(name_pattern)),
      match_all_(pattern_ == "*" || pattern_ == "*.*"),
      dots_left_(with_dots && !exact ? 2 : 0),
      exact_(exact) {}

bool HostSearch::Next(FindData& data, std::uint32_t& error) {
  // "." and ".." come first whatever order the folder keeps, and also from
  // file systems that do not list them.
  while (dots_left_ > 0) {
    const char* name = dots_left_-- == 2 ? "." : "..";
    const std::size_t length = std::strlen(name);
    if ((match_all_ || MatchesPattern({name, length}, pattern_)) && Describe(name, length, data))
      return true;
  }
  if (exact_) {
    // A plain name that exists as written is the one entry; only otherwise is
    // the folder read for a name that differs in letter case.
    exact_ = false;
    if (Describe(pattern_.c_str(), pattern_.size(), data)) {
      ended_ = true;
      return true;
    }
  }
  while (!ended_) {
    errno = 0;
    const dirent* e = readdir(dir_.get());
    if (e == nullptr) {
      ended_ = true;
      error = errno != 0 ? ErrorFromErrno(errno) : ERROR_NO_MORE_FILES;
      return false;
    }
    const char* name = e->d_name;
    if (IsDots(name)) continue;
    const std::size_t length = std::strlen(name);
    // A name with "\" cannot be written as a path of this platform.
    if (std::memchr(name, '\\', length) != nullptr) continue;
    if (!match_all_ && !MatchesPattern({name, length}, pattern_)) continue;
    if (Describe(name, length, data)) return true;
  }
  error = ERROR_NO_MORE_FILES;
  return false;
}

bool HostSearch::Describe(const char* name, std::size_t length, FindData& data) const {
  struct stat st;
  // Links are followed, so a link to a folder is a folder; a dangling link
  // is described by itself.
  if (fstatat(fd_, name, &st, 0) != 0 && fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;  // removed since the folder was read
  data.Attributes = AttributesOf({name, length}, st);
  data.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  data.Time = DosTimeOf(st.st_mtime);
  data.Name.assign(name, length);
  return true;
}

}  // namespace dv
