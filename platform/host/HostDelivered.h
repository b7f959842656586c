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
  std::string Full;            // in the platform's form, as resolved
  std::size_t BaseLength = 0;  // length of the host folder of Full's root
  std::size_t RestAt = 0;      // where the part after the root begins in Full
};

struct DeliveredEntry {
  HostSearch* Owner = nullptr;           // the open search; null when nothing is kept
  const SearchFolder* Folder = nullptr;  // the owner's folder
  std::string Name;                      // the entry's name as stored
  bool IsFolder = false;                 // a folder, or a link to one
  unsigned char Type = 0;                // as the folder lists it (DT_*)
  // That of the link's target, a dangling link's own; taken when the search
  // asked for it (HasStatus).
  bool HasStatus = false;
  struct stat Status {};
  // A folder the search's folder holds itself, not one reached through a
  // link: its ".." is the search's folder.
  bool InFolder = false;

  // Is path the entry's full path in the form the search's folder gives it,
  // so that resolving it leads to this entry (one trailing "\" allowed)?
  bool IsPathOf(std::string_view path) const;
  // Could a path through this name be resolved to it at all? Names with
  // wildcards or colons cannot be written as a path of the platform.
  static bool Nameable(std::string_view name);
};

}  // namespace dv
