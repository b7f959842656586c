#pragma once
// dirview's start on the host, in the Qt window: the program's own entry and
// the start-up benchmark both start it through here, so that they start it
// alike.

#include <QApplication>
#include <QIcon>
#include <functional>
#include <string>
#include <thread>

#include "app/Program.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileTypes.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/services/Services.h"

namespace dv {

// Makes the application and the host's services, then runs the program;
// ready runs once they are installed, before the form is made.
inline int StartOnHost(int argc, char** argv, const std::function<void()>& ready = {}) {
  // What only the first window waits for, begun at once on threads of
  // their own while this thread makes the application and form
  // (the file types use Qt, which must see its application made first).
  const std::jthread fonts(LoadFontConfiguration);
  QApplication app(argc, argv);
  const std::jthread file_types(LoadFileTypes);
  QApplication::setApplicationName(QStringLiteral("dirview"));
  QApplication::setDesktopFileName(QStringLiteral("dirview"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dirview")));

  HostFileSystem fs;
  HostShell shell(fs);
  HostLocale locale;
  QtFrontEnd front;
  HostFolderWatcher watcher(fs);
  ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  if (ready) ready();
  return RunDirview([&fs](const std::string& path) { OpenWithDesktop(fs.ToHostPath(path)); },
                    [&fs](const std::string& path) { return fs.ToHostPath(path); });
}

}  // namespace dv
