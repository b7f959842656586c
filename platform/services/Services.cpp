/*
 * Remembers the backend each accessor returns, installs the non-null replacements, and reinstalls
 * all five on destruction, so nested instances must end in reverse order.
 */
#include "platform/services/Services.h"

namespace dv {

ScopedServices::ScopedServices(FileSystem* fs, Shell* shell, LocaleSource* locale, FrontEnd* front,
                               FolderWatcher* watcher)
    : fs_(&FileSys()),
      shell_(&ShellService()),
      locale_(&LocaleSettings()),
      front_(&Front()),
      watcher_(&FolderWatchService()) {
  if (fs != nullptr) InstallFileSystem(fs);
  if (shell != nullptr) InstallShell(shell);
  if (locale != nullptr) InstallLocale(locale);
  if (front != nullptr) InstallFrontEnd(front);
  if (watcher != nullptr) InstallFolderWatcher(watcher);
}

ScopedServices::~ScopedServices() {
  // Overwrites whatever was installed in the meantime, even for services the constructor left
  // alone.
  InstallFileSystem(fs_);
  InstallShell(shell_);
  InstallLocale(locale_);
  InstallFrontEnd(front_);
  InstallFolderWatcher(watcher_);
}

}  // namespace dv
