// The typed-path split: drive part, folder part and name part, proven by
// strict changes of the current folder.
#include "filelist/SplitPath.h"

#include <algorithm>
#include <cstddef>

#include "platform/model/Exceptions.h"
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

// Brings the current folder back to where it was. The normal way out restores
// strictly (a failure is raised); an error on the way leaves through the
// destructor, which restores as well as it can and never throws.
class SavedDirRestore {
 public:
  explicit SavedDirRestore(std::string saved) : saved_(std::move(saved)) {}
  ~SavedDirRestore() {
    if (!restored_) SetCurrentDir(saved_);
  }
  SavedDirRestore(const SavedDirRestore&) = delete;
  SavedDirRestore& operator=(const SavedDirRestore&) = delete;

  void Restore() {
    restored_ = true;
    ChDir(saved_);
  }

 private:
  std::string saved_;
  bool restored_ = false;
};

// The folder part joined with a last component may be longer than the path
// services take, though each change on the way was short enough: such a
// result could not be entered, so it fails with the path error instead.
void RequireEnterable(char Drive, const std::string& DirPart) {
  const std::string folder = Drive == '\0' ? DirPart : std::string{Drive, ':'} + DirPart;
  if (folder.size() > MAX_PATH) throw EInOutError(ERROR_FILENAME_EXCED_RANGE);
  const bool full = Drive == '\0' || DirPart.starts_with('\\');
  if (!full) return;  // relative: it counts from a folder the caller chooses
  std::uint32_t error = ERROR_SUCCESS;
  const std::uint32_t attributes = FileSys().GetFileAttributes(folder, error);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw EInOutError(error != ERROR_SUCCESS ? error : ERROR_PATH_NOT_FOUND);
}

}  // namespace

void SplitPath(const std::string& Path, char& Drive, std::string& DirPart, std::string& FilePart) {
  const std::string SavedDir = GetCurrentDir();
  Drive = SavedDir.empty() ? '\0' : SavedDir[0];
  DirPart = Path;
  // The platform's path services take "/" for a separator too; the parts
  // must split where they do, or a part proven to exist would not be the
  // one returned.
  std::replace(DirPart.begin(), DirPart.end(), '/', '\\');
  std::string DrivePart;

  // The network prefix a bracketed name on a share is completed with; the
  // change of folder of step 7 is not made for it.
  std::string SharePrefix;

  if (DirPart.size() >= 2 && DirPart.front() == '[' && DirPart.back() == ']') {
    // A bracketed name is a folder relative to the current one, on the current drive.
    DirPart = DirPart.substr(1, DirPart.size() - 2);
    // On a network share the first character of the current folder is a backslash,
    // no drive letter: the result is a network path as for any other form.
    const std::string CurrentRoot = DrivePartOf(SavedDir);
    if (CurrentRoot.size() >= 2 && CurrentRoot[0] == '\\') {
      Drive = '\0';
      SharePrefix = CurrentRoot;
    }
  } else {
    DrivePart = DrivePartOf(DirPart);
    if (DrivePart.empty())
      DrivePart = DrivePartOf(SavedDir);
    else
      DirPart.erase(0, DrivePart.size());
    Drive = DrivePart.size() >= 2 && DrivePart[1] == ':' ? DrivePart[0] : '\0';
  }

  // On a drive, a run of separators at the front counts as one: C: followed by
  // two of them and SERVER is a folder of C:, not a network path to enter.
  if (Drive != '\0') {
    std::size_t run = 0;
    while (run < DirPart.size() && DirPart[run] == '\\') ++run;
    if (run > 1) DirPart.replace(0, run, "\\");
  }

  SavedDirRestore restore(SavedDir);

  if (!DrivePart.empty()) ChDir(DrivePart);

  FilePart = NamePartOf(DirPart);

  if (DirPart.size() == FilePart.size() + 1) {
    DirPart = "\\";
  } else if (DirPart.size() > FilePart.size()) {
    DirPart.erase(DirPart.size() - (FilePart.size() + 1));
  } else {
    const std::string current = GetCurrentDir();
    DirPart = current.substr(DrivePartOf(current).size());
    if (DirPart.empty()) DirPart = "\\";
  }

  if (!DirPart.empty()) ChDir(DirPart);

  if (!FilePart.empty() && !IsPattern(FilePart) && !FileExists(FilePart)) {
    // Neither a pattern nor a file: it must be a folder.
    ChDir(FilePart);
    DirPart = DirPart == "\\" ? "\\" + FilePart : DirPart + "\\" + FilePart;
    FilePart.clear();
  }

  if (Drive == '\0') {
    // A relative folder part was resolved from the share's root: join it to
    // the prefix with a separator so that the result names that folder.
    const std::string& Prefix = DrivePart.empty() ? SharePrefix : DrivePart;
    DirPart = DirPart.front() == '\\' ? Prefix + DirPart : Prefix + "\\" + DirPart;
  }

  RequireEnterable(Drive, DirPart);
  restore.Restore();
}

}  // namespace dv
