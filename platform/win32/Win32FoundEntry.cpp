/*
 * Keeps one directory entry in a function-local static: noting overwrites it, forgetting only
 * clears its flag.
 */
#include "platform/win32/Win32FoundEntry.h"

namespace dv {
namespace {

struct FoundEntry {
  std::string path;  // kept in place: its storage serves every entry of a listing
  std::uint32_t attributes = 0;
  bool known = false;
};

FoundEntry& Found() {
  static FoundEntry found;
  return found;
}

}  // namespace

void NoteFoundEntry(std::string_view folder, std::string_view name, std::uint32_t attributes) {
  FoundEntry& found = Found();
  found.path.assign(folder);
  found.path.append(name);
  found.attributes = attributes;
  found.known = true;
}

void ForgetFoundEntry() { Found().known = false; }

std::optional<std::uint32_t> FoundAttributes(std::string_view path) {
  const FoundEntry& found = Found();
  // An exact comparison of the whole path: another letter case or a short name for the same entry
  // gets nullopt.
  if (!found.known || found.path != path) return std::nullopt;
  return found.attributes;
}

}  // namespace dv
