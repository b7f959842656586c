#pragma once
// Names as dirlist writes them: any character may stand in a host's file name,
// but a line of output must stay one entry, and no control character may
// reach a terminal.

#include <string>
#include <string_view>

namespace dv {

// For tab-separated lines: tab, newline and backslash as \t, \n and \\, every
// other control character as \xHH (two upper-case hex digits).
std::string TsvField(std::string_view text);
// The same, appended to line.
void AppendTsvField(std::string& line, std::string_view text);
// For a path in tab-separated lines: its "\\" separators as they are, every
// control character (tab and newline too) as \xHH.
std::string TsvPath(std::string_view path);
// For people: control characters (C0, DEL and the C1 range) as \xHH, the rest as it is.
std::string ScreenText(std::string_view text);

}  // namespace dv
