// The run-time library's directory search and current-directory services over
// the installed file system.
#include "platform/system/RunTime.h"

#include "platform/base/Exceptions.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

void Fill(TSearchRec& f, const FindData& data) {
  f.Time = static_cast<std::int32_t>(data.Time);
  f.Size = static_cast<std::int64_t>(data.Size);
  f.Attr = static_cast<std::int32_t>(data.Attributes);
  f.Name = data.Name;
}

// Moves on from data to the first entry the exclusion mask lets through.
int Deliver(TSearchRec& f, FindData& data) {
  std::uint32_t error = ERROR_SUCCESS;
  while ((data.Attributes & static_cast<std::uint32_t>(f.ExcludeAttr)) != 0) {
    if (!f.FindHandle->Next(data, error))
      return error != ERROR_SUCCESS ? static_cast<int>(error) : ERROR_NO_MORE_FILES;
  }
  Fill(f, data);
  return 0;
}

}  // namespace

int FindFirst(const std::string& path, int attr, TSearchRec& f) {
  FindClose(f);
  f.ExcludeAttr = ExcludeAttrOf(attr);
  FindData data;
  std::uint32_t error = ERROR_SUCCESS;
  f.FindHandle = FileSys().FindFirstFile(path, data, error);
  if (f.FindHandle == nullptr)
    return error != ERROR_SUCCESS ? static_cast<int>(error) : ERROR_FILE_NOT_FOUND;
  const int result = Deliver(f, data);
  if (result != 0) FindClose(f);
  return result;
}

int FindNext(TSearchRec& f) {
  if (f.FindHandle == nullptr) return ERROR_NO_MORE_FILES;
  // One record for every call, so that a name is written into storage that
  // the names before it left, not into a new string per entry.
  thread_local FindData data;
  std::uint32_t error = ERROR_SUCCESS;
  if (!f.FindHandle->Next(data, error))
    return error != ERROR_SUCCESS ? static_cast<int>(error) : ERROR_NO_MORE_FILES;
  return Deliver(f, data);
}

void FindClose(TSearchRec& f) { f.FindHandle.reset(); }

std::string GetCurrentDir() { return FileSys().GetCurrentDirectory(); }

void ChDir(const std::string& dir) {
  if (const std::uint32_t error = SetCurrentDir(dir); error != ERROR_SUCCESS)
    throw EInOutError(error);
}

std::uint32_t SetCurrentDir(const std::string& dir) { return FileSys().SetCurrentDirectory(dir); }

std::string SysErrorMessage(std::uint32_t code) { return FileSys().ErrorMessage(code); }

std::uint32_t GetFileAttributes(const std::string& path) {
  std::uint32_t error = ERROR_SUCCESS;
  return FileSys().GetFileAttributes(path, error);
}

bool DirectoryExists(const std::string& path) {
  const std::uint32_t attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& name) {
  // A pattern names no one file.
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return false;
  FindData data;
  std::uint32_t error = ERROR_SUCCESS;
  const std::unique_ptr<FindSearch> search = FileSys().FindFirstFile(name, data, error);
  return search != nullptr && (data.Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SameEntryInOtherCase(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::string stored_a = FileSys().StoredSpelling(a);
  if (stored_a.empty()) return true;
  const std::string stored_b = FileSys().StoredSpelling(b);
  return stored_b.empty() || stored_a == stored_b;
}

}  // namespace dv
