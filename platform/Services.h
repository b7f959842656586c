#pragma once
// The backends in use. app/, the tools and the tests choose them; the
// components only reach them through these accessors.

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Shell.h"

namespace dv {

class FrontEnd;

FileSystem& FileSys();
Shell& ShellService();
LocaleSource& LocaleSettings();
FrontEnd& Front();

// Installs backends for its lifetime and puts the previous ones back; a null
// pointer keeps the one in place. The objects are not owned.
class ScopedServices {
 public:
  ScopedServices(FileSystem* fs, Shell* shell, LocaleSource* locale = nullptr,
                 FrontEnd* front = nullptr);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  FileSystem* fs_;
  Shell* shell_;
  LocaleSource* locale_;
  FrontEnd* front_;
};

}  // namespace dv
