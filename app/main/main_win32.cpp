// dirview for Windows: the system's drives and folders in native windows.
#include "app/Program.h"
#include "platform/services/Services.h"
#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FolderWatcher.h"
#include "platform/win32/Win32FrontEnd.h"
#include "platform/win32/Win32Locale.h"
#include "platform/win32/Win32Open.h"
#include "platform/win32/Win32Shell.h"

int main() {
  // Declared first, so it is destroyed last, after the services below have gone.
  const dv::ComApartment com;
  dv::Win32FileSystem fs;
  dv::Win32Shell shell;
  dv::Win32Locale locale;
  dv::Win32FrontEnd front;
  dv::Win32FolderWatcher watcher;
  // Takes pointers to the five locals above, so it must come after them: it is then destroyed
  // before any of them.
  dv::ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  return dv::RunDirview([](const std::string& path) { dv::ShellOpen(path); });
}
