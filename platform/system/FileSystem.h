#pragma once
// The file-system services in Windows form: drive letters, "\" separators,
// attribute bits and the platform's error codes. Backends: platform/memory
// (in-memory volumes for tests) and platform/host (the real Linux file system).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dv {

// Attribute bits of a directory entry.
inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr std::uint32_t FILE_ATTRIBUTE_VOLUMEID = 0x08;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Drive types, as GetDriveTypeA gives them.
inline constexpr unsigned DRIVE_UNKNOWN = 0;
inline constexpr unsigned DRIVE_NO_ROOT_DIR = 1;
inline constexpr unsigned DRIVE_REMOVABLE = 2;
inline constexpr unsigned DRIVE_FIXED = 3;
inline constexpr unsigned DRIVE_REMOTE = 4;
inline constexpr unsigned DRIVE_CDROM = 5;
inline constexpr unsigned DRIVE_RAMDISK = 6;

// The platform's error codes that the components meet.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr std::uint32_t ERROR_NOT_READY = 21;
inline constexpr std::uint32_t ERROR_BAD_NETPATH = 53;
inline constexpr std::uint32_t ERROR_SEM_TIMEOUT = 121;  // no answer within the time limit
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t ERROR_DIRECTORY = 267;
inline constexpr std::uint32_t ERROR_OPERATION_ABORTED = 995;  // a person's stop

// Longest path the current-directory services accept (characters, without the NUL).
inline constexpr std::size_t MAX_PATH = 260;

// One entry of a directory search.
struct FindData {
  std::uint32_t Attributes = 0;
  std::uint64_t Size = 0;  // the whole 64-bit length
  // Last-write time in local time, packed in the DOS layout (date high, time low).
  // A time the layout cannot hold is delivered as the nearest valid stamp.
  std::uint32_t Time = 0;
  std::string Name;  // the long name, without any folder part
};

// An open search. Destroying it ends the search (the FindClose of the platform).
class FindSearch {
 public:
  virtual ~FindSearch() = default;
  // The next entry; false at the end (error ERROR_NO_MORE_FILES) or on a failure.
  virtual bool Next(FindData& data, std::uint32_t& error) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Bit n set: drive letter 'A'+n exists.
  virtual std::uint32_t GetLogicalDrives() = 0;
  // Type of the drive whose root is given ("C:\").
  virtual unsigned GetDriveType(const std::string& root) = 0;
  // Attribute bits of a path (full or relative to the current folder), or
  // INVALID_FILE_ATTRIBUTES with error set.
  virtual std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) = 0;
  // Starts a search for a pattern ("C:\DATA\*.*", "*.TXT", "SUB\*"), relative
  // patterns resolved against the current folder. On success returns the open
  // search with the first entry in first; on failure returns nullptr with
  // error set (2 nothing matches, 3 path not found, 5, 21 ...).
  virtual std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                                    std::uint32_t& error) = 0;
  // The same search for a caller that reads only the names of the entries and
  // their attribute bits other than read-only: a backend may leave the
  // read-only bit, Size and Time unset where finding them costs a query per
  // entry. By default it is FindFirstFile.
  virtual std::unique_ptr<FindSearch> FindFirstFileKinds(const std::string& pattern,
                                                         FindData& first, std::uint32_t& error) {
    return FindFirstFile(pattern, first, error);
  }
  // The probe behind a tree's expand marks: for each folder (a full path
  // ending in "\"), whether a search of folder + "*.*" finds a sub-folder,
  // other than "." and "..", with none of the exclude bits. A folder that
  // gives no answer within the time limit (or whose wait was stopped) counts
  // as having one, so that nothing is hidden: its expansion tells. The
  // answers are those of one such search after another, which is the
  // default; a backend may ask them all at once, and answers false for a
  // folder that may be read but not entered.
  // unanswered, when given, receives which folders gave no answer.
  virtual std::vector<bool> HaveSubFolders(const std::vector<std::string>& folders,
                                           std::uint32_t exclude,
                                           std::vector<bool>* unanswered = nullptr);
  // The full path that path (full or relative to the current folder) names,
  // each component that exists spelled as the volume stores it: the name in
  // its exact letter case when there is one, else the stored name equal to it
  // ignoring case; missing components as given. Empty on a volume that
  // ignores letter case, where every spelling names the same entry (the
  // default), and when the path cannot be formed.
  virtual std::string StoredSpelling(const std::string& /*path*/) { return {}; }
  // The process's current folder, full path; a trailing "\" only at a drive root.
  virtual std::string GetCurrentDirectory() = 0;
  // Sets the current folder from a full path, a bare drive ("C:"), a rooted
  // ("\X") or relative ("X", "..") folder or a network path; returns 0 or the
  // error code.
  virtual std::uint32_t SetCurrentDirectory(const std::string& path) = 0;
  // The system's own text for an error code, as a person reads it ("Access
  // is denied."). By default the platform's texts for the codes above.
  virtual std::string ErrorMessage(std::uint32_t code);
};

// The file system in use (with none installed: no drives, no folders), and
// its installation, which returns the one it replaces; services/Services.h
// installs it for the program.
FileSystem& FileSys();
FileSystem* InstallFileSystem(FileSystem* fs);

}  // namespace dv
