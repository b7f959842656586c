/*
 * Walks the rows in list order and turns each selected one into a full path written by the given
 * path forms; the drag-out handler repeats this walk whenever it is called.
 */
#include "app/DraggedFiles.h"

#include <utility>

#include "filelist/EntryText.h"
#include "filelist/FileListView.h"

namespace dv {

std::vector<std::string> DraggedFiles(const TFileListView& list, const PathForms& forms) {
  std::vector<std::string> paths;
  if (list.SelCount() == 0) return paths;
  const TListItems& rows = list.Items();
  for (int i = 0; i < rows.Count(); ++i) {
    const TListItem& row = *rows.Item(i);
    if (!row.Selected()) continue;
    const std::string name = RowName(row);
    // The folder itself and its parent are no entries of it.
    if (IsFolderRow(row) && (name == "." || name == "..")) continue;
    paths.push_back(forms.Shown(JoinPath(list.CurrentDir(), name)));
  }
  return paths;
}

void OfferDraggedFiles(TFileListView& list, PathForms forms) {
  // The handler refers to the list and owns its path forms, so the list must exist whenever it
  // runs.
  list.OnDragOut = [&list, forms = std::move(forms)](TObject*, std::vector<std::string>& Paths) {
    Paths = DraggedFiles(list, forms);
  };
}

}  // namespace dv
