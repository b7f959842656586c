/*
 * Fills one QMimeData in a single pass over the paths, so text lines and URLs keep the caller's
 * order; an empty list gives empty text and no URLs.
 */
#include "platform/qt/QtOfferedFiles.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include "platform/qt/QtText.h"

namespace dv {

std::unique_ptr<QMimeData> OfferedFiles(const std::vector<std::string>& native_paths) {
  auto data = std::make_unique<QMimeData>();
  QStringList texts;
  QList<QUrl> urls;
  for (const std::string& path : native_paths) {
    texts.push_back(ToQString(path));
    urls.push_back(QUrl::fromLocalFile(texts.back()));
  }
  data->setText(texts.join(QLatin1Char('\n')));
  data->setUrls(urls);
  return data;
}

}  // namespace dv
