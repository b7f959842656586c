// dirview: the host's file system shown as drives, in the Qt window.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/main/HostStart.h"
#include "platform/qt/QtDisplay.h"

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
  return dv::StartOnHost(argc, argv, ScheduleScreenshot);
}
