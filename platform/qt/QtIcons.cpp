/*
 * Turns a shell image index and a kind into a QIcon and keeps the result. IconCache::Icon asks the
 * shell for the name, splits off an emblem, lets KindOfIconName correct the kind and has Resolve
 * search from the exact theme icon down to the style's own. An emblem is then painted over the
 * icon found. The constructor settles the theme before any lookup, since the cached icons depend
 * on it.
 */
#include "platform/qt/QtIcons.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "platform/system/Shell.h"

namespace dv {
namespace {

// Setting a theme name reports no failure, so a theme is looked for on disk first; it counts only
// with its index.theme file.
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
      // Drives are the one kind told apart by name, which is why Resolve passes the name along as
      // well as the kind.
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
    // The inner block ends the writing buffer before the same bytes are opened for reading.
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_ARGB32).save(&out, "PNG");
  }
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  // The picture itself is dropped; the read matters only because it makes Qt load its readers.
  static_cast<void>(QImageReader(&in, "png").read());
}

// A small bent arrow on a light disc, for a theme without a link emblem.
QPixmap DrawnLinkEmblem(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 40, 40), 1));
  painter.setBrush(QColor(250, 250, 250));
  // Inset by half a pixel so that the one-pixel outline stays inside: at size 16 the ellipse runs
  // from 0.5 to 15.5 and its pen covers 0 to 16.
  painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
  const double s = size;
  QPainterPath arrow;
  arrow.moveTo(0.3 * s, 0.75 * s);
  arrow.quadTo(0.3 * s, 0.35 * s, 0.7 * s, 0.35 * s);
  painter.setBrush(Qt::NoBrush);
  // The stroke is an eighth of the size but at least one pixel: 3 at size 24, 1 at size 8.
  painter.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s / 8)));
  painter.drawPath(arrow);
  painter.drawLine(QPointF(0.55 * s, 0.2 * s), QPointF(0.72 * s, 0.35 * s));
  painter.drawLine(QPointF(0.55 * s, 0.5 * s), QPointF(0.72 * s, 0.35 * s));
  return pixmap;
}

// The icon with the emblem over its lower left quarter, at the sizes the
// views draw.
QIcon WithEmblem(const QIcon& icon, const QString& emblem_name) {
  const QIcon emblem = QIcon::hasThemeIcon(emblem_name) ? QIcon::fromTheme(emblem_name) : QIcon();
  QIcon marked;
  for (const int size : {16, 22, 24, 32, 48, 64}) {
    QPixmap pixmap = icon.pixmap(size, size);
    // An icon may have no picture to give. A painter cannot draw on a null pixmap, so the emblem
    // then gets an empty one of the full size.
    if (pixmap.isNull()) {
      pixmap = QPixmap(size, size);
      pixmap.fill(Qt::transparent);
    }
    const int small = std::max(8, size / 2);
    const QPixmap mark = emblem.isNull() ? DrawnLinkEmblem(small) : emblem.pixmap(small, small);
    QPainter painter(&pixmap);
    // The painter works in logical units while height() counts device pixels: 64 pixels at a ratio
    // of 2 are 32 units, so a mark of 16 starts at 16 and ends at the bottom edge.
    painter.drawPixmap(0, pixmap.height() / pixmap.devicePixelRatio() - small, mark);
    painter.end();
    marked.addPixmap(pixmap);
  }
  return marked;
}

}  // namespace

// The order of the tests matters: "folder-remote" and "folder-open" also start with "folder" and
// would end up as Folder if that test came first. The caller's kind counts only for an empty name;
// any other unmatched name, such as "text-x-python", is a File whatever was passed.
IconKind KindOfIconName(const std::string& name, IconKind otherwise) {
  if (name.starts_with("drive-") || name == "folder-remote") return IconKind::Drive;
  if (name == "folder-open") return IconKind::OpenFolder;
  if (name.starts_with("folder") || name == "inode-directory") return IconKind::Folder;
  if (name.empty()) return otherwise;
  return IconKind::File;
}

IconCache::IconCache() {
  image_readers_.Post([](const WorkerSide&) { LoadImageReaders(); });
  // Without a desktop session the theme is often the bare "hicolor", which
  // holds almost nothing; a full theme keeps the icons recognisable.
  const QString theme = QIcon::themeName();
  if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
    // The first installed candidate wins, so the list is in order of preference.
    for (const char* candidate : {"Adwaita", "breeze", "Tango", "gnome"}) {
      if (ThemeInstalled(QLatin1String(candidate))) {
        QIcon::setThemeName(QLatin1String(candidate));
        break;
      }
    }
  }
  // The fallback theme fills gaps in the current one; one that is already set is left alone.
  if (QIcon::fallbackThemeName().isEmpty() && ThemeInstalled(QStringLiteral("Adwaita")))
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon IconCache::Icon(int index, IconKind kind) {
  // Four kinds fit in a step of four, so no two pairs share a key: index 5 with OpenFolder gives
  // 22, index -1 with File gives -4. A fifth kind would need a larger step. The index is widened
  // first so the product cannot overflow an int.
  const qint64 key = static_cast<qint64>(index) * 4 + static_cast<int>(kind);
  auto found = icons_.constFind(key);
  if (found != icons_.constEnd()) return *found;
  std::string name = index >= 0 ? ShellService().IconName(index) : std::string();
  std::string emblem;
  // The emblem is copied out before the name is cut at the separator, so the lookups below see the
  // plain icon name.
  if (const auto cut = name.find(kEmblemSeparator); cut != std::string::npos) {
    emblem = name.substr(cut + 1);
    name.resize(cut);
  }
  QIcon icon = Resolve(name, KindOfIconName(name, kind));
  if (!emblem.empty()) icon = WithEmblem(icon, QString::fromStdString(emblem));
  // Stored with its emblem and any fallback already applied, so a later change of theme shows only
  // after Clear.
  icons_.insert(key, icon);
  return icon;
}

QIcon IconCache::Resolve(const std::string& name, IconKind kind) const {
  if (!name.empty()) {
    const QString theme_name = QString::fromStdString(name);
    if (QIcon::hasThemeIcon(theme_name)) return QIcon::fromTheme(theme_name);
    // "text-x-python" → "text-x-generic", the theme's icon for the family.
    const auto dash = name.find('-');
    // The family is the part before the first dash, which makes sense for file types only; a name
    // without a dash goes straight to the kind's icon.
    if (kind == IconKind::File && dash != std::string::npos) {
      const QString generic = QString::fromStdString(name.substr(0, dash) + "-x-generic");
      if (QIcon::hasThemeIcon(generic)) return QIcon::fromTheme(generic);
    }
  }
  // Each kind sets this below; a new IconKind needs a case here and in StandardIcon.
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
  return StandardIcon(name, kind);
}

}  // namespace dv
