#pragma once
// dirview's start on the host, in the Qt window: the program's own entry and
// the start-up benchmark both start it through here, so that they start it
// alike.

#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <functional>
#include <string>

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
#include "platform/system/Worker.h"

namespace dv {

// A path typed as the host writes it ("/usr/share", "~/Documents", "~") in
// the platform's form; empty for any other text.
inline std::string HostTextToPath(const HostFileSystem& fs, const std::string& text) {
  std::string host = text;
  if (host == "~" || host.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == 0) return {};
    host = home + host.substr(1);
  }
  if (host.empty() || host.front() != '/') return {};
  return fs.ToWindowsPath(host);
}

// Makes the application and the host's services, then runs the program;
// ready runs once they are installed, before the form is made.
inline int StartOnHost(int argc, char** argv, const std::function<void()>& ready = {}) {
  // What only the first window waits for, begun at once on threads of
  // their own while this thread makes the application and form (the file
  // types use Qt, which must see its application made first, and end
  // before it goes). They read local files only, so the end waits for them.
  Worker fonts(1, Worker::kWaitForJobs);
  fonts.Post([](const WorkerSide&) { LoadFontConfiguration(); });
  QApplication app(argc, argv);
  Worker file_types(1, Worker::kWaitForJobs);
  file_types.Post([](const WorkerSide&) { LoadFileTypes(); });
  QApplication::setApplicationName(QStringLiteral("dirview"));
  QApplication::setDesktopFileName(QStringLiteral("dirview"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dirview")));

  HostFileSystem fs;
  // Pipes, sockets and devices are listed as files of their kinds.
  fs.SetSpecialFiles(SpecialFilesAs::Files);
  HostShell shell(fs);
  HostLocale locale;
  QtFrontEnd front;
  HostFolderWatcher watcher(fs);
  ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  if (ready) ready();
  PathForms forms;
  forms.to_native = [&fs](const std::string& path) { return fs.ToHostPath(path); };
  forms.from_native = [&fs](const std::string& text) { return HostTextToPath(fs, text); };
  return RunDirview(
      [&fs](const std::string& path) {
        if (fs.OpensAsDocument(path)) OpenWithDesktop(fs.ToHostPath(path));
      },
      std::move(forms));
}

}  // namespace dv
