#pragma once
// Labels have no window of their own: the window of their parent draws each
// with a piece of its toolkit, from the notices it gets about them. Which
// labels a parent has, and which notices concern them, is the same for every
// front end (QtChildLabels, Win32ChildLabels).

#include <memory>
#include <vector>

#include "platform/controls/Controls.h"

namespace dv {

class TLabel;

// How a notice to a parent's window concerns its labels: one about a label
// (notices about a child with a window come from that child's own window),
// or the window made, when the labels are drawn for the first time.
enum class LabelNotice { None, AboutLabel, WindowMade };
LabelNotice LabelNoticeOf(const WindowNotice& notice);

// The labels among parent's children, in their order.
std::vector<const TLabel*> ChildLabelsOf(const TWinControl& parent);

// Whether label (alive: its lifetime token) still exists and is one of
// parent's children; a label that went is only compared, never touched.
bool StillChildOf(const TWinControl& parent, const TLabel* label, const std::weak_ptr<void>& alive);

// What a front end's labels (Labels: its class, with Sync bringing the
// pieces in line with the parent's labels) do with their window's notices.
// The pieces are the window's own: the labels are never copied.
template <class Labels>
class ChildLabelNotices {
 public:
  ChildLabelNotices(const ChildLabelNotices&) = delete;
  ChildLabelNotices& operator=(const ChildLabelNotices&) = delete;

  // A notice about a child label, or the window made, brings the labels in
  // line; true when it was about a label (nothing else for the window to do).
  bool Handle(const WindowNotice& notice) {
    const LabelNotice about = LabelNoticeOf(notice);
    if (about != LabelNotice::None) static_cast<Labels&>(*this).Sync();
    return about == LabelNotice::AboutLabel;
  }

 protected:
  ChildLabelNotices() = default;
  ~ChildLabelNotices() = default;
};

}  // namespace dv
