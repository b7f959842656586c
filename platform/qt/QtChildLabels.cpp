/*
 * Keeps one QLabel for each child label of the owner's control, in a map keyed by the label's
 * address. Sync first drops the entries whose label is gone, then creates missing widgets and
 * refreshes each through Update.
 */
#include "platform/qt/QtChildLabels.h"

#include "platform/controls/ChildLabels.h"
#include "platform/controls/StdCtrls.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindow.h"

namespace dv {

QtChildLabels::~QtChildLabels() {
  for (auto& [label, entry] : labels_) delete entry.widget.data();
}

void QtChildLabels::Sync() {
  // Labels that went (or left this parent) lose their widget.
  const TWinControl& parent = owner_.Control();
  // Must come before the loop below: a new label at a freed address would otherwise find the old
  // entry, with its stale token and widget.
  std::erase_if(labels_, [&](const auto& item) {
    if (StillChildOf(parent, item.first, item.second.alive)) return false;
    delete item.second.widget.data();
    return true;
  });
  for (const TLabel* label : ChildLabelsOf(parent)) {
    Entry& entry = labels_[label];
    // Null for an entry just made by operator[], and also when Qt has already deleted the widget.
    if (entry.widget.isNull()) {
      entry.alive = label->LifetimeToken();
      entry.widget = new QLabel(owner_.Widget());
    }
    Update(*label, entry);
  }
}

void QtChildLabels::Update(const TLabel& label, Entry& entry) {
  QLabel* widget = entry.widget.data();
  widget->setGeometry(owner_.Scaled(label.BoundsRect()));
  widget->setText(ToQString(label.Caption()));
  widget->setFont(ToQFont(label.Font(), owner_.Front().Scale()));
  widget->setVisible(label.Visible());
}

QLabel* QtChildLabels::WidgetOf(const TLabel* label) const {
  const auto found = labels_.find(label);
  return found != labels_.end() ? found->second.widget.data() : nullptr;
}

}  // namespace dv
