/*
 * Keeps the pointer to the file system in use and the defaults a backend inherits unless it
 * overrides them. FileSys dereferences that pointer, which starts at a null object and returns to
 * it when null is installed, so callers need no null check. The sub-folder probe is built on the
 * virtual search calls, so a backend that implements just those gets it too.
 */
#include "platform/system/FileSystem.h"

#include <string>

#include "platform/base/WindowThread.h"

namespace dv {
namespace {

// With no backend installed the machine has no drives and no folders.
class NullFileSystem final : public FileSystem {
 public:
  std::uint32_t GetLogicalDrives() override { return 0; }
  unsigned GetDriveType(const std::string&) override { return DRIVE_NO_ROOT_DIR; }
  std::uint32_t GetFileAttributes(const std::string&, std::uint32_t& error) override {
    error = ERROR_PATH_NOT_FOUND;
    return INVALID_FILE_ATTRIBUTES;
  }
  std::unique_ptr<FindSearch> FindFirstFile(const std::string&, FindData&,
                                            std::uint32_t& error) override {
    error = ERROR_PATH_NOT_FOUND;
    return nullptr;
  }
  std::string GetCurrentDirectory() override { return {}; }
  std::uint32_t SetCurrentDirectory(const std::string&) override { return ERROR_PATH_NOT_FOUND; }
};

NullFileSystem null_fs;
FileSystem* current_fs = &null_fs;

}  // namespace

std::string FileSystem::ErrorMessage(std::uint32_t code) {
  switch (code) {
    case ERROR_SUCCESS:
      return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND:
      return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
      return "The system cannot find the path specified.";
    case 4:
      return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED:
      return "Access is denied.";
    case ERROR_NO_MORE_FILES:
      return "There are no more files.";
    case ERROR_NOT_READY:
      return "The device is not ready.";
    case ERROR_BAD_NETPATH:
      return "The network path was not found.";
    case ERROR_INVALID_NAME:
      return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_FILENAME_EXCED_RANGE:
      return "The filename or extension is too long.";
    case ERROR_DIRECTORY:
      return "The directory name is invalid.";
    case ERROR_SEM_TIMEOUT:
      return "The semaphore timeout period has expired.";
    case ERROR_OPERATION_ABORTED:
      return "The I/O operation has been aborted because of either a thread exit or an "
             "application request.";
    default:
      return "System error " + std::to_string(code) + ".";
  }
}

std::vector<bool> FileSystem::HaveSubFolders(const std::vector<std::string>& folders,
                                             std::uint32_t exclude, std::vector<bool>* unanswered) {
  std::vector<bool> found;
  found.reserve(folders.size());
  if (unanswered != nullptr) unanswered->assign(folders.size(), false);
  for (const std::string& folder : folders) {
    FindData entry;
    std::uint32_t error = 0;
    // The Kinds search may leave the read-only bit unset, so an exclude mask with that bit may
    // filter nothing.
    const std::unique_ptr<FindSearch> search = FindFirstFileKinds(folder + "*.*", entry, error);
    bool any = false;
    if (search != nullptr) {
      do {
        // With exclude 0x02, a hidden folder (0x12) is passed over and a plain one (0x10) ends the
        // loop, leaving its remaining entries unread.
        any = (entry.Attributes & exclude) == 0 &&
              (entry.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && entry.Name != "." &&
              entry.Name != "..";
      } while (!any && search->Next(entry, error));
    }
    // The error may come from the opening call or from a later Next. A time-out after a sub-folder
    // was found doesn't matter; a normal end or a refused access counts as no sub-folder.
    const bool no_answer = !any && (error == ERROR_SEM_TIMEOUT || error == ERROR_OPERATION_ABORTED);
    // Until the push_back below, found.size() is the index of the current folder, so this line
    // must come first.
    if (no_answer && unanswered != nullptr) (*unanswered)[found.size()] = true;
    found.push_back(any || no_answer);
  }
  return found;
}

FileSystem& FileSys() { return *current_fs; }

// Ownership stays with the caller: fs must outlive its installation. The pointer returned may be
// the null object; installing it again restores that state.
FileSystem* InstallFileSystem(FileSystem* fs) {
  CheckWindowThread("the file system installed");
  FileSystem* previous = current_fs;
  current_fs = fs != nullptr ? fs : &null_fs;
  return previous;
}

}  // namespace dv
