/*
 * Turns an entry's status, or just the type its folder lists, into platform attribute bits, and a
 * host time into a packed DOS stamp. The status route and the type route each spell out the rules
 * for folders, special files and dot names, so a change to one has to be made in the other too.
 * The cache sits in front of the time conversion and converts again only when a slot holds another
 * time or the zone has changed.
 */
#include "platform/host/HostAttributes.h"

#include <dirent.h>
#include <time.h>

#include "platform/system/DosTime.h"
#include "platform/system/FileSystem.h"

namespace dv {

bool IsSpecialFile(mode_t mode) {
  return S_ISSOCK(mode) || S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode);
}

std::uint32_t AttributesOf(std::string_view name, const struct stat& st, SpecialFilesAs special) {
  std::uint32_t attr = 0;
  const mode_t mode = st.st_mode;
  if (S_ISDIR(mode)) {
    attr |= FILE_ATTRIBUTE_DIRECTORY;
  } else if (IsSpecialFile(mode)) {
    if (special == SpecialFilesAs::System) attr |= FILE_ATTRIBUTE_SYSTEM;
  } else {
    attr |= FILE_ATTRIBUTE_ARCHIVE;  // a plain file, or a link that leads nowhere
  }
  if ((mode & 0222) == 0) attr |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= FILE_ATTRIBUTE_HIDDEN;
  return attr;
}

std::uint32_t KindAttributesOf(std::string_view name, unsigned char type, SpecialFilesAs special) {
  std::uint32_t attr = 0;
  switch (type) {
    case DT_DIR:
      attr = FILE_ATTRIBUTE_DIRECTORY;
      break;
    case DT_REG:
      attr = FILE_ATTRIBUTE_ARCHIVE;
      break;
    case DT_SOCK:
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
      attr = special == SpecialFilesAs::System ? FILE_ATTRIBUTE_SYSTEM : 0;
      break;
    default:
      return INVALID_FILE_ATTRIBUTES;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= FILE_ATTRIBUTE_HIDDEN;
  return attr;
}

std::uint32_t DosTimeOf(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr)  // beyond the years the C library counts
    return PackDosTime(DosDateTime{t > 0 ? 9999 : 0, 1, 1, 0, 0, 0});
  // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2. A
  // leap second, 60, is held at 59.
  return PackDosTime(DosDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                 tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec});
}

DosTimeCache::Zone DosTimeCache::CurrentZone() {
  return Zone{tzname[0], tzname[1], timezone, daylight};
}

std::uint32_t DosTimeCache::Of(std::time_t t) {
  if (const Zone zone = CurrentZone(); !(zone == zone_)) {
    Clear();
    zone_ = zone;
  }
  // The unsigned cast keeps the index in range for times before 1970. Times 100 and 116 both fall
  // in slot 4 and replace each other.
  Slot& slot = slots_[static_cast<std::uint64_t>(t) % slots_.size()];
  if (!slot.used || slot.time != t) slot = Slot{t, DosTimeOf(t), true};
  return slot.packed;
}

}  // namespace dv
