// Resolution of the path forms that the current-directory services accept, and
// the split of a search pattern. Name matching lives in PatternMatch.cpp.
#include "platform/system/PathRules.h"

#include <algorithm>
#include <vector>

#include "platform/system/FileSystem.h"

namespace dv {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasDrive(std::string_view s) { return s.size() >= 2 && s[1] == ':' && IsLetter(s[0]); }

bool IsNetwork(std::string_view s) {
  return s.size() >= 2 && IsSeparator(s[0]) && IsSeparator(s[1]);
}

std::size_t NextSeparator(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (IsSeparator(s[i])) return i;
  return std::string_view::npos;
}

// How many characters of s make up its root, the separator after it included:
// "C:" 2, "C:\" 3, "\\SERVER\SHARE\" 15; 0 when s begins with no root.
std::size_t RootLength(std::string_view s) {
  if (HasDrive(s)) return s.size() > 2 && IsSeparator(s[2]) ? 3 : 2;
  if (!IsNetwork(s)) return 0;
  const std::size_t server_end = NextSeparator(s, 2);
  if (server_end == 2 || server_end == std::string_view::npos) return 0;
  const std::size_t share_end = std::min(NextSeparator(s, server_end + 1), s.size());
  if (share_end == server_end + 1) return 0;  // no share name
  return share_end == s.size() ? s.size() : share_end + 1;
}

// A full path taken apart: its root ("C:\", "\\SERVER\SHARE\") and its folder names.
struct PathParts {
  std::string root;
  std::vector<std::string> names;
};

// Applies the steps of a relative text to parts: "." and empty steps stay,
// ".." goes up but never above the root.
void ApplySteps(std::string_view steps, PathParts& parts) {
  std::size_t from = 0;
  while (from <= steps.size()) {
    std::size_t end = NextSeparator(steps, from);
    if (end == std::string_view::npos) end = steps.size();
    const std::string_view step = steps.substr(from, end - from);
    if (step == "..") {
      if (!parts.names.empty()) parts.names.pop_back();
    } else if (!step.empty() && step != ".") {
      parts.names.emplace_back(step);
    }
    from = end + 1;
  }
}

// The platform's reading of names that end in dots or blanks: a folder name
// on the way loses one final dot ("DATA.\X" is DATA\X); the last name, when
// the path does not end in a separator, loses all its final dots and blanks
// (and names the folder above when nothing is left). A name of dots only is
// kept on the way.
void TrimNameEnds(PathParts& parts, bool ends_in_separator) {
  for (std::size_t i = 0; i < parts.names.size(); ++i) {
    std::string& name = parts.names[i];
    const bool last = i + 1 == parts.names.size() && !ends_in_separator;
    if (last) {
      name.assign(NameWithoutEnd(name));
    } else if (name.size() > 1 && name.back() == '.' &&
               name.find_first_not_of('.') != std::string::npos) {
      name.pop_back();
    }
  }
  if (!parts.names.empty() && parts.names.back().empty()) parts.names.pop_back();
}

bool SplitFull(std::string_view full, PathParts& parts) {
  parts.root = RootOf(full);
  if (parts.root.empty()) return false;
  parts.names.clear();
  ApplySteps(full.substr(RootLength(full)), parts);
  return true;
}

std::string Join(const PathParts& parts) {
  std::string full = parts.root;
  for (std::size_t i = 0; i < parts.names.size(); ++i) {
    if (i > 0) full += '\\';
    full += parts.names[i];
  }
  return full;
}

// The folder that a drive-relative text ("C:", "C:X") starts from: the current
// folder when it is on that drive, else the drive's remembered folder, else its root.
std::string DriveBase(char letter, const PathContext& ctx) {
  const char drive = UpperLetter(letter);
  if (HasDrive(ctx.current_dir) && UpperLetter(ctx.current_dir[0]) == drive) return ctx.current_dir;
  std::string remembered = ctx.drive_dir ? ctx.drive_dir(drive) : std::string();
  if (HasDrive(remembered) && UpperLetter(remembered[0]) == drive) return remembered;
  return std::string{letter, ':', '\\'};
}

ResolvedPath Failure(std::uint32_t error) { return ResolvedPath{error, {}}; }

}  // namespace

ResolvedPath ResolvePath(std::string_view path, const PathContext& ctx) {
  if (path.empty()) return Failure(ERROR_INVALID_NAME);
  if (path.size() > MAX_PATH) return Failure(ERROR_FILENAME_EXCED_RANGE);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    // A NUL would end the text early on its way to the host: the path would
    // name another entry than the one given.
    if (c == '*' || c == '?' || c == '\0') return Failure(ERROR_INVALID_NAME);
    // A colon belongs only after a drive letter.
    if (c == ':' && (i != 1 || !IsLetter(path[0]))) return Failure(ERROR_INVALID_NAME);
  }

  PathParts parts;
  std::string_view steps;
  if (IsNetwork(path)) {
    const std::size_t root = RootLength(path);
    if (root == 0) return Failure(ERROR_PATH_NOT_FOUND);
    parts.root = RootOf(path);
    steps = path.substr(root);
  } else if (HasDrive(path)) {
    if (path.size() > 2 && IsSeparator(path[2])) {
      parts.root = RootOf(path);
    } else if (!SplitFull(DriveBase(path[0], ctx), parts)) {
      return Failure(ERROR_PATH_NOT_FOUND);
    }
    steps = path.substr(RootLength(path));
  } else if (IsSeparator(path[0])) {
    parts.root = RootOf(ctx.current_dir);
    if (parts.root.empty()) return Failure(ERROR_PATH_NOT_FOUND);
    steps = path.substr(1);
  } else {
    if (!SplitFull(ctx.current_dir, parts)) return Failure(ERROR_PATH_NOT_FOUND);
    steps = path;
  }
  ApplySteps(steps, parts);
  if (ctx.trim_name_ends) TrimNameEnds(parts, IsSeparator(path.back()));

  std::string full = Join(parts);
  if (full.size() > MAX_PATH) return Failure(ERROR_FILENAME_EXCED_RANGE);
  return ResolvedPath{ERROR_SUCCESS, std::move(full)};
}

std::string_view NameWithoutEnd(std::string_view name) {
  if (name == "." || name == "..") return name;
  const std::size_t end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

void SplitPattern(std::string_view pattern, std::string& folder, std::string& name) {
  std::size_t cut = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (IsSeparator(pattern[i]) || (i == 1 && pattern[i] == ':')) cut = i + 1;
  folder.assign(pattern.substr(0, cut));
  name.assign(pattern.substr(cut));
}

std::string RootOf(std::string_view full) {
  if (HasDrive(full)) return std::string{full[0], ':', '\\'};
  const std::size_t length = RootLength(full);
  if (length == 0) return {};
  std::string root(full.substr(0, length));
  root[0] = root[1] = '\\';
  for (char& c : root)
    if (c == '/') c = '\\';
  if (root.back() != '\\') root += '\\';
  return root;
}

}  // namespace dv
