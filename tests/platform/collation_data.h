#pragma once
// Reads the observed orders in tests/data: one string per line in order, with
// its relation to the line before ('<' sorts after it, '=' compares equal).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dv::test {

struct OrderedString {
  std::string text;
  bool equal_to_previous = false;
  int sign_against_empty = 0;  // the single-byte file only
};

// "\xad" (always two hex digits), "\t", "\"", "\\" and plain characters.
inline std::string Unescape(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    throw std::runtime_error("not a quoted string: " + quoted);
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      out.push_back(quoted[i]);
      continue;
    }
    const char e = quoted[++i];
    switch (e) {
      case 'x':
        out.push_back(static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16)));
        i += 2;
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      default:
        out.push_back(e);
        break;
    }
  }
  return out;
}

// text_column: the column of the C-escaped string (3 in the probe files, 4 in
// the single-byte file, which also gives the sign against "" in column 5).
inline std::vector<OrderedString> ReadOrder(const std::string& file, int text_column) {
  std::ifstream in(std::string(DIRVIEW_TEST_DATA) + "/" + file);
  if (!in) throw std::runtime_error("cannot open " + file);
  std::vector<OrderedString> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
    OrderedString row;
    row.equal_to_previous = cols.at(1) == "=";
    row.text = Unescape(cols.at(static_cast<std::size_t>(text_column - 1)));
    if (text_column == 4) row.sign_against_empty = std::stoi(cols.at(4));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace dv::test
