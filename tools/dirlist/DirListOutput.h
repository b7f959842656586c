#pragma once
// dirlist's output: the rows of a file list as a table for people or as
// tab-separated texts, and the three counts.

#include <ostream>
#include <string>

namespace dv {

class TCustomListView;

// The label texts of a listing: folders, files and bytes.
struct DirListCounts {
  std::string folders;
  std::string files;
  std::string bytes;
};

// The captions, then every row in display order, each text under its column
// and aligned as the column is (right, centre or left); then the counts.
void WriteTable(const TCustomListView& list, const DirListCounts& counts, std::ostream& out);
// Every row in display order: the caption, then each sub-item, tab-separated.
void WriteTsv(const TCustomListView& list, std::ostream& out);
// The three counts, tab-separated, on one line.
void WriteTotals(const DirListCounts& counts, std::ostream& out);

}  // namespace dv
