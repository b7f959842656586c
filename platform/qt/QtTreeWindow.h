#pragma once
// The window of a tree view control: a QTreeView over QtTreeModel. A person's
// expanding, collapsing and selecting go to the control's own operations
// (UserExpand, UserCollapse, UserSelect), so its before-events decide; the
// control's notices are mirrored back into the model and the view.

#include <QMetaObject>
#include <QTreeView>
#include <memory>
#include <vector>

#include "platform/controls/OwedSync.h"
#include "platform/controls/TreeView.h"
#include "platform/qt/QtTreeModel.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtTreeWindow final : public QtWindow {
 public:
  QtTreeWindow(QtFrontEnd& front, TCustomTreeView& tree);
  ~QtTreeWindow() override;

  QTreeView* View() const;
  const void* ItemAt(TPoint point) const override;
  QtTreeModel& Model() const { return *model_; }

 protected:
  void Handle(const WindowNotice& notice) override;
  void Detach() override;
  void ApplyColor(const QColor& color) override;

 private:
  TCustomTreeView& Tree() const { return tree_; }
  // A person expanded or collapsed a row in the view.
  void UserToggled(const QModelIndex& index, bool expand);
  void UserSelected();
  // Brings the view's expansion of node in line with the control.
  void SyncExpansion(const TTreeNode* node);
  void SyncExpansionBelow(const TTreeNode* node);
  void SyncSelection();
  // The same at once when no call is under way, else once Qt's loop runs
  // again (after the call, or in a turn of long work): a walk through the
  // nodes inside one call shows only where it ends.
  void SyncSelectionWhenCallEnds();
  void SyncSettings();

  TCustomTreeView& tree_;
  std::unique_ptr<QtTreeModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  const TTreeNode* shown_selected_ = nullptr;
  OwedSync selection_owed_;
  int held_ = 0;
};

}  // namespace dv
