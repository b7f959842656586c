#pragma once
// The entry that an open search delivered last, kept by the file system for
// the questions that follow a delivery at once: the shell's name and icon of
// that entry, a search of the folder it is. Answering them from here saves a
// second status query of the same entry.
//
// What is kept holds only while the search that delivered it is open and
// until it delivers the next entry; the search forgets it when it ends.

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace dv {

class HostSearch;

// The folder a search reads.
struct SearchFolder {
  std::string full;             // in the platform's form, as resolved
  std::size_t base_length = 0;  // length of the host folder of full's root
  std::size_t rest_at = 0;      // where the part after the root begins in full
};

struct DeliveredEntry {
  HostSearch* owner = nullptr;           // the open search; null when nothing is kept
  const SearchFolder* folder = nullptr;  // the owner's folder
  std::string name;                      // the entry's name as stored
  bool is_folder = false;                // a folder, or a link to one
  unsigned char type = 0;                // as the folder lists it (DT_*)
  // That of the link's target, a dangling link's own; taken when the search
  // asked for it (has_status).
  bool has_status = false;
  struct stat status {};
  // A folder the search's folder holds itself, not one reached through a
  // link: its ".." is the search's folder.
  bool in_folder = false;

  // Is path the entry's full path in the form the search's folder gives it,
  // so that resolving it leads to this entry (one trailing "\" allowed)?
  bool IsPathOf(std::string_view path) const;
  // Could a path through this name be resolved to it at all? Names with
  // wildcards or colons cannot be written as a path of the platform.
  static bool Nameable(std::string_view name);
};

}  // namespace dv
