#pragma once
// In-memory volumes for tests: drives of any type (also a removable drive
// without a medium), network shares, folders and files with attribute bits,
// 64-bit sizes and packed times, the current folder with one remembered folder
// per drive, injected faults, and counters that prove what was read and closed.
//
//   MemoryFileSystem fs;
//   fs.AddDrive('C', DRIVE_FIXED);
//   fs.AddFile("C:\\DATA\\FILE.TXT", 1234, PackDosTime({1997, 3, 5, 14, 7, 8}));
//   fs.SetCurrentDirectory("C:\\DATA");

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/DosTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"

namespace dv {

class MemoryFileSystem final : public FileSystem {
 public:
  static constexpr std::uint32_t kDefaultTime = PackDosTime({2000, 1, 1, 12, 0, 0});

  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Building the volumes. Paths are full ("C:\DATA", "\\SERVER\SHARE\DIR");
  // missing folders on the way are made. A path on no volume, or through a
  // file, throws std::invalid_argument.
  void AddDrive(char letter, unsigned type, bool medium = true);
  // The drive goes with everything on it (a share unmapped, a stick pulled).
  void RemoveDrive(char letter);
  void SetMedium(char letter, bool medium);
  void AddShare(std::string_view root);  // "\\SERVER\SHARE", of type DRIVE_REMOTE
  // The directory bit is always added to a folder's attributes. Adding an
  // existing entry again sets its attributes, size and time, keeping its place.
  void AddFolder(std::string_view path, std::uint32_t attributes = FILE_ATTRIBUTE_DIRECTORY,
                 std::uint32_t time = kDefaultTime);
  void AddFile(std::string_view path, std::uint64_t size = 0, std::uint32_t time = kDefaultTime,
               std::uint32_t attributes = FILE_ATTRIBUTE_ARCHIVE);
  void SetAttributes(std::string_view path, std::uint32_t attributes);

  // Whether names that differ only in letter case are different entries, as
  // on the Linux host: then "d" and "D" can stand side by side, and a name
  // is looked up in its exact case first, ignoring case only when there is no
  // exact match. Off by default: every volume ignores case.
  void SetCaseSensitive(bool value) { case_sensitive_ = value; }
  bool CaseSensitive() const { return case_sensitive_; }

  // Changing the volumes between calls (also from a test's event handler).
  // False when there is no such entry.
  bool RemoveFolder(std::string_view path);
  bool RemoveFile(std::string_view path);
  // Moves a folder with its contents to a new full path whose parent exists.
  bool MoveFolder(std::string_view from, std::string_view to);

  // The folder the drive goes to for a bare "C:" when the current folder is on
  // another drive; every change of the current folder onto a drive sets it.
  void SetDriveDir(char letter, std::string dir);
  std::string DriveDir(char letter) const;

  // Injected faults, kept with the folder (they move with it).
  // FindFirstFile in the folder fails with ERROR_ACCESS_DENIED.
  void DenySearch(std::string_view folder);
  // SetCurrentDirectory into the folder or below it fails with ERROR_ACCESS_DENIED.
  void DenyEntry(std::string_view folder);
  // A search of the folder delivers at most `entries` entries, then fails with
  // `error` (FindFirstFile itself fails when `entries` is 0).
  void FailSearchAfter(std::string_view folder, std::size_t entries,
                       std::uint32_t error = ERROR_NOT_READY);

  // Slow and dead volumes: every query (a search's start and each further
  // entry, a change of folder, an attribute query) takes latency, waited for
  // as for a real slow file system (the window kept alive, a stop taken).
  void SetLatency(std::chrono::microseconds latency) { latency_ = latency; }
  // A search of the folder delivers `entries` entries and then gets no
  // answer (FindFirstFile itself when 0): it fails with ERROR_SEM_TIMEOUT
  // once the time limit has passed, or ERROR_OPERATION_ABORTED on a stop.
  void NeverAnswer(std::string_view folder, std::size_t entries = 0);
  // SetCurrentDirectory into the folder itself gets no answer, as NeverAnswer.
  void NeverAnswerEntry(std::string_view folder);
  // The folder answers again (a mount that came back), to both.
  void AnswerAgain(std::string_view folder);
  void SetTimeLimit(std::chrono::milliseconds limit) { time_limit_ = limit; }
  std::chrono::milliseconds TimeLimit() const { return time_limit_; }

  enum class Call { FindFirstFile, SetCurrentDirectory };
  // Removes `folder` right after the k-th call of that kind from now (k >= 1).
  void RemoveFolderAfter(Call call, std::size_t k, std::string folder);
  // Called after every FindFirstFile and SetCurrentDirectory with the text it was given.
  void SetAfterCall(std::function<void(Call, const std::string&)> hook);

  // Called after every change of the volumes above with the full path of the
  // entry added, changed or removed (a move: both paths) and whether it is a
  // folder; a folder watcher listens here.
  void SetChangeHook(std::function<void(const std::string& path, bool folder)> hook);

  // Counters.
  std::size_t OpenSearches() const { return *open_searches_; }
  std::size_t FindFirstCalls() const { return find_first_calls_; }
  // Calls whose pattern named this folder (full path, letter case ignored).
  std::size_t FindFirstCalls(std::string_view folder) const;
  std::size_t SetCurrentDirectoryCalls() const { return set_current_calls_; }
  void ResetCounters();

  // FileSystem.
  std::uint32_t GetLogicalDrives() override;
  unsigned GetDriveType(const std::string& root) override;
  std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) override;
  std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                            std::uint32_t& error) override;
  // A folder that may not be entered (DenyEntry) offers no sub-folder.
  std::vector<bool> HaveSubFolders(const std::vector<std::string>& folders, std::uint32_t exclude,
                                   std::vector<bool>* unanswered = nullptr) override;
  std::string StoredSpelling(const std::string& path) override;
  std::string GetCurrentDirectory() override { return current_; }
  std::uint32_t SetCurrentDirectory(const std::string& path) override;

 private:
  enum class Lookup;
  struct Node;
  struct Volume;
  struct Found;
  struct PendingRemoval {
    Call call;
    std::size_t remaining;
    std::string folder;
  };

  PathContext Context() const;
  PathContext ServiceContext() const;
  Volume* FindVolume(std::string_view root);
  Found Walk(const std::string& full, bool need_medium = true);
  Node& Build(std::string_view path, bool folder);
  Node& Existing(std::string_view path, bool folder);
  std::string Resolve(std::string_view path) const;
  bool EntryDenied(const std::string& path);
  void AfterCall(Call call, const std::string& argument);

  std::array<std::unique_ptr<Volume>, 26> drives_;
  std::vector<std::unique_ptr<Volume>> shares_;
  std::string current_ = "C:\\";
  bool case_sensitive_ = false;

  std::shared_ptr<std::size_t> open_searches_;
  std::size_t find_first_calls_ = 0;
  std::size_t set_current_calls_ = 0;
  std::vector<std::pair<std::string, std::size_t>> folder_searches_;
  std::vector<PendingRemoval> removals_;
  std::function<void(Call, const std::string&)> after_call_;
  std::function<void(const std::string&, bool)> changed_;
  void Changed(std::string_view path, bool folder) const {
    if (changed_) changed_(std::string(path), folder);
  }
  std::chrono::microseconds latency_{0};
  std::chrono::milliseconds time_limit_;
};

}  // namespace dv
