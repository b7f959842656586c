// dirview: the host's file system shown as drives, in the Qt window.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/Program.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostFileTypes.h"
#include "platform/host/HostFolderWatcher.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDisplay.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/services/Services.h"

namespace {

// With DIRVIEW_SCREENSHOT naming a file, the started window is saved there
// as a picture once start-up is over (for a machine without a screen).
void ScheduleScreenshot() {
  const char* file = std::getenv("DIRVIEW_SCREENSHOT");
  if (file == nullptr || *file == '\0') return;
  const QString path = QString::fromLocal8Bit(file);
  QTimer::singleShot(1500, [path] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window->windowTitle().isEmpty()) continue;
      const bool saved = window->grab().save(path);
      std::fprintf(
          stderr,
          saved ? "Screenshot of the started window: %s\n" : "Could not write the screenshot %s\n",
          path.toLocal8Bit().constData());
      return;
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Qt would abort without a display; say what to do instead.
  if (const auto missing = dv::MissingDisplay()) {
    std::fprintf(stderr, "%s\n", missing->c_str());
    return 1;
  }
  // What only the first window waits for, begun at once on threads of
  // their own while this thread makes the application and form
  // (the file types use Qt, which must see its application made first).
  const std::jthread fonts(dv::LoadFontConfiguration);
  QApplication app(argc, argv);
  const std::jthread file_types(dv::LoadFileTypes);
  QApplication::setApplicationName(QStringLiteral("dirview"));
  QApplication::setDesktopFileName(QStringLiteral("dirview"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dirview")));

  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::QtFrontEnd front;
  dv::HostFolderWatcher watcher(fs);
  dv::ScopedServices services(&fs, &shell, &locale, &front, &watcher);
  ScheduleScreenshot();
  return dv::RunDirview(
      [&fs](const std::string& path) { dv::OpenWithDesktop(fs.ToHostPath(path)); });
}
