#pragma once
// The entry a Win32 directory search gave last, while that search is open.
// A listing asks the shell about each entry straight after the search found
// it; the search's own attributes tell the shell the entry's kind without a
// further query of the file system (which costs as much as the search).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

// Notes the entry name found in folder (a full path ending in "\").
void NoteFoundEntry(std::string_view folder, std::string_view name, std::uint32_t attributes);
// Forgets the noted entry: its search has ended.
void ForgetFoundEntry();
// The noted entry's attributes when path (a full path) names it.
std::optional<std::uint32_t> FoundAttributes(std::string_view path);

}  // namespace dv
