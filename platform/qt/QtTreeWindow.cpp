#include "platform/qt/QtTreeWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

#include "platform/controls/TreeWalk.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtSelectionLook.h"

namespace dv {
namespace {

// The view that asks the control before an in-place edit starts.
class TreeWidget final : public QTreeView {
 public:
  explicit TreeWidget(TCustomTreeView& tree) : tree_(tree) {}

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    TTreeNode* node = QtTreeModel::NodeOf(index);
    if (node == nullptr || trigger == QAbstractItemView::NoEditTriggers) return false;
    if (trigger != QAbstractItemView::AllEditTriggers &&
        (editTriggers() & trigger) == QAbstractItemView::NoEditTriggers)
      return false;
    bool allowed = false;
    Guarded([&] { allowed = tree_.UserBeginEdit(node); });
    return allowed && QTreeView::edit(index, trigger, event);
  }

  // Only the view that has the keyboard focus tells assistive technology
  // that its current row has it: the tree follows the list's moves.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    if (hasFocus())
      QTreeView::currentChanged(current, previous);
    else
      QAbstractItemView::currentChanged(current, previous);
  }

  // The dotted lines that join a node to its parent and its siblings, under
  // the expand buttons, while ShowLines is on.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
    const int step = indentation();
    if (tree_.ShowLines() && rect.width() >= step) {
      painter->save();
      QPen pen(palette().color(QPalette::Dark));
      pen.setStyle(Qt::DotLine);
      painter->setPen(pen);
      const int x = rect.right() + 1 - step / 2;
      const int middle = rect.center().y();
      const bool more = index.sibling(index.row() + 1, 0).isValid();
      painter->drawLine(x, middle, rect.right(), middle);
      painter->drawLine(x, index.row() == 0 && !index.parent().isValid() ? middle : rect.top(), x,
                        more ? rect.bottom() : middle);
      int column = x - step;
      for (QModelIndex up = index.parent(); up.isValid() && column >= rect.left();
           up = up.parent(), column -= step)
        if (up.sibling(up.row() + 1, 0).isValid())
          painter->drawLine(column, rect.top(), column, rect.bottom());
      painter->restore();
    }
    QTreeView::drawBranches(painter, rect, index);
  }

 private:
  TCustomTreeView& tree_;
};

}  // namespace

QtTreeWindow::QtTreeWindow(QtFrontEnd& front, TCustomTreeView& tree)
    : QtWindow(front, tree, new TreeWidget(tree)),
      tree_(tree),
      model_(std::make_unique<QtTreeModel>(tree, front.Icons())) {
  QTreeView* view = View();
  view->setHeaderHidden(true);
  view->setUniformRowHeights(true);
  view->setAnimated(false);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One column as wide as its texts: deep folders scroll sideways.
  view->header()->setStretchLastSection(false);
  view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view->setModel(model_.get());
  SyncSettings();

  connections_.push_back(QObject::connect(view, &QTreeView::expanded, view,
                                          [this](const QModelIndex& i) { UserToggled(i, true); }));
  connections_.push_back(QObject::connect(view, &QTreeView::collapsed, view,
                                          [this](const QModelIndex& i) { UserToggled(i, false); }));
  // The selection, not the current row: Qt moves the current row by itself
  // when the view gets the focus, which selects nothing.
  connections_.push_back(QObject::connect(view->selectionModel(),
                                          &QItemSelectionModel::selectionChanged, view,
                                          [this] { UserSelected(); }));
}

QtTreeWindow::~QtTreeWindow() {
  Detach();
  delete Widget();  // before the model it shows
}

const void* QtTreeWindow::ItemAt(TPoint point) const {
  QTreeView* view = View();
  if (view == nullptr) return nullptr;
  const double s = Front().Scale();
  const QModelIndex index =
      view->indexAt(QPoint(static_cast<int>(point.X * s), static_cast<int>(point.Y * s)));
  return index.isValid() ? QtTreeModel::NodeOf(index) : nullptr;
}

QTreeView* QtTreeWindow::View() const { return static_cast<QTreeView*>(Widget()); }

void QtTreeWindow::Detach() {
  for (const auto& c : connections_) QObject::disconnect(c);
  connections_.clear();
  // The nodes may be gone already: the model must not reach them any more.
  model_->Abandon();
}

void QtTreeWindow::UserToggled(const QModelIndex& index, bool expand) {
  if (Syncing()) return;
  TTreeNode* node = QtTreeModel::NodeOf(index);
  if (node == nullptr) return;
  // Opening or closing a branch chooses no other folder: a listing under way
  // (the second click of a double click on the folder being listed) goes on
  // to its end, and the branch follows.
  Post(View(), [this, node, alive = node->LifetimeToken(), expand] {
    if (alive.expired()) return;
    try {
      if (expand)
        Tree().UserExpand(node);
      else
        Tree().UserCollapse(node);
    } catch (...) {
      // A refusal or an error leaves the node as the control has it.
      if (!alive.expired()) SyncExpansion(node);
      throw;
    }
    if (!alive.expired()) SyncExpansion(node);
  });
}

void QtTreeWindow::UserSelected() {
  if (Syncing()) return;
  const QModelIndexList rows = View()->selectionModel()->selectedRows();
  TTreeNode* node = rows.size() == 1 ? QtTreeModel::NodeOf(rows.front()) : nullptr;
  if (node == nullptr) {
    // A person cannot take the selection away: show the control's again.
    Post(View(), [this] { SyncSelection(); });
    return;
  }
  PostChoice(View(), [this, node, alive = node->LifetimeToken()] {
    if (alive.expired()) return;
    try {
      Tree().UserSelect(node);
    } catch (...) {
      SyncSelection();
      throw;
    }
    SyncSelection();
  });
}

void QtTreeWindow::SyncExpansion(const TTreeNode* node) {
  const QModelIndex at = model_->IndexOf(node);
  if (!at.isValid()) return;
  SyncScope sync(*this);
  if (node->Expanded() != View()->isExpanded(at)) View()->setExpanded(at, node->Expanded());
}

void QtTreeWindow::SyncExpansionBelow(const TTreeNode* node) {
  ForEachExpandedBelow(tree_, node, [this](const TTreeNode* child) { SyncExpansion(child); });
}

void QtTreeWindow::SyncSelectionWhenCallEnds() {
  selection_owed_.Request(
      CallRunning(), [this] { SyncSelection(); },
      [this] {
        QMetaObject::invokeMethod(
            View(),
            [this] {
              if (selection_owed_.Take()) SyncSelection();
            },
            Qt::QueuedConnection);
      });
}

void QtTreeWindow::SyncSelection() {
  QTreeView* view = View();
  if (view == nullptr) return;
  selection_owed_.Paid();
  SyncScope sync(*this);
  const TTreeNode* selected = tree_.Selected();
  const QModelIndex want = model_->IndexOf(selected);
  QItemSelectionModel* selection = view->selectionModel();
  if (!want.isValid()) {
    selection->clearSelection();
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  } else if (selection->currentIndex() != want || !selection->isSelected(want)) {
    selection->setCurrentIndex(want,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (shown_selected_ != selected) {
    model_->SelectionMoved(shown_selected_, selected);
    shown_selected_ = selected;
  }
}

void QtTreeWindow::SyncSettings() {
  QTreeView* view = View();
  view->setEditTriggers(tree_.ReadOnly() ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::SelectedClicked);
  view->setIconSize(QSize(16, 16) * Front().Scale());
  ApplyInactiveSelection(*view, tree_.HideSelection());
  view->setRootIsDecorated(tree_.ShowRoot());
  view->viewport()->update();
}

void QtTreeWindow::Handle(const WindowNotice& notice) {
  QTreeView* view = View();
  const auto* node = static_cast<const TTreeNode*>(notice.item);
  SyncScope sync(*this);
  switch (notice.change) {
    case WindowChange::Created:
    case WindowChange::ItemsReset:
      shown_selected_ = nullptr;
      model_->Reset();
      SyncExpansionBelow(nullptr);
      SyncSelection();
      break;
    case WindowChange::ItemsInserted:
      model_->Inserted(node);
      break;
    case WindowChange::ItemsRemoved:
      // The selection, when it was inside, has already moved in the control;
      // a removed node is about to be destroyed.
      model_->Removed(node, notice.index, notice.count);
      if (shown_selected_ != nullptr && !model_->IndexOf(shown_selected_).isValid())
        shown_selected_ = nullptr;
      SyncSelection();
      break;
    case WindowChange::ItemChanged:
      model_->Changed(node);
      break;
    case WindowChange::ItemsSorted:
      model_->Sorted(node);
      break;
    case WindowChange::SelectionChanged:
      SyncSelectionWhenCallEnds();
      break;
    case WindowChange::Expanded:
    case WindowChange::Collapsed:
      SyncExpansion(node);
      break;
    case WindowChange::ScrolledTo:
      if (const QModelIndex at = model_->IndexOf(node); at.isValid()) view->scrollTo(at);
      break;
    case WindowChange::UpdatesHeld:
      if (held_++ == 0) view->setUpdatesEnabled(false);
      model_->Hold();
      break;
    case WindowChange::UpdatesReleased:
      model_->Release();
      if (held_ > 0 && --held_ == 0) view->setUpdatesEnabled(true);
      break;
    case WindowChange::PropertyChanged:
      SyncSettings();
      break;
    case WindowChange::Repaint:
      view->viewport()->repaint();
      break;
    default:
      break;
  }
}

void QtTreeWindow::ApplyColor(const QColor& color) {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, color);
  Widget()->setPalette(palette);
}

}  // namespace dv
