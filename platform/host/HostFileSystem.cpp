#include "platform/host/HostFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/base/ScopeExit.h"
#include "platform/host/HostAttributes.h"
#include "platform/host/HostMounts.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostProbe.h"
#include "platform/host/HostQueries.h"
#include "platform/host/HostSearch.h"
#include "platform/host/HostStuckPaths.h"
#include "platform/system/Background.h"

namespace dv {
namespace {

// op's own codes, kept apart from the errnos: "exists, but is not a
// folder", and a query that got no answer in time or was stopped.
constexpr int kNotAFolder = -1;
constexpr int kNoAnswer = -2;
constexpr int kStopped = -3;

// Opens a host folder (host relative to the folder at, when given) on a
// thread of its own, so that a dead mount holds that thread and not the
// caller: 0 with fd set, an errno or an op code. With must_be_folder, a path
// that is not a folder gives kNotAFolder. A full path in a folder that a
// query is stuck in gives up at once, and one left behind keeps its folder
// there until it returns.
int OpenFolderWithin(const std::string& host, int flags, bool must_be_folder,
                     std::chrono::milliseconds limit, UniqueFd& fd,
                     const std::shared_ptr<HostStuckPaths>& stuck, int at = AT_FDCWD) {
  if (at == AT_FDCWD && stuck->Covers(host)) return kNoAnswer;
  auto query = at == AT_FDCWD ? std::make_shared<StuckQuery>(stuck, host) : nullptr;
  // The thread may outlive the caller's descriptor: it gets one of its own.
  auto base = std::make_shared<UniqueFd>(at == AT_FDCWD ? -1 : fcntl(at, F_DUPFD_CLOEXEC, 0));
  if (at != AT_FDCWD && !*base) return errno;
  struct Opened {
    UniqueFd fd;
    int error = 0;
  };
  Opened opened;
  const WaitEnd end = AskWithin<Opened>(
      [host, flags, must_be_folder, base, query] {
        Opened o;
        const ScopeExit returned([&query] {
          if (query) query->Returned();
        });
        struct stat st;
        const int dir = *base ? base->Get() : AT_FDCWD;
        if (must_be_folder) {
          if (QueryStatAt(dir, host.c_str(), &st, 0) != 0) {
            o.error = errno;
            return o;
          }
          if (!S_ISDIR(st.st_mode)) {
            o.error = kNotAFolder;
            return o;
          }
        }
        const int f = QueryOpenAt(dir, host.c_str(), flags | O_CLOEXEC);
        if (f < 0)
          o.error = errno;
        else
          o.fd = UniqueFd(f);
        return o;
      },
      opened, limit);
  if (end != WaitEnd::Ready && query) query->LeftBehind();
  if (end != WaitEnd::Ready) return end == WaitEnd::TimedOut ? kNoAnswer : kStopped;
  if (opened.error != 0) return opened.error;
  fd = std::move(opened.fd);
  return 0;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::string CurrentHostDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

int StatusOf(const std::string& host, struct stat& st) {
  if (QueryStatAt(AT_FDCWD, host.c_str(), &st, 0) == 0) return 0;
  const int error = errno;
  // A link that leads nowhere is still an entry of its folder.
  if (error == ENOENT && QueryStatAt(AT_FDCWD, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return 0;
  return error;
}

// StatusOf on a thread of its own, within the time limit, as OpenFolderWithin;
// not stopped by a person, as the plain call was not.
int StatusWithin(const std::string& host, struct stat& st, std::chrono::milliseconds limit,
                 const std::shared_ptr<HostStuckPaths>& stuck) {
  if (stuck->Covers(host)) return kNoAnswer;
  auto query = std::make_shared<StuckQuery>(stuck, host);
  struct Answer {
    struct stat st {};
    int error = 0;
  };
  Answer answer;
  const WaitEnd end = AskWithin<Answer>(
      [host, query] {
        Answer a;
        a.error = StatusOf(host, a.st);
        query->Returned();
        return a;
      },
      answer, limit, false);
  if (end != WaitEnd::Ready) {
    query->LeftBehind();
    return end == WaitEnd::TimedOut ? kNoAnswer : kStopped;
  }
  st = answer.st;
  return answer.error;
}

// The lookup reads whole folders along the path, so it runs on a thread of
// its own like any other query: the window keeps its turns, and a folder
// that gives no read in time fails the lookup rather than holding it.
CaseLookup LookupWithin(const std::string& base, std::string_view rest,
                        std::chrono::milliseconds limit,
                        const std::shared_ptr<HostStuckPaths>& stuck) {
  const std::string host = JoinHostPath(base, rest);
  CaseLookup gave_up;
  gave_up.path = host;
  gave_up.error = ERROR_SEM_TIMEOUT;
  if (stuck->Covers(host)) return gave_up;
  auto query = std::make_shared<StuckQuery>(stuck, host);
  CaseLookup found;
  const WaitEnd end = AskWithin<CaseLookup>(
      [base, rest = std::string(rest), query] {
        CaseLookup f = LookupIgnoringCase(base, rest);
        query->Returned();
        return f;
      },
      found, limit, false);
  if (end == WaitEnd::Ready) return found;
  query->LeftBehind();
  gave_up.error = ErrorOf(end);
  return gave_up;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The path rules hold to the current-directory services' limit of MAX_PATH;
// the other services take paths up to the host's limit. Such a path is
// resolved from its short head (root, drive or current folder) by the same steps.
ResolvedPath ResolveAnyLength(std::string_view path, const PathContext& ctx) {
  ResolvedPath r = ResolvePath(path, ctx);
  if (r.error != ERROR_FILENAME_EXCED_RANGE || path.size() >= PATH_MAX) return r;
  std::size_t head = 0;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    int separators = 0;  // after the server and after the share
    for (head = 2; head < path.size() && separators < 2; ++head)
      if (IsSeparator(path[head])) ++separators;
    if (separators == 2) --head;
  } else if (path.size() >= 2 && path[1] == ':') {
    head = path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  } else if (IsSeparator(path[0])) {
    head = 1;
  }
  const std::string_view steps = path.substr(head);
  if (steps.find_first_of("*?:") != std::string_view::npos) return {ERROR_INVALID_NAME, {}};
  r = ResolvePath(head == 0 ? std::string_view(".") : path.substr(0, head), ctx);
  if (r.error != 0) return r;
  std::string full = std::move(r.full);
  const std::size_t root = RootOf(full).size();
  std::size_t from = 0;
  while (from <= steps.size()) {
    std::size_t end = from;
    while (end < steps.size() && !IsSeparator(steps[end])) ++end;
    const std::string_view step = steps.substr(from, end - from);
    if (step == "..") {
      const auto cut = full.rfind('\\');
      full.resize(cut == std::string::npos || cut < root ? root : cut);
    } else if (!step.empty() && step != ".") {
      if (full.size() > root || full.back() != '\\') full += '\\';
      full += step;
    }
    from = end + 1;
  }
  if (full.size() >= PATH_MAX) return {ERROR_FILENAME_EXCED_RANGE, {}};
  return {ERROR_SUCCESS, std::move(full)};
}

}  // namespace

HostFileSystem::HostFileSystem() : stuck_(std::make_shared<HostStuckPaths>()) {
  SetQueryTimeLimit(TimeLimit());
  RefreshDrives();
  Sync();
  if (current_.empty()) current_ = "C:\\";
}

void HostFileSystem::SetTimeLimit(std::chrono::milliseconds limit) {
  searches_->time_limit = limit;
  SetQueryTimeLimit(limit);
}

void HostFileSystem::SetSpecialFiles(SpecialFilesAs value) { searches_->special = value; }

bool HostFileSystem::OpensAsDocument(const std::string& path) {
  struct stat st;
  return Status(path, st) != 0 || !IsSpecialFile(st.st_mode);
}

void HostFileSystem::RefreshDrives() {
  const DriveTable before = drives_;
  drives_.Update(ReadMountInfo());
  // A letter that now stands for another volume forgets its folder.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const HostDrive* was = before.Find(letter);
    const HostDrive* now = drives_.Find(letter);
    if (now == nullptr || was == nullptr || was->mount_point != now->mount_point)
      drive_dirs_[letter - 'A'].clear();
  }
  case_full_.clear();
  case_host_.clear();
  // A path may lead elsewhere now.
  searches_->delivered.owner = nullptr;
}

std::uint32_t HostFileSystem::GetLogicalDrives() {
  RefreshDrives();
  return drives_.Mask();
}

unsigned HostFileSystem::GetDriveType(const std::string& root) {
  if (root.size() >= 2 && root[1] == ':' && (root.size() == 2 || root.substr(2) == "\\")) {
    const HostDrive* d = drives_.Find(root[0]);
    return d != nullptr ? d->type : DRIVE_NO_ROOT_DIR;
  }
  if (root.starts_with("\\\\")) {
    std::string_view share = root;
    if (share.ends_with('\\')) share.remove_suffix(1);
    const HostDrive* d = drives_.ShareOf(share);
    return d != nullptr && d->unc.size() == share.size() ? DRIVE_REMOTE : DRIVE_NO_ROOT_DIR;
  }
  return DRIVE_NO_ROOT_DIR;
}

PathContext HostFileSystem::Context() {
  Sync();
  PathContext ctx;
  ctx.current_dir = current_;
  ctx.drive_dir = [this](char drive) -> std::string {
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') return {};
    return drive_dirs_[drive - 'A'];
  };
  return ctx;
}

HostFileSystem::Target HostFileSystem::Locate(std::string_view path, bool any_length) {
  Target t;
  // A full path needs nothing of the process, so the real current directory
  // is only asked for the other forms.
  const bool full = path.size() >= 3 && ((path[1] == ':' && IsSeparator(path[2])) ||
                                         (IsSeparator(path[0]) && IsSeparator(path[1])));
  const PathContext ctx = full ? PathContext{current_, {}} : Context();
  ResolvedPath r = any_length ? ResolveAnyLength(path, ctx) : ResolvePath(path, ctx);
  if (r.error != 0) {
    t.error = r.error;
    return t;
  }
  t.full = std::move(r.full);
  if (t.full.size() >= 2 && t.full[1] == ':') {
    const HostDrive* d = drives_.Find(t.full[0]);
    if (d == nullptr) {
      t.error = ERROR_PATH_NOT_FOUND;
      return t;
    }
    t.base = d->mount_point;
    t.rest_at = 3;
  } else if (t.full.starts_with("\\\\")) {
    const HostDrive* d = drives_.ShareOf(t.full);
    if (d == nullptr) {
      t.error = ERROR_BAD_NETPATH;
      return t;
    }
    t.base = d->mount_point;
    t.rest_at = d->unc.size();
  } else {
    t.error = ERROR_PATH_NOT_FOUND;
    return t;
  }
  // Every component becomes one host component, so the lengths add up.
  if (t.base.size() + 1 + (t.full.size() - std::min(t.rest_at, t.full.size())) >= PATH_MAX)
    t.error = ERROR_FILENAME_EXCED_RANGE;
  return t;
}

template <class Op>
std::uint32_t HostFileSystem::OnHostPath(const Target& t, Op&& op, std::string& host,
                                         std::uint32_t missing_last) {
  const std::string_view full = t.full;
  const std::string_view rest = t.IsRoot() ? std::string_view() : full.substr(t.rest_at);
  // Below the folder last found ignoring case, start from where it was found.
  const bool below_case_folder =
      !case_full_.empty() && full.starts_with(case_full_) &&
      (full.size() == case_full_.size() || full[case_full_.size()] == '\\');
  host = below_case_folder ? JoinHostPath(case_host_, full.substr(case_full_.size()))
                           : JoinHostPath(t.base, rest);
  int error = op(host);
  if (error == 0) return ERROR_SUCCESS;
  if (error == ENOENT) {
    CaseLookup found = LookupWithin(t.base, rest, TimeLimit(), stuck_);
    host = std::move(found.path);
    if (found.error == ERROR_FILE_NOT_FOUND) return missing_last;
    if (found.error != 0) return found.error;
    error = op(host);
    if (error == 0) {
      // Remember the folder of what was found, for its neighbours.
      const auto win_cut = full.rfind('\\');
      const auto host_cut = host.rfind('/');
      if (win_cut != std::string_view::npos && win_cut >= t.rest_at && host_cut != 0 &&
          host_cut != std::string::npos) {
        case_full_.assign(full.substr(0, win_cut));
        case_host_.assign(host, 0, host_cut);
      }
      return ERROR_SUCCESS;
    }
    if (error == ENOENT) return missing_last;  // removed meanwhile
  }
  if (error == kNotAFolder) return ERROR_DIRECTORY;
  if (error == kNoAnswer) return ERROR_SEM_TIMEOUT;
  if (error == kStopped) return ERROR_OPERATION_ABORTED;
  return ErrorFromErrno(error);
}

std::uint32_t HostFileSystem::Status(const std::string& path, struct stat& st, std::string* host) {
  const Target t = Locate(path);
  if (t.error != 0) return t.error;
  std::string tried;
  const std::uint32_t error = OnHostPath(
      t, [&](const std::string& h) { return StatusWithin(h, st, TimeLimit(), stuck_); }, tried);
  if (host != nullptr) *host = std::move(tried);
  return error;
}

std::uint32_t HostFileSystem::GetFileAttributes(const std::string& path, std::uint32_t& error) {
  struct stat st;
  std::string host;
  error = Status(path, st, &host);
  if (error != 0) return INVALID_FILE_ATTRIBUTES;
  // A trailing separator names a folder.
  if (!S_ISDIR(st.st_mode) && IsSeparator(path.back())) {
    error = ERROR_INVALID_NAME;
    return INVALID_FILE_ATTRIBUTES;
  }
  const auto slash = host.rfind('/');
  const std::string_view name = std::string_view(host).substr(slash + 1);
  return AttributesOf(name, st, searches_->special);
}

std::unique_ptr<FindSearch> HostFileSystem::FindFirstFile(const std::string& pattern,
                                                          FindData& first, std::uint32_t& error) {
  return FindFirst(pattern, first, error, false);
}

std::unique_ptr<FindSearch> HostFileSystem::FindFirstFileKinds(const std::string& pattern,
                                                               FindData& first,
                                                               std::uint32_t& error) {
  return FindFirst(pattern, first, error, true);
}

std::unique_ptr<FindSearch> HostFileSystem::FindFirst(const std::string& pattern, FindData& first,
                                                      std::uint32_t& error, bool kinds_only) {
  if (pattern.empty()) {
    error = ERROR_PATH_NOT_FOUND;
    return nullptr;
  }
  std::string folder, name;
  SplitPattern(pattern, folder, name);
  if (name.empty()) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  const bool exact = !HasWildcards(name) && name != "." && name != "..";
  std::unique_ptr<HostSearch> search = SearchDelivered(folder, name, exact, kinds_only, error);
  if (error != 0) return nullptr;  // the folder did not answer
  if (search == nullptr) {
    const Target t = Locate(folder.empty() ? std::string_view(".") : std::string_view(folder));
    if (t.error != 0) {
      error = t.error;
      return nullptr;
    }
    HostDirReader reader;
    std::string host;
    error = OnHostPath(
        t,
        [&reader, limit = TimeLimit(), &stuck = stuck_](const std::string& h) {
          UniqueFd fd;
          const int e = OpenFolderWithin(h, O_RDONLY | O_DIRECTORY, false, limit, fd, stuck);
          if (e == 0) reader.Adopt(std::move(fd));
          return e;
        },
        host, ERROR_PATH_NOT_FOUND);
    if (error != 0) return nullptr;
    SearchFolder searched{t.full, t.base.size(), t.rest_at};
    search = std::make_unique<HostSearch>(std::move(reader), std::move(searched), searches_,
                                          std::move(name), !t.IsRoot(), exact, kinds_only);
  }
  if (!search->Next(first, error)) {
    if (error == ERROR_NO_MORE_FILES) error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return search;
}

std::vector<bool> HostFileSystem::HaveSubFolders(const std::vector<std::string>& folders,
                                                 std::uint32_t exclude,
                                                 std::vector<bool>* unanswered) {
  if (unanswered != nullptr) unanswered->assign(folders.size(), false);
  // Every folder is probed on the probe's threads, also one found only
  // ignoring letter case (the threads look for it), so the caller only waits.
  std::vector<ProbeFolder> probed;
  std::vector<std::size_t> at;
  std::vector<bool> found(folders.size(), false);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // A path that names no folder of a drive: the search would fail.
    const Target t = Locate(folders[i]);
    if (t.error != 0) continue;
    const std::string_view rest =
        t.IsRoot() ? std::string_view() : std::string_view(t.full).substr(t.rest_at);
    probed.push_back({JoinHostPath(t.base, rest), t.base, std::string(rest)});
    at.push_back(i);
  }
  const std::vector<ProbeAnswer> answers = ProbeHostFolders(probed, exclude, TimeLimit(), stuck_);
  // A folder without an answer keeps its mark: its expansion will tell.
  for (std::size_t k = 0; k < at.size(); ++k) {
    found[at[k]] = answers[k] != ProbeAnswer::None;
    if (unanswered != nullptr) (*unanswered)[at[k]] = answers[k] == ProbeAnswer::NoAnswer;
  }
  return found;
}

std::unique_ptr<HostSearch> HostFileSystem::SearchDelivered(std::string& folder, std::string& name,
                                                            bool exact, bool kinds_only,
                                                            std::uint32_t& error) {
  error = 0;
  const DeliveredEntry& d = searches_->delivered;
  if (folder.empty() || !d.IsPathOf(folder) || !d.is_folder) return nullptr;
  HostDirReader reader;
  // Below the open folder, where it was just listed. Whatever else keeps it
  // from opening now is told by the way through the path.
  UniqueFd fd;
  const int opened = OpenFolderWithin(d.name, O_RDONLY | O_DIRECTORY, false, TimeLimit(), fd,
                                      stuck_, d.owner->FolderFd());
  if (opened == kNoAnswer || opened == kStopped) {
    error = opened == kNoAnswer ? ERROR_SEM_TIMEOUT : ERROR_OPERATION_ABORTED;
    return nullptr;
  }
  if (opened != 0) return nullptr;
  reader.Adopt(std::move(fd));
  if (folder.back() == '\\') folder.pop_back();
  SearchFolder searched{std::move(folder), d.folder->base_length, d.folder->rest_at};
  auto search = std::make_unique<HostSearch>(std::move(reader), std::move(searched), searches_,
                                             std::move(name), true, exact, kinds_only);
  if (!kinds_only) {
    // Its own status is the one just taken, and the parent of a folder held
    // by the open search's folder is that folder.
    search->KnowDots(d.has_status ? &d.status : nullptr,
                     d.in_folder ? d.owner->FolderStatus() : nullptr);
  }
  return search;
}

// A drive path also becomes its drive's remembered folder, from which paths such as C:x start; a
// share path changes only the current folder.
void HostFileSystem::Remember(const std::string& full, std::string host_cwd) {
  current_ = full;
  host_cwd_ = std::move(host_cwd);
  if (full.size() >= 2 && full[1] == ':') {
    char letter = full[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') drive_dirs_[letter - 'A'] = full;
  }
}

// Acts only when the real directory differs from the one last recorded, so a folder entered
// through a link keeps the name it was set by: with C:\link leading to /usr, getcwd gives /usr,
// which equals host_cwd_, and current_ stays C:\link. When getcwd fails, everything stays as it
// was.
void HostFileSystem::Sync() {
  std::string real = CurrentHostDir();
  if (real.empty() || real == host_cwd_) return;
  const std::string full = ToWindowsPath(real);
  if (full.empty()) {
    // Recorded all the same, so the next call does not convert it again.
    host_cwd_ = std::move(real);  // not expressible: keep the last folder that was
    return;
  }
  Remember(full, std::move(real));
}

std::string HostFileSystem::GetCurrentDirectory() {
  Sync();
  return current_;
}

std::uint32_t HostFileSystem::SetCurrentDirectory(const std::string& path) {
  const Target t = Locate(path, false);
  if (t.error != 0) return t.error;
  std::string host;
  const std::uint32_t error = OnHostPath(
      t,
      [limit = TimeLimit(), &stuck = stuck_](const std::string& h) {
        // Entered through the folder opened for it: the path is walked on
        // a thread that a dead mount may keep.
        UniqueFd fd;
        if (const int e = OpenFolderWithin(h, O_PATH | O_DIRECTORY, true, limit, fd, stuck); e != 0)
          return e;
        return QueryChangeFolder(fd.Get()) == 0 ? 0 : errno;
      },
      host);
  if (error != 0) return error;
  std::string real = CurrentHostDir();
  Remember(t.full, real.empty() ? host : std::move(real));
  return ERROR_SUCCESS;
}

std::string HostFileSystem::ToHostPath(const std::string& path) {
  const Target t = Locate(path);
  if (t.error != 0) return {};
  std::string host;
  struct stat st;
  const std::uint32_t error = OnHostPath(
      t,
      [&st](const std::string& h) {
        return QueryStatAt(AT_FDCWD, h.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
      },
      host);
  if (error == ERROR_FILENAME_EXCED_RANGE) return {};
  return host;
}

std::string HostFileSystem::StoredSpelling(const std::string& path) {
  const std::string host = ToHostPath(path);
  return host.empty() ? std::string() : ToWindowsPath(host);
}

std::string HostFileSystem::ToWindowsPath(const std::string& host_path) const {
  std::string absolute = host_path;
  if (absolute.empty() || absolute.front() != '/') {
    const std::string cwd = CurrentHostDir();
    if (cwd.empty()) return {};
    absolute = cwd + "/" + absolute;
  }
  // The platform's paths cannot hold a name with "\\" in it.
  if (absolute.find('\\') != std::string::npos) return {};
  const std::string normal = ResolveDots(absolute);

  const HostDrive* drive = drives_.Containing(normal);
  if (drive == nullptr) return {};
  std::string full{drive->letter, ':', '\\'};
  const std::string_view below = drive->mount_point == "/"
                                     ? std::string_view(normal).substr(1)
                                     : std::string_view(normal).substr(drive->mount_point.size());
  for (const char c : below) {
    if (c == '/') {
      if (full.back() != '\\') full += '\\';
    } else {
      full += c;
    }
  }
  return full;
}

}  // namespace dv
