/*
 * Turns a host path into a file URL and hands it to the desktop; an empty path or a refused URL
 * raises Exception.
 */
#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/base/Exceptions.h"

namespace dv {

void OpenWithDesktop(const std::string& host_path) {
  if (host_path.empty())
    throw Exception("The file cannot be opened: it has no path on this system.");
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(host_path));
  if (!QDesktopServices::openUrl(url))
    throw Exception("No application could open " + host_path + ".");
}

}  // namespace dv
