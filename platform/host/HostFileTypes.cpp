#include "platform/host/HostFileTypes.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include "platform/text/Locale.h"

namespace dv {

std::string_view ExtensionOf(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return name.substr(dot + 1);
}

void LoadFileTypes() {
  // Any query loads the whole database; the database is shared by threads.
  const QMimeDatabase db;
  static_cast<void>(db.mimeTypesForFileName(QStringLiteral("x.txt")));
}

namespace {

FileTypeInfo Described(const QMimeType& type) {
  QString comment = type.comment();
  comment[0] = comment[0].toUpper();
  QString icon = type.iconName();
  if (icon.isEmpty()) icon = type.genericIconName();
  if (icon.isEmpty())
    icon =
        QString::fromUtf8(kUnknownFileIcon.data(), static_cast<qsizetype>(kUnknownFileIcon.size()));
  return {comment.toStdString(), icon.toStdString()};
}

}  // namespace

FileTypeInfo LookUpMimeType(std::string_view mime_name) {
  const QMimeDatabase db;
  const QMimeType type = db.mimeTypeForName(
      QString::fromUtf8(mime_name.data(), static_cast<qsizetype>(mime_name.size())));
  if (!type.isValid() || type.comment().isEmpty()) return {"File", std::string(kUnknownFileIcon)};
  return Described(type);
}

FileTypeInfo LookUpFileType(std::string_view extension) {
  if (extension.empty()) return {"File", std::string(kUnknownFileIcon)};
  const QMimeDatabase db;
  // Only the extension decides, so a synthetic name carries it to the globs.
  const QString probe =
      QStringLiteral("x.") +
      QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())).toLower();
  const QList<QMimeType> types = db.mimeTypesForFileName(probe);
  if (types.isEmpty() || !types.front().isValid() || types.front().comment().isEmpty())
    return {UpperCaseAscii(extension) + " File", std::string(kUnknownFileIcon)};
  return Described(types.front());
}

}  // namespace dv
