// dirview: the host's file system shown as drives, in the Qt window.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/Program.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtDisplay.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/services/Services.h"

int main(int argc, char** argv) {
  // Qt would abort without a display; say what to do instead.
  if (const auto missing = dv::MissingDisplay()) {
    std::fprintf(stderr, "%s\n", missing->c_str());
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dirview"));
  QApplication::setDesktopFileName(QStringLiteral("dirview"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dirview")));

  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::QtFrontEnd front;
  dv::HostFolderWatcher watcher(fs);
  dv::ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  return dv::RunDirview();
}
