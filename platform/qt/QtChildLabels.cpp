/*
 * Keeps one QLabel for each TLabel among the owner control's children. A notice about a label
 * leads to a full Sync, which first drops the widgets of labels that died or moved away, then
 * creates missing widgets and copies place, text, font and visibility to all of them.
 */
#include "platform/qt/QtChildLabels.h"

#include "platform/controls/StdCtrls.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"

namespace dv {

QtChildLabels::~QtChildLabels() {
  // The QPointer is null if Qt has already deleted the label along with its parent widget, so the
  // delete does nothing then.
  for (auto& [label, entry] : labels_) delete entry.Widget.data();
}

bool QtChildLabels::Handle(const WindowNotice& notice) {
  if (notice.Item == nullptr) return false;
  // Notices about another control come from that control itself.
  const auto* label = dynamic_cast<const TLabel*>(static_cast<const TControl*>(notice.Item));
  if (label == nullptr) return false;
  Sync();
  return true;
}

void QtChildLabels::Sync() {
  // Labels that went (or left this parent) lose their widget.
  const TWinControl& parent = owner_.Control();
  for (auto it = labels_.begin(); it != labels_.end();) {
    // The lifetime token is checked before the address: a new label may be allocated where a dead
    // one was, and the address alone would match the old entry.
    bool present = !it->second.Alive.expired();
    if (present) {
      present = false;
      for (int i = 0; i < parent.ControlCount() && !present; ++i)
        present = parent.Controls(i) == it->first;
    }
    if (present) {
      ++it;
    } else {
      delete it->second.Widget.data();
      it = labels_.erase(it);
    }
  }
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (const auto* label = dynamic_cast<const TLabel*>(parent.Controls(i))) {
      Entry& entry = labels_[label];
      // True for an entry just made by the look-up above, and for one whose widget Qt has deleted.
      if (entry.Widget.isNull()) {
        entry.Alive = label->LifetimeToken();
        entry.Widget = new QLabel(owner_.Widget());
      }
      Update(*label, entry);
    }
}

void QtChildLabels::Update(const TLabel& label, Entry& entry) {
  QLabel* widget = entry.Widget.data();
  widget->setGeometry(owner_.Scaled(label.BoundsRect()));
  widget->setText(ToQString(label.Caption()));
  widget->setFont(ToQFont(label.Font(), owner_.Front().Scale()));
  widget->setVisible(label.Visible());
}

QLabel* QtChildLabels::WidgetOf(const TLabel* label) const {
  const auto found = labels_.find(label);
  return found != labels_.end() ? found->second.Widget.data() : nullptr;
}

}  // namespace dv
