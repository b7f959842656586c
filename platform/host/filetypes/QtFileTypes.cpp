// The file types module: the descriptions and icons of the shared-mime-info
// database as QMimeDatabase reads them.

#include <QList>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include "platform/host/FileTypesModule.h"

namespace {

// The icon name a file whose type is unknown shows.
constexpr char kUnknownFileIcon[] = "application-octet-stream";

int Put(const QMimeType& type, DirviewFileTypePut put, void* context) {
  if (!type.isValid() || type.comment().isEmpty()) return 0;
  QString comment = type.comment();
  comment[0] = comment[0].toUpper();
  QString icon = type.iconName();
  if (icon.isEmpty()) icon = type.genericIconName();
  if (icon.isEmpty()) icon = QString::fromLatin1(kUnknownFileIcon);
  const QByteArray name = comment.toUtf8(), icon_name = icon.toUtf8();
  put(context, name.constData(), static_cast<std::size_t>(name.size()), icon_name.constData(),
      static_cast<std::size_t>(icon_name.size()));
  return 1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void dirview_load_file_types() {
  // Any query loads the whole database; the database is shared by threads.
  const QMimeDatabase db;
  static_cast<void>(db.mimeTypesForFileName(QStringLiteral("x.txt")));
}

__attribute__((visibility("default"))) int dirview_extension_type(const char* text,
                                                                  std::size_t size,
                                                                  DirviewFileTypePut put,
                                                                  void* context) {
  const QMimeDatabase db;
  // Only the extension decides, so a synthetic name carries it to the globs.
  const QString probe =
      QStringLiteral("x.") + QString::fromUtf8(text, static_cast<qsizetype>(size)).toLower();
  const QList<QMimeType> types = db.mimeTypesForFileName(probe);
  if (types.isEmpty()) return 0;
  return Put(types.front(), put, context);
}

__attribute__((visibility("default"))) int dirview_mime_type(const char* text, std::size_t size,
                                                             DirviewFileTypePut put,
                                                             void* context) {
  const QMimeDatabase db;
  return Put(db.mimeTypeForName(QString::fromUtf8(text, static_cast<qsizetype>(size))), put,
             context);
}
}
