/*
 * Supplies accessibility interfaces for widgets marked as frames or tables, and announces changed
 * descriptions at a limited rate. Marking a widget installs a factory and sets a property on the
 * widget; when Qt asks for an interface, the factory reads that property and builds a
 * FrameInterface or a TableInterface. The table makes a CellInterface for a header or cell on
 * first request, registers it with Qt and keeps its id until the cells are dropped. QtAnnouncer
 * stores its text in another property, which the table returns as its description, and sends Qt an
 * event when the change is due.
 */
#include "platform/qt/QtAccessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <unordered_map>

namespace dv {
namespace {

// How a widget asks for one of the interfaces here.
constexpr const char* kKindProperty = "dvAccessibleKind";
// The kinds start at 1 because an unmarked widget's missing property converts to 0, which must not
// match any of them.
constexpr int kFrame = 1;
constexpr int kTable = 2;
// The description a QtAnnouncer keeps (Qt's own would be told at once).
constexpr const char* kDescriptionProperty = "dvAccessibleDescription";

// A kept text wins even when it is empty; the widget's own description is used only if the
// property was never set.
QString DescriptionOf(const QWidget* widget) {
  const QVariant kept = widget->property(kDescriptionProperty);
  return kept.isValid() ? kept.toString() : widget->accessibleDescription();
}

class FrameInterface final : public QAccessibleWidget {
 public:
  explicit FrameInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

// The model's accessible text where it gives one, else the text it shows.
QString TextOf(const QVariant& spoken, const QVariant& shown) {
  return spoken.isValid() ? spoken.toString() : shown.toString();
}

// The table of a flat item view. Children are numbered as Qt's views number
// them in their own events: the header row first (also when hidden), then
// the rows, each row by columns.
class TableInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TableInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Table) {}
  // The cells belong to no QObject, so Qt wouldn't remove them along with the view; they have to
  // be deleted here.
  ~TableInterface() override { DropCells(); }

  QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(widget()); }
  QAbstractItemModel* Model() const { return View() != nullptr ? View()->model() : nullptr; }
  // Null for views that aren't a QTreeView. Header cells still count as children then, but can't
  // be found by position.
  QHeaderView* Header() const {
    auto* tree = qobject_cast<QTreeView*>(widget());
    return tree != nullptr ? tree->header() : nullptr;
  }

  // --- QAccessibleInterface ---
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return DescriptionOf(widget());
    return QAccessibleWidget::text(t);
  }
  // One extra row for the headers. With 3 rows and 4 columns there are 16 children: 0 to 3 are the
  // headers, and the cell at row 1, column 2 is (1 + 1) * 4 + 2 = 10.
  int childCount() const override { return (rowCount() + 1) * columnCount(); }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  // Points at the view's current cell, so that focus inside the table can be followed; without a
  // current index the base class answers.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = View() != nullptr ? View()->currentIndex() : QModelIndex();
    if (!current.isValid()) return QAccessibleWidget::focusChild();
    return cellAt(current.row(), current.column());
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast is needed before the pointer turns into void*: the table interface is the second
    // base class, and its address differs from that of this object.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // --- QAccessibleTableInterface ---
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // The range check can't be left to child: with 4 columns, column 4 of a row would silently
    // give the first cell of the next row, and row -1 would give a header.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    return child((row + 1) * columnCount() + column);
  }
  int columnCount() const override { return Model() != nullptr ? Model()->columnCount() : 0; }
  int rowCount() const override { return Model() != nullptr ? Model()->rowCount() : 0; }
  int selectedCellCount() const override { return static_cast<int>(SelectedIndexes().size()); }
  // Selection is offered by rows only, so the column queries answer zero, empty or false and the
  // column setters refuse.
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QString columnDescription(int column) const override {
    if (Model() == nullptr) return {};
    return TextOf(Model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole),
                  Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole));
  }
  QString rowDescription(int) const override { return {}; }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& at : SelectedIndexes())
      if (QAccessibleInterface* cell = cellAt(at.row(), at.column())) cells.push_back(cell);
    return cells;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    if (View() == nullptr || View()->selectionModel() == nullptr) return rows;
    // The selection model lists a row here only if it is selected in all its columns. Its order
    // follows the selection, hence the sort.
    for (const QModelIndex& at : View()->selectionModel()->selectedRows()) rows.push_back(at.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    return View() != nullptr && View()->selectionModel() != nullptr &&
           View()->selectionModel()->isRowSelected(row, QModelIndex());
  }
  bool selectRow(int row) override { return Select(row, QItemSelectionModel::Select); }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override { return Select(row, QItemSelectionModel::Deselect); }
  bool unselectColumn(int) override { return false; }
  // The rows changed: the cells handed out so far name other rows now.
  void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

 private:
  QModelIndexList SelectedIndexes() const {
    if (View() == nullptr || View()->selectionModel() == nullptr) return {};
    return View()->selectionModel()->selectedIndexes();
  }
  // Adds or removes one row without touching the rest of the selection, since no clearing flag is
  // passed. The Rows flag widens the index in column 0 to the whole row. Returns false for a row
  // out of range or a view without a model or selection model.
  bool Select(int row, QItemSelectionModel::SelectionFlag how) {
    if (Model() == nullptr || row < 0 || row >= rowCount() || View()->selectionModel() == nullptr)
      return false;
    View()->selectionModel()->select(Model()->index(row, 0), how | QItemSelectionModel::Rows);
    return true;
  }
  // Deletes the interfaces themselves, so pointers given out earlier are dead afterwards. It is
  // const, and the map mutable, because child is const and must be able to start over.
  void DropCells() const {
    for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

  // Child index to the id under which Qt holds the cell. Ids are kept instead of pointers so that
  // a cell Qt no longer has is noticed on lookup.
  mutable std::unordered_map<int, QAccessible::Id> cells_;
  // The column count the keys of cells_ were computed with; child compares it with the present
  // one.
  mutable int cell_columns_ = 0;
};

// A header (row < 0) or a cell of a TableInterface's view.
class CellInterface final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  // A cell remembers its place, not a model index, so it describes whatever now stands at that row
  // and column. Row -1 means the header.
  CellInterface(QAbstractItemView* view, int row, int column)
      : view_(view), row_(row), column_(column) {}

  // The guarded view pointer turns null when the view is destroyed, and the model may have shrunk
  // since the cell was made. Methods that use view_ for geometry or selection test this first.
  bool isValid() const override {
    const QAbstractItemModel* model = Model();
    return model != nullptr && column_ < model->columnCount() && row_ < model->rowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return view_ != nullptr ? view_->window()->windowHandle() : nullptr;
  }
  // Asks Qt for the view's registered interface instead of storing a pointer, so the answer is the
  // same object that indexOfChild compares with itself.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(view_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const QAbstractItemModel* model = Model();
    if (model == nullptr) return {};
    // Only name and description are answered; -1 marks the other kinds, which give an empty text.
    // A name falls back to the displayed text, a description does not.
    const int shown = t == QAccessible::Name          ? Qt::AccessibleTextRole
                      : t == QAccessible::Description ? Qt::AccessibleDescriptionRole
                                                      : -1;
    if (shown < 0) return {};
    if (row_ < 0) {
      const QVariant spoken = model->headerData(column_, Qt::Horizontal, shown);
      return t == QAccessible::Name
                 ? TextOf(spoken, model->headerData(column_, Qt::Horizontal, Qt::DisplayRole))
                 : spoken.toString();
    }
    const QModelIndex at = model->index(row_, column_);
    return t == QAccessible::Name ? TextOf(at.data(shown), at.data(Qt::DisplayRole))
                                  : at.data(shown).toString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // Section positions are relative to the header's viewport, while callers expect screen
    // coordinates. With the viewport's corner at (300, 200), a section at 120 that is 80 wide
    // starts at (420, 200). A hidden header gives an empty rectangle.
    if (row_ < 0) {
      auto* tree = qobject_cast<QTreeView*>(view_.data());
      QHeaderView* header = tree != nullptr ? tree->header() : nullptr;
      if (header == nullptr || header->isHidden()) return {};
      const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                          header->height());
      return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    const QRect item = view_->visualRect(Model()->index(row_, column_));
    return QRect(view_->viewport()->mapToGlobal(item.topLeft()), item.size());
  }
  QAccessible::Role role() const override {
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    // Must come first: everything below relies on view_ and its model being there.
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const QRect area = view_->viewport()->rect();
    if (row_ < 0) {
      auto* tree = qobject_cast<QTreeView*>(view_.data());
      state.invisible = tree == nullptr || tree->header()->isHidden();
      return state;
    }
    const QModelIndex at = Model()->index(row_, column_);
    // A cell scrolled out of the viewport counts as invisible, though it still exists and can be
    // selected.
    state.invisible = !view_->visualRect(at).intersects(area);
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    // Focus goes by row: while the view has the keyboard focus, the cells of the current row
    // report it whatever their column.
    state.focused = view_->hasFocus() && view_->currentIndex().row() == row_;
    state.multiSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection ||
                            view_->selectionMode() == QAbstractItemView::MultiSelection;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Headers don't offer the cell interface, so their row of -1 isn't handed out as a table
    // position.
    if (type == QAccessible::TableCellInterface && row_ >= 0)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  // --- QAccessibleTableCellInterface ---
  bool isSelected() const override {
    return isValid() && view_->selectionModel() != nullptr &&
           view_->selectionModel()->isSelected(Model()->index(row_, column_));
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QAccessibleInterface* table = parent();
    // The header row comes first in the numbering, so a column's number is also the child index of
    // its header.
    QAccessibleInterface* header = table != nullptr ? table->child(column_) : nullptr;
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QAbstractItemModel* Model() const { return view_ != nullptr ? view_->model() : nullptr; }

  QPointer<QAbstractItemView> view_;
  int row_;
  int column_;
};

// Makes cells on demand and returns the same object for the same index until the cells are
// dropped. An index is split by division: with 4 columns, 10 gives row 10 / 4 - 1 = 1 and column
// 2, while 2 gives row -1, the header of column 2.
QAccessibleInterface* TableInterface::child(int index) const {
  const int columns = columnCount();
  if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
  // Another number of columns numbers the cells anew.
  if (columns != cell_columns_) {
    DropCells();
    cell_columns_ = columns;
  }
  // If Qt no longer knows the id, control falls through and a new cell replaces the entry.
  if (const auto known = cells_.find(index); known != cells_.end())
    if (QAccessibleInterface* cell = QAccessible::accessibleInterface(known->second)) return cell;
  auto* cell = new CellInterface(View(), index / columns - 1, index % columns);
  // Registering hands the cell to Qt, which owns it from then on; DropCells gives it back for
  // deletion through the id.
  cells_[index] = QAccessible::registerAccessibleInterface(cell);
  return cell;
}

// The inverse of child. Cells of another table, or cells whose row or column is gone, give -1, as
// does any interface that isn't a CellInterface.
int TableInterface::indexOfChild(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const CellInterface*>(child);
  if (cell == nullptr || cell->parent() != this || !cell->isValid()) return -1;
  return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
}

QAccessibleInterface* TableInterface::childAt(int x, int y) const {
  QAbstractItemView* view = View();
  if (view == nullptr) return nullptr;
  const QPoint global(x, y);
  // The header is tried first because it lies outside the view's viewport, where indexAt can't
  // find it. A point on the header beyond the last section gives no child.
  if (QHeaderView* header = Header(); header != nullptr && header->isVisible()) {
    const QPoint at = header->viewport()->mapFromGlobal(global);
    if (header->viewport()->rect().contains(at)) {
      const int column = header->logicalIndexAt(at);
      return column >= 0 ? child(column) : nullptr;
    }
  }
  const QModelIndex at = view->indexAt(view->viewport()->mapFromGlobal(global));
  return at.isValid() ? cellAt(at.row(), at.column()) : nullptr;
}

// The factory Qt calls for objects without an interface yet. Returning null leaves the object to
// other factories and Qt's defaults, which also happens to a widget marked as a table that isn't
// an item view.
QAccessibleInterface* Interfaces(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  switch (widget->property(kKindProperty).toInt()) {
    case kFrame:
      return new FrameInterface(widget);
    case kTable:
      return qobject_cast<QAbstractItemView*>(widget) != nullptr ? new TableInterface(widget)
                                                                 : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

void InstallAccessibleInterfaces() {
  // The initialiser of a local static runs once, so the factory is installed by the first marking
  // and later calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(&Interfaces);
    return true;
  }();
  (void)installed;
}

// Mark a widget before anything asks for its interface: Qt keeps the interface it has once made
// for an object, and a later mark wouldn't replace it.
void MarkAsFrame(QWidget& widget) {
  InstallAccessibleInterfaces();
  widget.setProperty(kKindProperty, kFrame);
}

void MarkAsTable(QWidget& view) {
  InstallAccessibleInterfaces();
  view.setProperty(kKindProperty, kTable);
}

// The widget is the context of the connection, so the timer no longer reaches Announce once the
// widget is destroyed. The precise timer type avoids the tolerance of Qt's default coarse timers.
QtAnnouncer::QtAnnouncer(QWidget& widget) : widget_(&widget) {
  later_.setSingleShot(true);
  later_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&later_, &QTimer::timeout, &widget, [this] { Announce(); });
}

QtAnnouncer::~QtAnnouncer() { later_.stop(); }

void QtAnnouncer::SetText(const QString& text) {
  if (widget_.isNull() || text == text_) return;
  text_ = text;
  // Stored at once even if the event has to wait, so a reader that asks meanwhile gets the current
  // text.
  widget_->setProperty(kDescriptionProperty, text_);
  if (text_.isEmpty()) {
    // Nothing to tell; the same text coming back is news again.
    later_.stop();
    announced_.clear();
    return;
  }
  // Within the interval after an announcement the timer is set for the remainder: were kInterval
  // 1000, a change after 300 ms would wait 700 more. A running timer isn't restarted, so a stream
  // of changes can't postpone it; the texts in between are overwritten and the last one is
  // announced.
  if (since_.isValid() && since_.elapsed() < kInterval) {
    if (!later_.isActive()) later_.start(static_cast<int>(kInterval - since_.elapsed()));
    return;
  }
  Announce();
}

void QtAnnouncer::Announce() {
  // The text may have changed since the timer was started. If it went from A to B and back to A
  // within the interval, A was already announced and no event is sent.
  if (widget_.isNull() || text_.isEmpty() || text_ == announced_) return;
  announced_ = text_;
  since_.start();
  QAccessibleEvent event(widget_.data(), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace dv
