#pragma once
// The item model of a tree view control's window. The control tells of each
// change after it happened, while Qt wants to hear of it before; so the model
// answers from a mirror of the node structure that it brings up to date
// inside the begin/end brackets of each change. Texts and icons are read from
// the nodes themselves, which live as long as they are in the mirror.

#include <QAbstractItemModel>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/controls/TreeView.h"

namespace dv {

class IconCache;

class QtTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  QtTreeModel(TCustomTreeView& tree, IconCache& icons, QObject* parent = nullptr);
  ~QtTreeModel() override;

  // The node of an index (its internal pointer), or null.
  static TTreeNode* NodeOf(const QModelIndex& index);
  // The index of a node in the mirror; invalid for null or an unknown node.
  QModelIndex IndexOf(const TTreeNode* node) const;

  // --- The control's notices ---
  void Inserted(const TTreeNode* node);
  // The children [first, first + count) of parent (null: the top level) left
  // the tree; they still exist but are no longer reachable from it.
  void Removed(const TTreeNode* parent, int first, int count);
  void Changed(const TTreeNode* node);
  void Sorted(const TTreeNode* parent);
  // Rebuilds the mirror from the tree.
  void Reset();
  // The selection moved from one node to another: their icons change.
  void SelectionMoved(const TTreeNode* from, const TTreeNode* to);
  // While held, changes of the expand marks are gathered into one relayout.
  void Hold();
  void Release();
  // The control is going: answer nothing from now on.
  void Abandon();

  // --- QAbstractItemModel ---
  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The one column's header is hidden; it is named after the tree itself.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  struct Mirror {
    TTreeNode* node = nullptr;  // null for the hidden root
    Mirror* parent = nullptr;
    int row = 0;
    bool marked = false;  // the has-children mark last seen
    std::vector<std::unique_ptr<Mirror>> kids;
  };

  Mirror* Find(const TTreeNode* node) const;  // the root for null
  QModelIndex IndexOfMirror(const Mirror* m) const;
  std::unique_ptr<Mirror> Build(TTreeNode* node, Mirror* parent, int row);
  void Forget(const Mirror& m);
  static void Renumber(Mirror& parent, std::size_t from);
  void MarksChanged();

  TCustomTreeView* tree_;
  IconCache& icons_;
  Mirror root_;
  std::unordered_map<const TTreeNode*, Mirror*> mirrors_;
  int held_ = 0;
  bool marks_changed_ = false;
};

}  // namespace dv
