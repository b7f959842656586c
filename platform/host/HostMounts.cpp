/*
 * Turns the kernel's mount table into records, taking in the whole text first and then parsing it
 * line by line. Each line is eaten from the front, field after field, so the order of the calls is
 * the order of the columns. Fields are views into the text until the line has proved complete; the
 * records then own their strings, so they outlive the text.
 */
#include "platform/host/HostMounts.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace dv {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Cuts the next space-separated field off the front of line.
std::string_view NextField(std::string_view& line) {
  // Runs of spaces count as one separator, so an empty result can only mean that the line is used
  // up.
  const auto start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const auto end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

// Takes digits around a single colon, so "98:0" gives 98 and 0; the outputs are written only on
// success.
bool ParseDevice(std::string_view field, unsigned& major, unsigned& minor) {
  const auto colon = field.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == field.size()) return false;
  unsigned values[2] = {0, 0};
  const std::string_view parts[2] = {field.substr(0, colon), field.substr(colon + 1)};
  for (int i = 0; i < 2; ++i) {
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return false;
      values[i] = values[i] * 10 + static_cast<unsigned>(c - '0');
    }
  }
  major = values[0];
  minor = values[1];
  return true;
}

// One line: "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue".
bool ParseLine(std::string_view line, MountEntry& entry) {
  NextField(line);  // mount id
  NextField(line);  // parent id
  if (!ParseDevice(NextField(line), entry.dev_major, entry.dev_minor)) return false;
  const std::string_view root = NextField(line);
  const std::string_view mount_point = NextField(line);
  NextField(line);  // mount options
  // Optional fields up to the lone "-".
  for (;;) {
    const std::string_view field = NextField(line);
    // The line ended without the "-"; going on would loop forever on empty fields.
    if (field.empty()) return false;
    if (field == "-") break;
  }
  const std::string_view fs_type = NextField(line);
  const std::string_view source = NextField(line);
  if (root.empty() || mount_point.empty() || fs_type.empty()) return false;
  // Unescaped only after the splitting, or a space inside a path would cut it in two.
  entry.root = UnescapeMountField(root);
  entry.mount_point = UnescapeMountField(mount_point);
  entry.fs_type = UnescapeMountField(fs_type);
  entry.source = UnescapeMountField(source);
  return true;
}

}  // namespace

std::string UnescapeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A decoded backslash is not read again as
      // the start of another escape.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    MountEntry entry;
    // A line turned down may already have set the device number, so each line gets a fresh entry.
    if (ParseLine(line, entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<MountEntry> ReadMountInfo() {
  // The file reports a size of 0, so it is read to its end rather than by its length.
  std::ifstream in("/proc/self/mountinfo");
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMountInfo(text.str());
}

}  // namespace dv
