#include "platform/services/Services.h"

namespace dv {

ScopedServices::ScopedServices(FileSystem* fs, Shell* shell, LocaleSource* locale, FrontEnd* front)
    : fs_(&FileSys()), shell_(&ShellService()), locale_(&LocaleSettings()), front_(&Front()) {
  if (fs != nullptr) InstallFileSystem(fs);
  if (shell != nullptr) InstallShell(shell);
  if (locale != nullptr) InstallLocale(locale);
  if (front != nullptr) InstallFrontEnd(front);
}

ScopedServices::~ScopedServices() {
  InstallFileSystem(fs_);
  InstallShell(shell_);
  InstallLocale(locale_);
  InstallFrontEnd(front_);
}

}  // namespace dv
