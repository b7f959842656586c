#pragma once
// The run-time library's services over the file system: the directory search
// with an attribute mask, and the strict change of the current directory.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/FileSystem.h"

namespace dv {

// Attribute values of the run-time library's search.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

// The bits that keep an entry out of a search unless the search's attribute
// holds them too; read-only and archive never keep an entry out.
inline constexpr int kMaskedAttr = faHidden | faSysFile | faVolumeID | faDirectory;
// The bits that keep an entry out of a search for attr.
constexpr int ExcludeAttrOf(int attr) { return ~attr & kMaskedAttr; }

// The record that FindFirst and FindNext fill for each entry.
struct TSearchRec {
  std::int32_t Time = 0;  // packed DOS date/time, local
  std::int64_t Size = 0;  // the whole length (the platform delivers 64 bits)
  std::int32_t Attr = 0;
  std::string Name;
  // The search itself; FindClose (or the record's end) releases it.
  std::int32_t ExcludeAttr = 0;
  std::unique_ptr<FindSearch> FindHandle;
};

// Starts a search of the folder named by path (relative to the current folder)
// for names matching its wildcards. An entry is delivered only when each of its
// hidden, system, volume-label and directory bits is also set in attr. Returns
// 0 with the first entry in f, or the error code (nothing then needs closing).
int FindFirst(const std::string& path, int attr, TSearchRec& f);
// 0 and the next entry under the same rule, or the error code at the end.
int FindNext(TSearchRec& f);
// Ends a search that FindFirst started. Safe to call twice.
void FindClose(TSearchRec& f);

// Ends a search on every way out of a scope.
class SearchGuard {
 public:
  explicit SearchGuard(TSearchRec& f) : f_(f) {}
  ~SearchGuard() { FindClose(f_); }
  SearchGuard(const SearchGuard&) = delete;
  SearchGuard& operator=(const SearchGuard&) = delete;

 private:
  TSearchRec& f_;
};

// The process's current folder, as the platform gives it.
std::string GetCurrentDir();
// Strict change of the current folder: raises EInOutError with the code.
void ChDir(const std::string& dir);
// Non-raising change: 0 or the platform's error code.
std::uint32_t SetCurrentDir(const std::string& dir);
// The system's text for an error code, through the installed file system.
std::string SysErrorMessage(std::uint32_t code);
// GetFileAttributesA through the installed file system.
std::uint32_t GetFileAttributes(const std::string& path);
// A directory exists at path.
bool DirectoryExists(const std::string& path);
// A file (not a folder) of this name exists, relative to the current folder.
bool FileExists(const std::string& name);

// Whether two paths that differ only in letter case name the same entry:
// always on a volume that ignores case; on one that tells case apart, when
// both lead to the same stored entry (an exact name wins over one that is
// equal only ignoring case).
bool SameEntryInOtherCase(const std::string& a, const std::string& b);

// Puts the current folder back on every way out of a scope (non-raising).
class CurrentDirGuard {
 public:
  CurrentDirGuard() : saved_(GetCurrentDir()) {}
  ~CurrentDirGuard() { SetCurrentDir(saved_); }
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace dv
