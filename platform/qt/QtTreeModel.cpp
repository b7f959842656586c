/*
 * Serves the tree to Qt from a tree of Mirror records, found through a map keyed by node pointer.
 * Structural notices first check the mirror against the control and fall back to Reset when the
 * two disagree; otherwise they alter the records between Qt's begin and end signals. Structure
 * queries such as index, parent and rowCount read the records, while data and flags read the live
 * control. Once Abandon has cleared tree_, the notices and queries find nothing to reach.
 */
#include "platform/qt/QtTreeModel.h"

#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtText.h"

namespace dv {

QtTreeModel::QtTreeModel(TCustomTreeView& tree, IconCache& icons, QObject* parent)
    : QAbstractItemModel(parent), tree_(&tree), icons_(icons) {}

QtTreeModel::~QtTreeModel() = default;

TTreeNode* QtTreeModel::NodeOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

// Null means the hidden root, but an unknown node gives a null result; callers must keep the two
// apart, or a stale node would pass for the top level.
QtTreeModel::Mirror* QtTreeModel::Find(const TTreeNode* node) const {
  if (node == nullptr) return const_cast<Mirror*>(&root_);
  const auto found = mirrors_.find(node);
  return found != mirrors_.end() ? found->second : nullptr;
}

QModelIndex QtTreeModel::IndexOfMirror(const Mirror* m) const {
  if (m == nullptr || m == &root_) return {};
  return createIndex(m->row, 0, m->node);
}

QModelIndex QtTreeModel::IndexOf(const TTreeNode* node) const {
  return node != nullptr ? IndexOfMirror(Find(node)) : QModelIndex();
}

// Records the node with its whole subtree, so a branch inserted with its children needs one call
// and one row signal. Each record is entered in the map under its node; the caller owns the
// returned record and the map holds a plain pointer to it.
std::unique_ptr<QtTreeModel::Mirror> QtTreeModel::Build(TTreeNode* node, Mirror* parent, int row) {
  auto m = std::make_unique<Mirror>();
  m->node = node;
  m->parent = parent;
  m->row = row;
  m->marked = node->HasChildren();
  mirrors_[node] = m.get();
  m->kids.reserve(static_cast<std::size_t>(node->Count()));
  for (int i = 0; i < node->Count(); ++i) m->kids.push_back(Build(node->Item(i), m.get(), i));
  return m;
}

// Uses the node pointers as map keys without following them. It must run while the records still
// exist, so before they are erased from their parent.
void QtTreeModel::Forget(const Mirror& m) {
  mirrors_.erase(m.node);
  for (const auto& kid : m.kids) Forget(*kid);
}

void QtTreeModel::Renumber(Mirror& parent, std::size_t from) {
  for (std::size_t i = from; i < parent.kids.size(); ++i) parent.kids[i]->row = static_cast<int>(i);
}

void QtTreeModel::Inserted(const TTreeNode* node) {
  if (tree_ == nullptr || node == nullptr) return;
  Mirror* const pm = Find(node->Parent());
  const int row = node->Index();
  // A row equal to the number of kids is valid and appends. A node that is already mirrored,
  // perhaps taken in with its parent's subtree, would get a second record, so that case rebuilds
  // too.
  if (pm == nullptr || row < 0 || static_cast<std::size_t>(row) > pm->kids.size() ||
      Find(node) != nullptr) {
    Reset();  // out of step: start again from the tree
    return;
  }
  beginInsertRows(IndexOfMirror(pm), row, row);
  pm->kids.insert(pm->kids.begin() + row, Build(const_cast<TTreeNode*>(node), pm, row));
  // Inserting at row 1 among three kids moves the old rows 1 and 2 to 2 and 3; their stored rows
  // must follow, because indexes are made from them.
  Renumber(*pm, static_cast<std::size_t>(row));
  endInsertRows();
}

void QtTreeModel::Removed(const TTreeNode* parent, int first, int count) {
  if (tree_ == nullptr || count <= 0) return;
  Mirror* const pm = Find(parent);
  if (pm == nullptr || first < 0 || static_cast<std::size_t>(first + count) > pm->kids.size()) {
    Reset();
    return;
  }
  // Qt takes an inclusive last row: first 1 and count 2 remove rows 1 to 2.
  beginRemoveRows(IndexOfMirror(pm), first, first + count - 1);
  const auto begin = pm->kids.begin() + first;
  // The map entries go first, as erasing the kids frees the records they point to.
  for (auto it = begin; it != begin + count; ++it) Forget(**it);
  pm->kids.erase(begin, begin + count);
  Renumber(*pm, static_cast<std::size_t>(first));
  endRemoveRows();
}

void QtTreeModel::Changed(const TTreeNode* node) {
  if (tree_ == nullptr || node == nullptr) return;
  Mirror* const m = Find(node);
  if (m == nullptr) return;
  const QModelIndex at = IndexOfMirror(m);
  emit dataChanged(at, at);
  if (m->marked != node->HasChildren()) {
    m->marked = node->HasChildren();
    // With kids in the mirror the expand button shows whatever the mark says, so a new layout is
    // needed just for a childless row.
    if (m->kids.empty()) MarksChanged();
  }
}

void QtTreeModel::MarksChanged() {
  // The view keeps whether a row shows an expand button until it lays out.
  if (held_ > 0) {
    marks_changed_ = true;
    return;
  }
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void QtTreeModel::Sorted(const TTreeNode* parent) {
  if (tree_ == nullptr) return;
  Mirror* const pm = Find(parent);
  if (pm == nullptr) return;
  const int n = parent != nullptr ? parent->Count() : tree_->Items().TopLevelCount();
  if (static_cast<std::size_t>(n) != pm->kids.size()) {
    Reset();
    return;
  }
  std::vector<Mirror*> order;
  order.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TTreeNode* live = parent != nullptr ? parent->Item(i) : tree_->Items().TopLevelItem(i);
    // Every live child must already be a record under this same parent. The check is completed
    // before any signal is sent, so a mismatch can still turn to Reset without leaving a layout
    // change half done.
    Mirror* const m = Find(live);
    if (m == nullptr || m->parent != pm) {
      Reset();
      return;
    }
    order.push_back(m);
  }
  const QPersistentModelIndex at = IndexOfMirror(pm);
  emit layoutAboutToBeChanged({at}, QAbstractItemModel::VerticalSortHint);
  std::vector<std::unique_ptr<Mirror>> old = std::move(pm->kids);
  pm->kids.clear();
  pm->kids.resize(old.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    pm->kids[i] = std::move(old[static_cast<std::size_t>(order[i]->row)]);
  Renumber(*pm, 0);
  // Persistent indexes carry the view's selection and expansion, so they have to be moved to the
  // new rows. Those deeper down need no change: their row within their own parent is the same, and
  // their parent is looked up through the record.
  for (const QModelIndex& before : persistentIndexList()) {
    const Mirror* m = Find(NodeOf(before));
    if (m != nullptr && m->parent == pm && m->row != before.row())
      changePersistentIndex(before, createIndex(m->row, before.column(), m->node));
  }
  emit layoutChanged({at}, QAbstractItemModel::VerticalSortHint);
}

void QtTreeModel::Reset() {
  beginResetModel();
  mirrors_.clear();
  root_.kids.clear();
  if (tree_ != nullptr) {
    const TTreeNodes& items = tree_->Items();
    for (int i = 0; i < items.TopLevelCount(); ++i)
      root_.kids.push_back(Build(items.TopLevelItem(i), &root_, i));
  }
  // A reset makes the view read the expand marks afresh, so a relayout still owed is dropped. The
  // hold count stays, as its Release calls are yet to come.
  marks_changed_ = false;
  endResetModel();
}

void QtTreeModel::SelectionMoved(const TTreeNode* from, const TTreeNode* to) {
  for (const TTreeNode* node : {from, to}) {
    const QModelIndex at = IndexOf(node);
    // A null node or one that has left the mirror has no valid index and is skipped, so from may
    // be a node already removed.
    if (at.isValid()) emit dataChanged(at, at, {Qt::DecorationRole});
  }
}

void QtTreeModel::Hold() { ++held_; }

void QtTreeModel::Release() {
  // Holds nest: after two calls of Hold the second Release does the relayout. A Release without a
  // Hold is ignored, which keeps the count from going negative.
  if (held_ == 0 || --held_ > 0) return;
  if (marks_changed_) {
    marks_changed_ = false;
    MarksChanged();
  }
}

void QtTreeModel::Abandon() {
  beginResetModel();
  // Cleared inside the reset, so that a view asking again when it ends gets no rows and no node is
  // touched.
  tree_ = nullptr;
  mirrors_.clear();
  root_.kids.clear();
  endResetModel();
}

QModelIndex QtTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const Mirror* pm = parent.isValid() ? Find(NodeOf(parent)) : &root_;
  if (pm == nullptr || static_cast<std::size_t>(row) >= pm->kids.size()) return {};
  return createIndex(row, 0, pm->kids[static_cast<std::size_t>(row)]->node);
}

QModelIndex QtTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const Mirror* m = Find(NodeOf(child));
  // An index whose node is no longer mirrored gets an invalid parent instead of a look into the
  // node.
  if (m == nullptr) return {};
  return IndexOfMirror(m->parent);
}

int QtTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const Mirror* pm = parent.isValid() ? Find(NodeOf(parent)) : &root_;
  return pm != nullptr ? static_cast<int>(pm->kids.size()) : 0;
}

int QtTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool QtTreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  const Mirror* pm = parent.isValid() ? Find(NodeOf(parent)) : &root_;
  if (pm == nullptr) return false;
  // The mark shows the expand button before the children are read.
  return !pm->kids.empty() || (pm != &root_ && pm->marked);
}

QVariant QtTreeModel::data(const QModelIndex& index, int role) const {
  const TTreeNode* node = NodeOf(index);
  if (tree_ == nullptr || node == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ToQString(node->Text());
    case Qt::DecorationRole: {
      if (tree_->Images() == nullptr) return {};
      const bool selected = node == tree_->Selected();
      int image = node->ImageIndex();
      // A negative SelectedIndex keeps the ordinary image: with ImageIndex 3 and SelectedIndex -1
      // the selected node still shows 3.
      if (selected && node->SelectedIndex() >= 0) image = node->SelectedIndex();
      return icons_.Icon(image, selected ? IconKind::OpenFolder : IconKind::Folder);
    }
    default:
      return {};
  }
}

QVariant QtTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (tree_ == nullptr || section != 0 || orientation != Qt::Horizontal ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
    return {};
  return ToQString(tree_->AccessibleName());
}

Qt::ItemFlags QtTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || tree_ == nullptr) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!tree_->ReadOnly()) f |= Qt::ItemIsEditable;
  return f;
}

bool QtTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TTreeNode* node = NodeOf(index);
  if (tree_ == nullptr || node == nullptr || role != Qt::EditRole) return false;
  bool accepted = false;
  // The call and the return use locals, so the result does not depend on tree_ still being set
  // afterwards. The answer stays false unless UserEndEdit accepts the text, and dataChanged is
  // left to Changed.
  TCustomTreeView* tree = tree_;
  Guarded([&] { accepted = tree->UserEndEdit(node, FromQString(value.toString())); });
  return accepted;
}

}  // namespace dv
