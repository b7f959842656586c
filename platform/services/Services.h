#pragma once
// Installs the backends in use. app/, the tools, the tests, the benchmarks and
// the fuzz targets choose them; the components reach them only through the
// accessors each service's own header declares (FileSys(), ShellService(),
// LocaleSettings(), Front(), FolderWatchService()).

#include "platform/controls/FrontEnd.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FolderWatch.h"
#include "platform/system/Shell.h"
#include "platform/text/Locale.h"

namespace dv {

// Installs backends for its lifetime and puts the previous ones back; a null
// pointer keeps the one in place. The objects are not owned.
class ScopedServices {
 public:
  ScopedServices(FileSystem* fs, Shell* shell, LocaleSource* locale = nullptr,
                 FrontEnd* front = nullptr, FolderWatcher* watcher = nullptr);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  FileSystem* fs_;
  Shell* shell_;
  LocaleSource* locale_;
  FrontEnd* front_;
  FolderWatcher* watcher_;
};

}  // namespace dv
