// dirlist's output. Lines are gathered in a buffer and written in large
// pieces: a listing of many rows is not written field by field.

#include "tools/dirlist/DirListOutput.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/base/Prefetch.h"
#include "platform/controls/ListView.h"
#include "tools/dirlist/DirListEscape.h"
#include "tools/dirlist/StandardStreams.h"

namespace dv {
namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr std::string_view kGap = "  ";

// Callers append straight to the buffer through Line() and finish each line with EndLine().
// Writing out happens only there, in Flush() or at destruction, so a line in progress is not
// split.
class Chunks {
 public:
  // The buffer is written only once it has reached kChunk, so the last line may run past it. The
  // spare room keeps a line of usual length from forcing a reallocation.
  explicit Chunks(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 1024); }
  // Writes what is left below kChunk. The writers below rely on this, so the stream holds the
  // whole output only after they have returned, which is when RunListing calls OutputWritten.
  ~Chunks() { Flush(); }
  Chunks(const Chunks&) = delete;
  Chunks& operator=(const Chunks&) = delete;

  std::string& Line() { return buffer_; }
  void EndLine() {
    buffer_.push_back('\n');
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  std::ostream& out_;
  std::string buffer_;
};

// How far ahead of the row being written its successors are fetched.
constexpr int kAheadRow = 16;
constexpr int kAheadText = 8;

// The rows lie in the order they were read, not in the list's: while row r
// is written, the rows and texts ahead are asked for before they are needed.
void FetchAhead(const TListItems& rows, int r, int n) {
  if (r + kAheadRow < n) Prefetch(rows[r + kAheadRow]);
  if (r + kAheadText < n) Prefetch(rows[r + kAheadText]->CaptionView().data());
}

// Characters as a terminal shows them: UTF-8 continuation bytes take no place.
std::size_t DisplayWidth(std::string_view s) {
  // "é" is the bytes C3 A9; A9 & C0 is 80, so only C3 is counted and the width is 1.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A cell's text and the places it takes on screen.
struct Cell {
  std::string_view text;
  std::size_t width;
};

Cell CellOf(std::string_view text) { return {text, DisplayWidth(text)}; }

// A cell as a person is shown it: a name's control characters and the like
// as escapes (kept in storage), never raw. texts are the row's (TextViews):
// a column past them shows an empty text, as ColumnText gives.
Cell TextOf(const std::vector<std::string_view>& texts, int column, std::string& storage) {
  const auto c = static_cast<std::size_t>(column);
  const std::string_view raw = c < texts.size() ? texts[c] : std::string_view();
  const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F;
  });
  if (plain) return {raw, raw.size()};
  storage = ScreenText(raw, OutputCoding());
  return CellOf(storage);
}

void AppendAligned(std::string& line, Cell cell, std::size_t width, TAlignment align) {
  const std::string_view text = cell.text;
  const std::size_t w = cell.width;
  const std::size_t pad = width > w ? width - w : 0;
  const std::size_t before = align == taRightJustify ? pad : align == taCenter ? pad / 2 : 0;
  line.append(before, ' ');
  line.append(text);
  line.append(pad - before, ' ');
}

// Stops at from, the start of the current line, because the buffer may hold earlier lines.
void TrimEnd(std::string& line, std::size_t from) {
  std::size_t end = line.size();
  while (end > from && line[end - 1] == ' ') --end;
  line.resize(end);
}

}  // namespace

void WriteTable(const TCustomListView& list, const DirListCounts& counts, std::ostream& out) {
  const TListColumns& columns = list.Columns();
  const TListItems& rows = list.Items();
  const int n = std::max(columns.Count(), 1);
  std::vector<std::size_t> widths(static_cast<std::size_t>(n), 0);
  std::vector<TAlignment> aligns(static_cast<std::size_t>(n), taLeftJustify);
  // A caption's trailing blanks widen its column on screen; here the column
  // takes its alignment instead.
  std::vector<std::string_view> captions(static_cast<std::size_t>(n));
  for (int c = 0; c < columns.Count(); ++c) {
    captions[c] = columns[c]->Caption();
    captions[c] = captions[c].substr(0, captions[c].find_last_not_of(' ') + 1);
    widths[c] = DisplayWidth(captions[c]);
    aligns[c] = columns[c]->Alignment();
  }
  std::string storage;
  std::vector<std::string_view> texts;
  const int count = rows.Count();
  for (int r = 0; r < count; ++r) {
    FetchAhead(rows, r, count);
    rows[r]->TextViews(texts);
    for (int c = 0; c < n; ++c) widths[c] = std::max(widths[c], TextOf(texts, c, storage).width);
  }

  Chunks chunks(out);
  std::string& line = chunks.Line();
  const auto put_line = [&](auto text_of) {
    const std::size_t start = line.size();
    for (int c = 0; c < n; ++c) {
      if (c > 0) line.append(kGap);
      AppendAligned(line, text_of(c), widths[c], aligns[c]);
    }
    TrimEnd(line, start);
    chunks.EndLine();
  };
  if (columns.Count() > 0) put_line([&](int c) { return CellOf(captions[c]); });
  for (int r = 0; r < count; ++r) {
    FetchAhead(rows, r, count);
    rows[r]->TextViews(texts);
    put_line([&](int c) { return TextOf(texts, c, storage); });
  }
  line.append("\n" + counts.folders + " folders, " + counts.files + " files, " + counts.bytes +
              " bytes");
  chunks.EndLine();
}

void WriteTsv(const TCustomListView& list, std::ostream& out) {
  const TListItems& rows = list.Items();
  const TextCoding coding = OutputCoding();
  Chunks chunks(out);
  std::string& line = chunks.Line();
  const int n = rows.Count();
  std::vector<std::string_view> texts;  // the row's caption, then its sub-items
  for (int r = 0; r < n; ++r) {
    FetchAhead(rows, r, n);
    rows[r]->TextViews(texts);
    AppendTsvField(line, texts.front(), coding);
    for (std::size_t i = 1; i < texts.size(); ++i) {
      line.push_back('\t');
      AppendTsvField(line, texts[i], coding);
    }
    chunks.EndLine();
  }
}

void WriteTotals(const DirListCounts& counts, std::ostream& out) {
  out << counts.folders << '\t' << counts.files << '\t' << counts.bytes << '\n';
}

}  // namespace dv
