/*
 * Remembers the entry noted last, and only that one, so that its attributes can be given again
 * without a system call.
 */
#include "platform/win32/Win32FoundEntry.h"

namespace dv {
namespace {

struct FoundEntry {
  std::string Path;  // kept in place: its storage serves every entry of a listing
  std::uint32_t Attributes = 0;
  bool Known = false;
};

FoundEntry& Found() {
  static FoundEntry found;
  return found;
}

}  // namespace

void NoteFoundEntry(std::string_view folder, std::string_view name, std::uint32_t attributes) {
  FoundEntry& found = Found();
  // The parts are joined as they are, so the folder must bring its own trailing "\".
  found.Path.assign(folder);
  found.Path.append(name);
  found.Attributes = attributes;
  found.Known = true;
}

void ForgetFoundEntry() { Found().Known = false; }

std::optional<std::uint32_t> FoundAttributes(std::string_view path) {
  const FoundEntry& found = Found();
  // The match is exact, case included: after "C:\A\" and "b.txt", asking for "c:\a\b.txt" gives
  // nullopt.
  if (!found.Known || found.Path != path) return std::nullopt;
  return found.Attributes;
}

}  // namespace dv
