/*
 * Finds renamed rows by comparing the captions listed per kind before and after a re-read. The
 * constructor stores the earlier listing and Follow subtracts the present one from a copy of it,
 * both building keys through KindOf. The shown columns are read only at construction, so Follow
 * relies on the same column layout.
 */
#include "filelist/RenameTracker.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListView.h"

namespace dv {

RenameTracker::RenameTracker(const TCustomListView& list, THeaderType header,
                             const std::unordered_set<std::string>& kept) {
  // With nothing kept both maps stay empty, and Follow returns before it reads a row.
  if (kept.empty()) return;
  const std::vector<const FileListColumn*> columns = ShownColumns(header);
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c]->shown_by == hdrSize || columns[c]->shown_by == hdrDateTime)
      kept_columns_.push_back(static_cast<int>(c));
  std::string key;
  const TListItems& rows = list.Items();
  for (int i = 0; i < rows.Count(); ++i) {
    const TListItem& row = *rows.Item(i);
    if (!kept.contains(row.Caption())) continue;
    KindOf(row, key);
    kind_of_kept_.emplace(row.Caption(), key);
    listed_.try_emplace(key);
  }
  // A second pass, because a row above the first kept one of its kind was passed before that kind
  // was known.
  for (int i = 0; i < rows.Count(); ++i) {
    const TListItem& row = *rows.Item(i);
    KindOf(row, key);
    if (const auto found = listed_.find(key); found != listed_.end())
      found->second.insert(row.Caption());
  }
}

std::vector<std::pair<std::string, TListItem*>> RenameTracker::Follow(
    const TCustomListView& list, const std::unordered_set<std::string>& missing) const {
  struct Change {
    std::unordered_set<std::string> went;
    std::vector<TListItem*> came;
  };
  std::unordered_map<std::string, Change> changes;
  // The constructor fills both maps together, so at() finds every kind met here.
  for (const std::string& caption : missing)
    if (const auto kind = kind_of_kept_.find(caption); kind != kind_of_kept_.end())
      changes.try_emplace(kind->second, Change{listed_.at(kind->second), {}});
  std::vector<std::pair<std::string, TListItem*>> renamed;
  if (changes.empty()) return renamed;
  std::string key;
  const TListItems& rows = list.Items();
  for (int i = 0; i < rows.Count(); ++i) {
    TListItem* row = rows.Item(i);
    KindOf(*row, key);
    const auto change = changes.find(key);
    if (change == changes.end()) continue;
    // With A and B listed before and A and C now, B is left in went and C lands in came.
    if (change->second.went.erase(row->Caption()) == 0) change->second.came.push_back(row);
  }
  for (const std::string& caption : missing) {
    const auto kind = kind_of_kept_.find(caption);
    if (kind == kind_of_kept_.end()) continue;
    const Change& change = changes.at(kind->second);
    // Two renames within one kind leave two in each, so neither is reported.
    if (change.went.size() == 1 && change.came.size() == 1 && change.went.contains(caption))
      renamed.emplace_back(caption, change.came.front());
  }
  return renamed;
}

void RenameTracker::KindOf(const TListItem& row, std::string& key) const {
  key.clear();
  key.push_back(IsFolderRow(row) ? 'd' : 'f');
  for (int column : kept_columns_) {
    // The NUL keeps neighbouring texts apart: "1", "23" and "12", "3" give different keys.
    key.push_back('\0');
    const std::string_view text = ColumnText(row, column);
    key.append(text.data(), text.size());
  }
}

}  // namespace dv
