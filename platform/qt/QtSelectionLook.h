#pragma once
// How a view shows its selection while it does not have the focus: hidden
// (HideSelection on), or in the platform's muted colours of an inactive
// selection, so that a person sees which view has the focus.

class QAbstractItemView;

namespace dv {

void ApplyInactiveSelection(QAbstractItemView& view, bool hide_selection);

}  // namespace dv
