#pragma once
// The list's rows dragged out onto another program: the selected files and
// folders, as the system writes their paths ("." and ".." are never offered).

#include <string>
#include <vector>

#include "app/PathBox.h"

namespace dv {

class TFileListView;

// The paths a drag of the list's selected rows offers now.
std::vector<std::string> DraggedFiles(const TFileListView& list, const PathForms& forms);

// Makes the list offer them (its OnDragOut).
void OfferDraggedFiles(TFileListView& list, PathForms forms);

}  // namespace dv
