/*
 * Holds one process-wide pointer per backend and hands out references through the accessors. Null
 * objects stand in at first, so calls have a target before anything is installed. ScopedServices
 * saves all the pointers, replaces some and later restores them, so nested instances must end in
 * reverse order of creation.
 */
#include "platform/Services.h"

#include "platform/FrontEnd.h"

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

class NullShell final : public Shell {
 public:
  ImageListHandle GetFileInfo(const std::string&, std::uint32_t, SHFILEINFO& info,
                              unsigned) override {
    info = {};
    return 0;
  }
  std::string IconName(int) const override { return {}; }
};

// The C locale: no thousands separator of its own.
class CLocale final : public LocaleSource {
 public:
  char ThousandSeparator() const override { return 0; }
};

NullFileSystem null_fs;
NullShell null_shell;
CLocale c_locale;

FileSystem* current_fs = &null_fs;
Shell* current_shell = &null_shell;
LocaleSource* current_locale = &c_locale;
// Stays null until a front end is installed; until then each Front() call goes to
// DefaultFrontEnd().
FrontEnd* current_front = nullptr;

}  // namespace

FileSystem& FileSys() { return *current_fs; }
Shell& ShellService() { return *current_shell; }
LocaleSource& LocaleSettings() { return *current_locale; }
FrontEnd& Front() { return current_front != nullptr ? *current_front : DefaultFrontEnd(); }

ScopedServices::ScopedServices(FileSystem* fs, Shell* shell, LocaleSource* locale, FrontEnd* front)
    : fs_(current_fs), shell_(current_shell), locale_(current_locale), front_(current_front) {
  if (fs != nullptr) current_fs = fs;
  if (shell != nullptr) current_shell = shell;
  if (locale != nullptr) {
    current_locale = locale;
    // Must follow the assignment: the refresh reads the separator back through LocaleSettings(). A
    // 0, as CLocale gives, becomes ','.
    LocaleSettingsChanged();
  }
  if (front != nullptr) current_front = front;
}

ScopedServices::~ScopedServices() {
  current_fs = fs_;
  current_shell = shell_;
  // Compared before the restore, since afterwards the two pointers are equal. The cached separator
  // is refreshed only when the locale source really changes.
  const bool locale_changed = current_locale != locale_;
  current_locale = locale_;
  if (locale_changed) LocaleSettingsChanged();
  current_front = front_;
}

}  // namespace dv
