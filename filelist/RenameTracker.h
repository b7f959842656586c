#pragma once
// Telling, across a re-read of the listed folder, which new row is an old row
// under another name. A rename leaves what a row is known by otherwise alone:
// a folder stays a folder, a file keeps its size and time. So when exactly
// one row of such a kind went in a re-read and exactly one came, the one that
// came is the one that went, renamed. Only the rows the person had (focused,
// selected) are tracked, so a huge folder costs one pass before and one after.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filelist/FileTypes.h"
#include "platform/controls/ListView.h"

namespace dv {

class RenameTracker {
 public:
  // Takes note of the rows now listed that share a kind with a kept caption.
  RenameTracker(const TCustomListView& list, THeaderType header,
                const std::unordered_set<std::string>& kept);

  // For each of the missing captions whose row was renamed: the caption it
  // had and its row now, read from the list after the re-read.
  std::vector<std::pair<std::string, TListItem*>> Follow(
      const TCustomListView& list, const std::unordered_set<std::string>& missing) const;

 private:
  // The kind of a row, into key (reused, so that a pass allocates little).
  void KindOf(const TListItem& row, std::string& key) const;

  // The positions of the texts a rename keeps (size, date and time).
  std::vector<int> kept_columns_;
  // Each kept caption's kind, and the captions listed of each such kind.
  std::unordered_map<std::string, std::string> kind_of_kept_;
  std::unordered_map<std::string, std::unordered_set<std::string>> listed_;
};

}  // namespace dv
