// The path rules for any typed text: ResolvePath gives an error code or one
// well-formed full path that resolves to itself; SplitPattern loses nothing;
// MatchesPattern and SameName never fail and keep their plain laws.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"
#include "platform/text/Locale.h"

namespace {

// A full path as ResolvePath promises it: a root, then names separated by one
// "\", none empty, "." or "..", no wildcard, colon or "/", no trailing "\".
void CheckFull(const std::string& full) {
  const std::string root = dv::RootOf(full);
  FUZZ_CHECK(!root.empty());
  FUZZ_CHECK(full.compare(0, root.size(), root) == 0);
  FUZZ_CHECK(full.size() <= dv::MAX_PATH);
  FUZZ_CHECK(full.find('\0') == std::string::npos);
  if (full.size() == root.size()) return;
  const std::string_view names = std::string_view(full).substr(root.size());
  FUZZ_CHECK(names.back() != '\\');
  std::size_t from = 0;
  while (from <= names.size()) {
    std::size_t end = names.find('\\', from);
    if (end == std::string_view::npos) end = names.size();
    const std::string_view name = names.substr(from, end - from);
    FUZZ_CHECK(!name.empty() && name != "." && name != "..");
    FUZZ_CHECK(name.find_first_of("/*?:") == std::string_view::npos);
    from = end + 1;
  }
}

std::string Text(FuzzedDataProvider& in, std::size_t max) {
  return in.ConsumeRandomLengthString(max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The process's current folder and each drive's remembered one: mostly
  // proper full paths, sometimes any text, as a broken backend might hold.
  static const char* const kCurrent[] = {"C:\\", "D:\\WORK", "\\\\SERVER\\SHARE\\DIR",
                                         "\\\\SERVER\\SHARE\\", "c:\\Mixed Case\\x"};
  dv::PathContext ctx;
  const bool proper_current = in.ConsumeBool();
  ctx.current_dir =
      proper_current ? kCurrent[in.ConsumeIntegralInRange<std::size_t>(0, 4)] : Text(in, 300);
  const bool proper_remembered = in.ConsumeBool();
  const std::string remembered = proper_remembered ? "C:\\WINDOWS" : Text(in, 300);
  ctx.drive_dir = [&remembered](char) { return remembered; };

  const std::string path = Text(in, 600);
  const dv::ResolvedPath r = dv::ResolvePath(path, ctx);
  if (r.error != 0) {
    FUZZ_CHECK(r.full.empty());
    FUZZ_CHECK(r.error == dv::ERROR_INVALID_NAME || r.error == dv::ERROR_FILENAME_EXCED_RANGE ||
               r.error == dv::ERROR_PATH_NOT_FOUND);
  } else if (proper_current && proper_remembered) {
    // From a context the file system could hold, the result is well-formed.
    CheckFull(r.full);
    // Already resolved: the same text again, from anywhere.
    const dv::PathContext elsewhere{"Q:\\ELSEWHERE", {}};
    const dv::ResolvedPath again = dv::ResolvePath(r.full, elsewhere);
    FUZZ_CHECK(again.error == 0 && again.full == r.full);
  } else {
    FUZZ_CHECK(!dv::RootOf(r.full).empty());
  }

  // A pattern splits into a folder part and a name part with nothing lost.
  std::string folder, name;
  dv::SplitPattern(path, folder, name);
  FUZZ_CHECK(folder + name == path);
  FUZZ_CHECK(name.find_first_of("\\/") == std::string::npos);

  const std::string root = dv::RootOf(path);
  if (!root.empty()) FUZZ_CHECK(root.back() == '\\');

  // Matching: "*" and "*.*" take every name; a name without wildcards matches
  // itself and its ASCII upper-case form; SameName is symmetric.
  const std::string entry = Text(in, 300);
  const std::string pattern = in.ConsumeRemainingBytesAsString();
  FUZZ_CHECK(dv::MatchesPattern(entry, "*"));
  FUZZ_CHECK(dv::MatchesPattern(entry, "*.*"));
  const bool matched = dv::MatchesPattern(entry, pattern);
  if (entry.find_first_of("*?") == std::string::npos) {
    FUZZ_CHECK(dv::MatchesPattern(entry, entry));
    FUZZ_CHECK(dv::MatchesPattern(entry, dv::UpperCaseAscii(entry)));
    FUZZ_CHECK(dv::SameName(entry, dv::UpperCaseAscii(entry)));
  }
  FUZZ_CHECK(dv::SameName(entry, pattern) == dv::SameName(pattern, entry));
  if (pattern.find_first_of("*?") == std::string::npos && dv::SameName(entry, pattern))
    FUZZ_CHECK(matched);
  // Letter case of the pattern plays no part.
  FUZZ_CHECK(dv::MatchesPattern(entry, dv::UpperCaseAscii(pattern)) == matched);
  return 0;
}
