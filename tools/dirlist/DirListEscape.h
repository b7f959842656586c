#pragma once
// Names as dirlist writes them: any character may stand in a host's file name,
// but a line of output must stay one entry, no control character may reach a
// terminal, and no name may change how the text around it reads.

#include <string>
#include <string_view>

namespace dv {

// How the texts written are coded: UTF-8 (the Linux host), or the ANSI code
// page, whose bytes a Windows console converts and a file keeps.
enum class TextCoding { Utf8, Ansi };

// For tab-separated lines: tab, newline and backslash as \t, \n and \\, every
// other control character as \xHH (two upper-case hex digits), and in UTF-8
// the line ends readers split on (NEL, the line and paragraph separators)
// as \xHH for each of their bytes.
std::string TsvField(std::string_view text, TextCoding coding = TextCoding::Utf8);
// The same, appended to line.
void AppendTsvField(std::string& line, std::string_view text, TextCoding coding = TextCoding::Utf8);
// For a path in tab-separated lines: its "\\" separators as they are, every
// control character (tab and newline too) and line end as \xHH.
std::string TsvPath(std::string_view path, TextCoding coding = TextCoding::Utf8);
// For people: control characters (C0, DEL and the C1 range) as \xHH, the rest
// as it is. In UTF-8 also each byte outside a valid sequence, and each byte
// of the characters that reorder or hide text (the bidirectional marks,
// embeddings, overrides and isolates, the zero-width and other invisible
// format characters, the byte-order mark, the line and paragraph separators).
std::string ScreenText(std::string_view text, TextCoding coding = TextCoding::Utf8);

}  // namespace dv
