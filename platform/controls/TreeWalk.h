#pragma once
// Walks over a tree view's nodes that a window mirroring it has to follow.

#include "platform/controls/TreeView.h"

namespace dv {

// Calls visit for every expanded node below node (the whole tree for null),
// each before the nodes inside it; what lies inside a collapsed node is not
// shown, so it is not visited.
template <class F>
void ForEachExpandedBelow(const TCustomTreeView& tree, const TTreeNode* node, F&& visit) {
  const int n = node != nullptr ? node->Count() : tree.Items().TopLevelCount();
  for (int i = 0; i < n; ++i) {
    const TTreeNode* child = node != nullptr ? node->Item(i) : tree.Items().TopLevelItem(i);
    if (child->Expanded()) {
      visit(child);
      ForEachExpandedBelow(tree, child, visit);
    }
  }
}

}  // namespace dv
