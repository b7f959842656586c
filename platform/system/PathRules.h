#pragma once
// The platform's path rules, shared by every file-system backend: resolving
// the forms the current-directory services accept into one full path, and
// matching names against wildcard patterns.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dv {

// What a resolution needs to know of the process: its current folder and each
// drive's remembered folder.
struct PathContext {
  std::string current_dir;  // full, e.g. "D:\WORK" or "C:\"
  std::function<std::string(char drive)>
      drive_dir;  // remembered folder of a drive (upper-case letter); empty: its root
  // Read the dots and blanks that end a name the platform's way (see
  // NameWithoutEnd), as its file-system services do; off where a name may
  // end so (the Linux host looks such a name up as it is first).
  bool trim_name_ends = false;
};

struct ResolvedPath {
  std::uint32_t error = 0;  // 0, or 123 (empty, wildcards), 206 (too long), 3 (bad form)
  std::string full;         // "C:\WINDOWS", "C:\", "\\SERVER\SHARE\DIR"; "." and ".." resolved,
                            // no trailing "\" except at a drive or share root; case as typed
};

// Resolves a full path, a bare drive ("C:"), a drive-relative path ("C:X"), a
// rooted ("\X") or relative ("X", "..\X") path, or a network path against ctx.
ResolvedPath ResolvePath(std::string_view path, const PathContext& ctx);

// The name that the last component of a path stands for: without the dots
// and blanks that end it, so "README." and "README .." name README, and
// "..." names the folder itself (empty). "." and ".." stay as they are.
std::string_view NameWithoutEnd(std::string_view name);

// Splits a pattern ("C:\DATA\*.TXT", "*.*") into its folder part ("C:\DATA\",
// empty) and its name pattern ("*.TXT").
void SplitPattern(std::string_view pattern, std::string& folder, std::string& name);

// Does name match the wildcard pattern, the platform's way: "*" and "?",
// letter case ignored, "*.*" and "*" match every name (also names without a dot).
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Are two names the same entry, the platform's way: letter case ignored.
bool SameName(std::string_view a, std::string_view b);

// The drive root ("C:\") or share root ("\\SERVER\SHARE\") that begins a full path.
std::string RootOf(std::string_view full);

}  // namespace dv
