#pragma once
// The real file system of the Linux host, presented in the platform's form:
// C: is "/", every further mounted volume gets the next letter from D: on (see
// DriveTable), "\" separates the components, attributes and times are those
// of the platform, and names are matched ignoring letter case where the host
// keeps them exact.

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostDelivered.h"
#include "platform/host/HostDrives.h"
#include "platform/host/HostSearchShared.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

namespace dv {

class HostSearch;
class HostStuckPaths;

class HostFileSystem final : public FileSystem {
 public:
  // Reads the mount table and takes the process's current directory.
  HostFileSystem();

  // Rereads the mount table, so the mask follows volumes coming and going.
  std::uint32_t GetLogicalDrives() override;
  unsigned GetDriveType(const std::string& root) override;
  std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) override;
  std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                            std::uint32_t& error) override;
  // Without a status query for entries whose type the folder lists.
  std::unique_ptr<FindSearch> FindFirstFileKinds(const std::string& pattern, FindData& first,
                                                 std::uint32_t& error) override;
  // The folders are probed on threads, within the time limit.
  std::vector<bool> HaveSubFolders(const std::vector<std::string>& folders, std::uint32_t exclude,
                                   std::vector<bool>* unanswered = nullptr) override;
  // Linux keeps names apart that differ only in letter case.
  std::string StoredSpelling(const std::string& path) override;
  std::string GetCurrentDirectory() override;
  std::uint32_t SetCurrentDirectory(const std::string& path) override;

  // The host path of a path in the platform's form (full or relative to the
  // current folder), with the letter case of the stored names where a
  // component exists only in another case; components that do not exist are
  // kept as given. Empty when the path names no drive or cannot be formed.
  std::string ToHostPath(const std::string& path);
  // The platform's form of a host path (relative ones are taken from the
  // process's current directory; "." and ".." are resolved by their text).
  // The drive is the one whose mount point is the longest leading part of the
  // path, so /media/user/MYUSB/x is "D:\x" while /media/user is "C:\media\user".
  // Empty when a component holds "\", which the platform's paths cannot.
  std::string ToWindowsPath(const std::string& host_path) const;

  // The status of what a path names (links followed; a dangling link's own),
  // and optionally the host path it was found at; 0 or the error code.
  std::uint32_t Status(const std::string& path, struct stat& st, std::string* host = nullptr);

  // The entry an open search has just delivered, when path is its full path
  // as that search's folder gives it (a trailing "\" allowed); null otherwise.
  // What it is (and its status, when the search took one) stands for what
  // Status would find now.
  const DeliveredEntry* Delivered(std::string_view path) const {
    return searches_->delivered.IsPathOf(path) ? &searches_->delivered : nullptr;
  }

  // How long a folder read or a status query may go unanswered before the
  // search gives up with ERROR_SEM_TIMEOUT (10 s to begin with).
  std::chrono::milliseconds TimeLimit() const { return searches_->time_limit; }
  void SetTimeLimit(std::chrono::milliseconds limit);

  // How sockets, pipes and device nodes are described (AttributesOf); as
  // system files to begin with.
  SpecialFilesAs SpecialFiles() const { return searches_->special; }
  void SetSpecialFiles(SpecialFilesAs value);
  // Whether an application may be given what path names to open: not a
  // socket, pipe or device node, which it would block on (a pipe without a
  // writer) or make nothing of.
  bool OpensAsDocument(const std::string& path);

  const DriveTable& Drives() const { return drives_; }
  void RefreshDrives();

 private:
  // A resolved path split at its drive or share root.
  struct Target {
    std::uint32_t error = 0;
    std::string full;         // "C:\usr\share", "\\srv\share\dir"
    std::string base;         // the root's host folder: "/" or a mount point
    std::size_t rest_at = 0;  // where the part after the root begins in full
    bool IsRoot() const { return rest_at >= full.size(); }
  };

  // any_length: up to the host's limit (PATH_MAX) rather than MAX_PATH.
  Target Locate(std::string_view path, bool any_length = true);
  PathContext Context();
  // Brings the remembered current folder in line with the process's real one.
  void Sync();
  void Remember(const std::string& full, std::string host_cwd);

  // A search of the folder an open search has just delivered, opened without
  // resolving its path again; null (folder and name untouched) when folder is
  // not that entry, or (error set) when the folder did not answer in time.
  std::unique_ptr<HostSearch> SearchDelivered(std::string& folder, std::string& name, bool exact,
                                              bool kinds_only, std::uint32_t& error);
  std::unique_ptr<FindSearch> FindFirst(const std::string& pattern, FindData& first,
                                        std::uint32_t& error, bool kinds_only);

  // Runs op(host path), which returns 0 or an errno; when nothing exists at
  // the exact path, runs it again on the path found ignoring letter case.
  // host receives the path last tried. Returns 0 or the error code, with a
  // missing last component reported as missing_last (2, or 3 for a folder).
  template <class Op>
  std::uint32_t OnHostPath(const Target& t, Op&& op, std::string& host,
                           std::uint32_t missing_last = ERROR_FILE_NOT_FOUND);

  DriveTable drives_;
  std::string current_;   // the current folder in the platform's form
  std::string host_cwd_;  // the process's real current directory when current_ was set
  std::array<std::string, 26> drive_dirs_;  // each drive's remembered folder
  // The last folder found only ignoring case, so the entries below it are
  // reached without another lookup.
  std::string case_full_, case_host_;
  std::shared_ptr<SearchShared> searches_ = std::make_shared<SearchShared>();
  // Folders a query that got no answer in time is still waiting in.
  std::shared_ptr<HostStuckPaths> stuck_;
};

}  // namespace dv
