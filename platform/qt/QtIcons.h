#pragma once
// Icons for the image indexes of the shell's system lists: the index names an
// icon-theme icon (Shell::IconName); where the theme has none, a generic one
// of the same kind, and last the style's own folder, file or drive icon.

#include <QHash>
#include <QIcon>
#include <string>

#include "platform/system/Worker.h"

namespace dv {

// What an entry is, for the fallback when the theme has no icon for it.
enum class IconKind { File, Folder, OpenFolder, Drive };

class IconCache {
 public:
  // Picks an icon theme with the usual names when the desktop named none.
  IconCache();
  // The icon for index (-1 or an unknown index gives the kind's icon).
  QIcon Icon(int index, IconKind kind);
  void Clear() { icons_.clear(); }

 private:
  QIcon Resolve(const std::string& name, IconKind kind) const;
  QHash<qint64, QIcon> icons_;
  // Qt loads its image readers on the first image read: that is done on a
  // thread of its own while the first window is made, before its icons;
  // the cache's end waits for it (it reads local files only).
  Worker image_readers_{1, Worker::kWaitForJobs};
};

// The kind an icon name stands for, by its name ("folder...", "drive-...").
IconKind KindOfIconName(const std::string& name, IconKind otherwise);

}  // namespace dv
