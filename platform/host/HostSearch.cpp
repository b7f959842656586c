#include "platform/host/HostSearch.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostQueries.h"
#include "platform/system/PathRules.h"

namespace dv {
namespace {

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Links are followed, so a link to a folder is a folder; a dangling link is
// described by itself. 0, or the errno of following when the link's own
// status was taken instead; -1 when there is no status at all, with failed
// the errno when the entry is still there (it was not just removed).
int StatusAt(int dir, const char* name, struct stat& st, int& failed) {
  failed = 0;
  if (QueryStatAt(dir, name, &st, 0) == 0) return 0;
  const int error = errno;
  if (QueryStatAt(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) return error;
  if (errno != ENOENT) failed = errno;
  return -1;
}

}  // namespace

HostSearch::HostSearch(HostDirReader reader, SearchFolder folder,
                       std::shared_ptr<SearchShared> shared, std::string name_pattern,
                       bool with_dots, bool exact, bool kinds_only)
    : reader_(std::move(reader)),
      folder_(std::move(folder)),
      shared_(std::move(shared)),
      pattern_(std::move(name_pattern)),
      match_all_(pattern_ == "*" || pattern_ == "*.*"),
      dots_left_(with_dots && !exact ? 2 : 0),
      exact_(exact),
      kinds_only_(kinds_only),
      read_ahead_(!kinds_only && !exact) {
  if (exact_) plain_trimmed_ = NameWithoutEnd(pattern_);
  ++shared_->open_searches;
}

HostSearch::~HostSearch() {
  Forget();
  if (--shared_->open_searches == 0) shared_->times.Clear();
}

void HostSearch::KnowDots(const struct stat* self, const struct stat* parent) {
  if (self != nullptr) {
    self_ = *self;
    self_known_ = Known::Yes;
  }
  if (parent != nullptr) {
    parent_ = *parent;
    parent_known_ = Known::Yes;
  }
}

const struct stat* HostSearch::FolderStatus() {
  if (self_known_ == Known::NotYet)
    self_known_ =
        QueryStatAt(FolderFd(), "", &self_, AT_EMPTY_PATH) == 0 ? Known::Yes : Known::Never;
  return self_known_ == Known::Yes ? &self_ : nullptr;
}

const struct stat* HostSearch::ParentStatus() {
  int failed = 0;
  if (parent_known_ == Known::NotYet)
    parent_known_ = StatusAt(FolderFd(), "..", parent_, failed) >= 0 ? Known::Yes : Known::Never;
  return parent_known_ == Known::Yes ? &parent_ : nullptr;
}

bool HostSearch::Next(FindData& data, std::uint32_t& error) {
  if (failed_ != ERROR_SUCCESS) {
    error = failed_;
    return false;
  }
  if (read_ahead_ && !ended_) {
    if (NextAhead(data, error)) return true;
    if (error != ERROR_NO_MORE_FILES) failed_ = error;
    return false;
  }
  // "." and ".." come first whatever order the folder keeps, and also from
  // file systems that do not list them.
  while (dots_left_ > 0) {
    const bool self = dots_left_-- == 2;
    const std::string_view name = self ? "." : "..";
    if (!match_all_ && !MatchesPattern(name, pattern_)) continue;
    if (kinds_only_) {
      data.Attributes = FILE_ATTRIBUTE_DIRECTORY;
      data.Size = 0;
      data.Time = 0;
      data.Name.assign(name);
    } else {
      const struct stat* st = self ? FolderStatus() : ParentStatus();
      if (st == nullptr) continue;
      Fill(name, *st, data);
    }
    if (shared_->delivered.owner == this) shared_->delivered.owner = nullptr;
    return true;
  }
  if (exact_) {
    // A plain name that exists as written is the one entry; only otherwise is
    // the folder read for a name that differs in letter case. Whatever else
    // keeps the name from answering is told by the entry the folder holds.
    exact_ = false;
    if (Describe(pattern_.c_str(), pattern_.size(), DT_UNKNOWN, data, error)) {
      ended_ = true;
      return true;
    }
  }
  if (kinds_ahead_ != nullptr && !ended_) return NextKindsAhead(data, error);
  while (!ended_) {
    int read_error = 0;
    const dirent64* e = reader_.Next(read_error);
    if (e == nullptr) {
      ended_ = true;
      error = read_error != 0 ? ErrorFromErrno(read_error) : ERROR_NO_MORE_FILES;
      return false;
    }
    const char* name = e->d_name;
    if (IsDots(name)) continue;
    const std::size_t length = std::strlen(name);
    // A name with "\" cannot be written as a path of this platform.
    if (std::memchr(name, '\\', length) != nullptr) continue;
    if (!match_all_ && !MatchesPattern({name, length}, pattern_) &&
        (plain_trimmed_.empty() || !SameName({name, length}, plain_trimmed_)))
      continue;
    if (kinds_only_ && match_all_ && e->d_type == DT_UNKNOWN) {
      // A folder that lists entries without their type: rather than one
      // query after another on this thread, the rest is read ahead and the
      // types asked at once, within the time limit.
      std::string first(name, length);
      const unsigned char type = e->d_type;
      kinds_ahead_ = std::make_unique<HostKindsAhead>(std::move(reader_), std::move(first), type,
                                                      shared_->time_limit);
      return NextKindsAhead(data, error);
    }
    if (Describe(name, length, e->d_type, data, error)) return true;
    if (error != ERROR_SUCCESS) {
      ended_ = true;  // what came so far is not the whole folder
      failed_ = error;
      return false;
    }
  }
  error = ERROR_NO_MORE_FILES;
  return false;
}

bool HostSearch::NextKindsAhead(FindData& data, std::uint32_t& error) {
  const KindsEntry* e = kinds_ahead_->Next(error);
  if (e == nullptr) {
    ended_ = true;
    if (error != ERROR_NO_MORE_FILES) failed_ = error;  // not the whole folder
    Forget();
    return false;
  }
  data.Attributes = e->attributes;
  data.Size = 0;
  data.Time = 0;
  data.Name = e->name;
  // Its own kind (a link?) was not asked: only what it leads to.
  Remember(e->name, e->is_folder, DT_UNKNOWN, nullptr, e->as_queried, false);
  return true;
}

bool HostSearch::NextAhead(FindData& data, std::uint32_t& error) {
  if (ahead_ == nullptr) {
    // Statuses the caller knew already are not asked again: then the dots
    // come from here, the rest from the threads.
    const bool dots_ahead =
        dots_left_ == 2 && self_known_ == Known::NotYet && parent_known_ == Known::NotYet;
    if (dots_ahead) dots_left_ = 0;
    ahead_ = std::make_unique<HostReadAhead>(
        reader_.Release(), match_all_ ? std::string() : pattern_, dots_ahead, shared_->time_limit);
  }
  while (dots_left_ > 0) {
    const bool self = dots_left_-- == 2;
    const std::string_view name = self ? "." : "..";
    if (!match_all_ && !MatchesPattern(name, pattern_)) continue;
    const struct stat* st = self ? FolderStatus() : ParentStatus();
    if (st == nullptr) continue;
    Fill(name, *st, data);
    if (shared_->delivered.owner == this) shared_->delivered.owner = nullptr;
    return true;
  }
  for (;;) {
    const AheadEntry* e = ahead_->Next(error);
    if (e == nullptr) {
      ended_ = true;
      Forget();
      return false;
    }
    if (e->follow_error < 0) continue;  // removed since the folder was read
    if (IsDots(e->name.c_str())) {
      if (e->name.size() == 1) KnowDots(&e->status, nullptr);
      Fill(e->name, e->status, data);
      if (shared_->delivered.owner == this) shared_->delivered.owner = nullptr;
      return true;
    }
    Fill(e->name, e->status, data);
    const bool as_queried = e->follow_error == 0 || e->follow_error == ENOENT;
    Remember(e->name, S_ISDIR(e->status.st_mode), e->type, &e->status, as_queried,
             e->type == DT_DIR && S_ISDIR(e->status.st_mode));
    return true;
  }
}

bool HostSearch::Describe(const char* name, std::size_t length, unsigned char type, FindData& data,
                          std::uint32_t& error) {
  error = ERROR_SUCCESS;
  if (kinds_only_) {
    if (const std::uint32_t attributes = KindAttributesOf({name, length}, type, shared_->special);
        attributes != INVALID_FILE_ATTRIBUTES) {
      data.Attributes = attributes;
      data.Size = 0;
      data.Time = 0;
      data.Name.assign(name, length);
      Remember({name, length}, type == DT_DIR, type, nullptr, true, type == DT_DIR);
      return true;
    }
  }
  struct stat st;
  int failed = 0;
  const int follow_error = StatusAt(reader_.Fd(), name, st, failed);
  if (follow_error < 0) {
    // Gone since the folder was read: left out. Anything else fails a
    // listing; a read of kinds passes over what it cannot tell, as it
    // passes over a folder it cannot read.
    if (failed != 0 && !kinds_only_) error = ErrorFromErrno(failed);
    return false;
  }
  Fill({name, length}, st, data);
  // What the file system's status query would find: the target, or a
  // dangling link's own status; not a link it cannot follow.
  const bool as_queried = follow_error == 0 || follow_error == ENOENT;
  Remember({name, length}, S_ISDIR(st.st_mode), type, &st, as_queried,
           type == DT_DIR && S_ISDIR(st.st_mode));
  return true;
}

void HostSearch::Fill(std::string_view name, const struct stat& st, FindData& data) {
  data.Attributes = AttributesOf(name, st, shared_->special);
  data.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  data.Time = shared_->times.Of(st.st_mtime);
  data.Name.assign(name);
}

void HostSearch::Remember(std::string_view name, bool is_folder, unsigned char type,
                          const struct stat* st, bool keep, bool in_folder) {
  DeliveredEntry& d = shared_->delivered;
  if (!keep || !DeliveredEntry::Nameable(name)) {
    d.owner = nullptr;
    return;
  }
  d.owner = this;
  d.folder = &folder_;
  d.name.assign(name);
  d.is_folder = is_folder;
  d.type = type;
  d.has_status = st != nullptr;
  if (st != nullptr) d.status = *st;
  d.in_folder = in_folder;
}

void HostSearch::Forget() {
  DeliveredEntry& d = shared_->delivered;
  if (d.owner == this) d.owner = nullptr;
}

}  // namespace dv
