#pragma once
// What the host knows of an entry, in the platform's terms: attribute bits and
// the packed local last-write time.

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string_view>

namespace dv {

// How sockets, pipes and device nodes are described: as system files, which
// a search leaves out unless asked for them, or as files without the archive
// bit, listed with the others.
enum class SpecialFilesAs { System, Files };

// Attribute bits of an entry from its name and its status (that of the link's
// target; for a dangling link the link's own, which makes it a plain file).
// Directory from the type, hidden for a name beginning with "." (but not "."
// and ".." themselves), read-only when no write permission bit is set, archive
// for plain files; sockets, pipes and device nodes as special says.
std::uint32_t AttributesOf(std::string_view name, const struct stat& st,
                           SpecialFilesAs special = SpecialFilesAs::System);

// A socket, pipe or device node (a status's type).
bool IsSpecialFile(mode_t mode);

// The attribute bits other than read-only of an entry from its name and the
// type its folder lists it with (a dirent's d_type), as AttributesOf gives
// them; INVALID_FILE_ATTRIBUTES for a link or an unlisted type, which only the
// entry's status can tell.
std::uint32_t KindAttributesOf(std::string_view name, unsigned char type,
                               SpecialFilesAs special = SpecialFilesAs::System);

// A time as the packed DOS stamp of its local time; before 1980 and after 2107
// it is the nearest stamp the layout holds.
std::uint32_t DosTimeOf(std::time_t t);

// DosTimeOf that remembers what it gave for a few recent times: the entries
// of one folder mostly share a handful. What it remembers is dropped when the
// time zone the C library converts with has changed since (a tzset()).
class DosTimeCache {
 public:
  std::uint32_t Of(std::time_t t);
  void Clear() { slots_ = {}; }

 private:
  struct Slot {
    std::time_t time = 0;
    std::uint32_t packed = 0;
    bool used = false;
  };
  // What tzset() sets: the names and offset of the zone in use.
  struct Zone {
    const char* standard = nullptr;
    const char* summer = nullptr;
    long offset = 0;
    int daylight = 0;
    bool operator==(const Zone&) const = default;
  };
  static Zone CurrentZone();

  std::array<Slot, 16> slots_{};
  Zone zone_;
};

}  // namespace dv
