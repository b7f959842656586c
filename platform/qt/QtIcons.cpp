/*
 * Turns an image index into an icon and remembers the result. Icon checks its cache, asks the
 * shell for the icon's name and takes the kind from that name; Resolve then goes from the most
 * exact theme icon to the style's own picture. The constructor settles the theme, on which these
 * lookups depend. Meanwhile a separate thread reads a tiny PNG, working on local data alone, so it
 * shares nothing with the cache.
 */
#include "platform/qt/QtIcons.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QStyle>

#include "platform/system/Shell.h"

namespace dv {
namespace {

// A theme counts as installed when one of the search paths has a folder of its name with an
// index.theme in it; an empty folder is not enough.
bool ThemeInstalled(const QString& theme) {
  for (const QString& base : QIcon::themeSearchPaths())
    if (QDir(base + QLatin1Char('/') + theme).exists(QStringLiteral("index.theme"))) return true;
  return false;
}

QIcon StandardIcon(const std::string& name, IconKind kind) {
  QStyle* style = QApplication::style();
  QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
  switch (kind) {
    case IconKind::Folder:
      pixmap = QStyle::SP_DirIcon;
      break;
    case IconKind::OpenFolder:
      pixmap = QStyle::SP_DirOpenIcon;
      break;
    case IconKind::Drive:
      // Only drives are told apart by name; an empty or unknown name gives the hard disk.
      if (name == "drive-optical")
        pixmap = QStyle::SP_DriveCDIcon;
      else if (name == "drive-removable-media")
        pixmap = QStyle::SP_DriveFDIcon;
      else if (name == "folder-remote")
        pixmap = QStyle::SP_DriveNetIcon;
      else
        pixmap = QStyle::SP_DriveHDIcon;
      break;
    case IconKind::File:
      break;
  }
  return style != nullptr ? style->standardIcon(pixmap) : QIcon();
}

// Reads a picture of one pixel, in the format of the style's and themes'
// icons; the image classes may be used on any thread.
void LoadImageReaders() {
  QByteArray bytes;
  {
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_ARGB32).save(&out, "PNG");
  }
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  // The picture is thrown away: the read is done only to make Qt load its readers.
  static_cast<void>(QImageReader(&in, "png").read());
}

}  // namespace

// The order matters: "folder-remote" and "folder-open" also start with "folder" and would become
// plain folders if that test came first. The caller's kind counts only for an empty name, so
// "text-x-python" gives File even when a folder was asked for.
IconKind KindOfIconName(const std::string& name, IconKind otherwise) {
  if (name.starts_with("drive-") || name == "folder-remote") return IconKind::Drive;
  if (name == "folder-open") return IconKind::OpenFolder;
  if (name.starts_with("folder") || name == "inode-directory") return IconKind::Folder;
  if (name.empty()) return otherwise;
  return IconKind::File;
}

IconCache::IconCache() : image_readers_(LoadImageReaders) {
  // Without a desktop session the theme is often the bare "hicolor", which
  // holds almost nothing; a full theme keeps the icons recognisable.
  const QString theme = QIcon::themeName();
  if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
    // The first installed candidate wins; if none is there, the theme stays as it was.
    for (const char* candidate : {"Adwaita", "breeze", "Tango", "gnome"}) {
      if (ThemeInstalled(QLatin1String(candidate))) {
        QIcon::setThemeName(QLatin1String(candidate));
        break;
      }
    }
  }
  if (QIcon::fallbackThemeName().isEmpty() && ThemeInstalled(QStringLiteral("Adwaita")))
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon IconCache::Icon(int index, IconKind kind) {
  // The four kinds have the values 0 to 3, so four keys per index keep them apart: index 5 as
  // OpenFolder is 5 * 4 + 2 = 22. A fifth kind would collide with the next index unless the factor
  // grows. Widening before the multiplication prevents overflow.
  const qint64 key = static_cast<qint64>(index) * 4 + static_cast<int>(kind);
  auto found = icons_.constFind(key);
  if (found != icons_.constEnd()) return *found;
  const std::string name = index >= 0 ? ShellService().IconName(index) : std::string();
  QIcon icon = Resolve(name, KindOfIconName(name, kind));
  // Fallback icons are stored too, so each pair of index and kind is resolved once until Clear.
  icons_.insert(key, icon);
  return icon;
}

QIcon IconCache::Resolve(const std::string& name, IconKind kind) const {
  if (!name.empty()) {
    const QString theme_name = QString::fromStdString(name);
    if (QIcon::hasThemeIcon(theme_name)) return QIcon::fromTheme(theme_name);
    // "text-x-python" → "text-x-generic", the theme's icon for the family.
    const auto dash = name.find('-');
    if (kind == IconKind::File && dash != std::string::npos) {
      const QString generic = QString::fromStdString(name.substr(0, dash) + "-x-generic");
      if (QIcon::hasThemeIcon(generic)) return QIcon::fromTheme(generic);
    }
  }
  const char* generic = nullptr;
  switch (kind) {
    case IconKind::File:
      generic = "text-x-generic";
      break;
    case IconKind::Folder:
      generic = "folder";
      break;
    case IconKind::OpenFolder:
      generic = "folder-open";
      break;
    case IconKind::Drive:
      generic = "drive-harddisk";
      break;
  }
  if (QIcon::hasThemeIcon(QLatin1String(generic))) return QIcon::fromTheme(QLatin1String(generic));
  // Reached only when the theme lacks the kind's generic icon as well. The name goes along because
  // it still tells an optical or network drive from a hard disk.
  return StandardIcon(name, kind);
}

}  // namespace dv
