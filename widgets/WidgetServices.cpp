#include "widgets/WidgetServices.h"

#include <QCoreApplication>
#include <memory>

#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"

namespace dv {
namespace {

// Whether the program runs on the accessor's built-in default, found by
// putting the default in for a moment.
template <class T>
bool NoneInstalled(T* (*install)(T*)) {
  T* const previous = install(nullptr);
  T* const none = install(previous);
  return previous == nullptr || previous == none;
}

// The services the widgets made; each is installed only where the program
// had none, and taken out again before it goes.
struct Made {
  std::unique_ptr<HostFileSystem> fs;
  std::unique_ptr<HostShell> shell;
  std::unique_ptr<HostLocale> locale;
  std::unique_ptr<QtFrontEnd> front;
  std::unique_ptr<HostFolderWatcher> watcher;

  ~Made() {
    if (watcher != nullptr && &FolderWatchService() == watcher.get()) InstallFolderWatcher(nullptr);
    if (front != nullptr && &Front() == front.get()) InstallFrontEnd(nullptr);
    if (locale != nullptr && &LocaleSettings() == locale.get()) InstallLocale(nullptr);
    if (shell != nullptr && &ShellService() == shell.get()) InstallShell(nullptr);
    if (fs != nullptr && &FileSys() == fs.get()) InstallFileSystem(nullptr);
  }
};

std::unique_ptr<Made>& Current() {
  static std::unique_ptr<Made> made;
  return made;
}

// Before the application goes: the front end's timers and windows need it.
void TearDown() { Current().reset(); }

template <class T, class... Args>
T& Have(std::unique_ptr<T>& slot, Args&... args) {
  if (slot == nullptr) slot = std::make_unique<T>(args...);
  return *slot;
}

}  // namespace

void EnsureWidgetServices() {
  std::unique_ptr<Made>& made = Current();
  if (made == nullptr) {
    made = std::make_unique<Made>();
    qAddPostRoutine(TearDown);
  }
  if (NoneInstalled(&InstallFrontEnd)) InstallFrontEnd(&Have(made->front));
  if (NoneInstalled(&InstallLocale)) InstallLocale(&Have(made->locale));
  if (NoneInstalled(&InstallFileSystem)) InstallFileSystem(&Have(made->fs));
  // The host's names and watches belong to the host's file system: they
  // come only with ours, never over a program's own volumes.
  if (&FileSys() != made->fs.get()) return;
  if (NoneInstalled(&InstallShell)) InstallShell(&Have(made->shell, *made->fs));
  if (NoneInstalled(&InstallFolderWatcher)) InstallFolderWatcher(&Have(made->watcher, *made->fs));
}

std::string NativePathOf(const std::string& path) {
  if (auto* host = dynamic_cast<HostFileSystem*>(&FileSys())) {
    std::string native = host->ToHostPath(path);
    if (!native.empty()) return native;
  }
  return path;
}

}  // namespace dv
