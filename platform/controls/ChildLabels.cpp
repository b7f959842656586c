/*
 * Picks out a parent's labels and the notices that concern them by testing the run-time type of
 * child controls, so the front ends' label code can stay in line with the parent.
 */
#include "platform/controls/ChildLabels.h"

#include "platform/controls/StdCtrls.h"

namespace dv {

LabelNotice LabelNoticeOf(const WindowNotice& notice) {
  if (notice.item == nullptr)
    return notice.change == WindowChange::Created ? LabelNotice::WindowMade : LabelNotice::None;
  // The sender stored a TControl pointer in item, so the void pointer must go back to exactly that
  // type before dynamic_cast can look for a label.
  return dynamic_cast<const TLabel*>(static_cast<const TControl*>(notice.item)) != nullptr
             ? LabelNotice::AboutLabel
             : LabelNotice::None;
}

std::vector<const TLabel*> ChildLabelsOf(const TWinControl& parent) {
  std::vector<const TLabel*> labels;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (const auto* label = dynamic_cast<const TLabel*>(parent.Controls(i)))
      labels.push_back(label);
  return labels;
}

bool StillChildOf(const TWinControl& parent, const TLabel* label,
                  const std::weak_ptr<void>& alive) {
  if (alive.expired()) return false;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (parent.Controls(i) == label) return true;
  return false;
}

}  // namespace dv
