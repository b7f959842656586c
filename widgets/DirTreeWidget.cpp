#include "widgets/DirTreeWidget.h"

#include <QShowEvent>

#include "platform/qt/QtText.h"
#include "widgets/WidgetServices.h"

namespace dv {

// The tree that tells the widget after each change of its folder.
class DirTreeWidget::Tree final : public TDirTree {
 public:
  Tree(TComponent* AOwner, DirTreeWidget& widget) : TDirTree(AOwner), widget_(widget) {}

 protected:
  void DirChanged() override {
    // The tree reports only a selected node, with its window made.
    const bool reported = Selected() != nullptr && HandleAllocated();
    TDirTree::DirChanged();
    if (!reported) return;
    const std::string now = Directory();
    emit widget_.changedDir(ToQString(now), ToQString(NativePathOf(now)));
  }

 private:
  DirTreeWidget& widget_;
};

DirTreeWidget::DirTreeWidget(QWidget* parent) : ControlHost(parent) {
  tree_ = &MakeComponent<Tree>(HostForm(), *this);
  Host(*tree_);
}

DirTreeWidget::~DirTreeWidget() = default;

void DirTreeWidget::showEvent(QShowEvent* event) {
  ControlHost::showEvent(event);
  if (built_) return;
  built_ = true;
  tree_->Loaded();
}

}  // namespace dv
