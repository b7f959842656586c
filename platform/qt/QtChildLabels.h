#pragma once
// Labels have no window of their own: their parent's window draws them, as
// a QLabel each, from the notices it gets about them.

#include <QLabel>
#include <QPointer>
#include <memory>
#include <unordered_map>

#include "platform/controls/ChildLabels.h"
#include "platform/controls/Controls.h"

namespace dv {

class QtWindow;
class TLabel;

class QtChildLabels : public ChildLabelNotices<QtChildLabels> {
 public:
  explicit QtChildLabels(QtWindow& owner) : owner_(owner) {}
  ~QtChildLabels();

  // Brings the labels in line with the owner control's children.
  void Sync();
  // The widget drawing label, or null.
  QLabel* WidgetOf(const TLabel* label) const;

 private:
  struct Entry {
    std::weak_ptr<void> alive;
    QPointer<QLabel> widget;
  };
  void Update(const TLabel& label, Entry& entry);

  QtWindow& owner_;
  std::unordered_map<const TLabel*, Entry> labels_;
};

}  // namespace dv
