/*
 * Shows a TCustomListView to Qt as a table without copying its text: data fetches a row through
 * RowAt when a view asks for it. rows_ and columns_ hold the counts Qt has been told, which may
 * differ for a while from the list's own. They therefore change only between Qt's begin and end
 * calls, and the notifications fall back to Reset when the counts do not fit. While frozen_ is set
 * no row is read; Reset and ShowHeld clear it.
 */
#include "platform/qt/QtListModel.h"

#include "platform/qt/QtIcons.h"
#include "platform/qt/QtText.h"

namespace dv {
namespace {

Qt::Alignment ToQt(TAlignment a) {
  switch (a) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QtListModel::QtListModel(TCustomListView& list, IconCache& icons, QObject* parent)
    : QAbstractTableModel(parent), list_(&list), icons_(icons) {}

QtListModel::~QtListModel() = default;

// Checks the row against both the count told to Qt and the list's present one, since a view may
// ask while the two differ. A null result means a blank cell to the callers.
TListItem* QtListModel::RowAt(int row) const {
  if (list_ == nullptr || frozen_ || row < 0 || row >= rows_) return nullptr;
  const TListItems& items = list_->Items();
  if (row >= items.Count()) return nullptr;
  // Raised just while ShownItem runs. The catch takes every exception, so the count comes down on
  // both paths; an early return added in between would leave it raised.
  ++reading_;
  TListItem* item = nullptr;
  try {
    item = items.ShownItem(row);
  } catch (...) {
    // An exception must not travel through Qt's painting code, so a row that cannot be read is
    // shown blank instead.
    item = nullptr;
  }
  --reading_;
  return item;
}

void QtListModel::Inserted(int index, int count) {
  if (list_ == nullptr || count <= 0) return;
  // An index equal to rows_ is valid and appends. Anything outside means the model is out of step,
  // and Reset counts afresh.
  if (index < 0 || index > rows_) {
    Reset();
    return;
  }
  // Qt wants the last row, not the count: 3 rows at index 2 are announced as 2 to 4. rows_ must
  // change after this call and before endInsertRows.
  beginInsertRows(QModelIndex(), index, index + count - 1);
  rows_ += count;
  endInsertRows();
}

void QtListModel::Removed(int index, int count) {
  if (list_ == nullptr || count <= 0) return;
  // With 10 rows, removing 3 from index 8 would reach 11, so the model starts over instead.
  if (index < 0 || index + count > rows_) {
    Reset();
    return;
  }
  beginRemoveRows(QModelIndex(), index, index + count - 1);
  rows_ -= count;
  endRemoveRows();
}

void QtListModel::Changed(int index) {
  if (list_ == nullptr || index < 0 || index >= rows_ || columns_ == 0) return;
  // The parameter hides the method of the same name, hence this->index.
  emit dataChanged(this->index(index, 0), this->index(index, columns_ - 1));
}

void QtListModel::Sorted() {
  if (list_ == nullptr) return;
  if (rows_ != list_->Items().Count()) {
    Reset();
    return;
  }
  // A layout change, unlike a reset, lets a view keep its state. No persistent index is moved, so
  // what the view holds stays with row numbers and not with items.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QtListModel::Reset() {
  beginResetModel();
  frozen_ = false;
  rows_ = list_ != nullptr ? list_->Items().Count() : 0;
  columns_ = list_ != nullptr ? list_->Columns().Count() : 0;
  endResetModel();
}

// Takes the row count from the caller instead of the list. RowAt still checks the list's own
// count, so rows beyond it are blank until the list has them.
void QtListModel::ShowHeld(int count) {
  beginResetModel();
  frozen_ = false;
  rows_ = list_ != nullptr ? count : 0;
  columns_ = list_ != nullptr ? list_->Columns().Count() : 0;
  endResetModel();
}

void QtListModel::ColumnsChanged() {
  const int now = list_ != nullptr ? list_->Columns().Count() : 0;
  // A different number of columns changes the table's shape and needs a reset; otherwise
  // refreshing the headers is enough.
  if (now != columns_) {
    beginResetModel();
    columns_ = now;
    // While frozen, the old row count stays, as the list's present count may not match the rows on
    // show.
    if (!frozen_ && list_ != nullptr) rows_ = list_->Items().Count();
    endResetModel();
  } else if (columns_ > 0) {
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
  }
}

// Cuts the tie to the list. The methods here test list_ for null, so calls that Qt makes later get
// empty answers instead of reaching the list.
void QtListModel::Abandon() {
  beginResetModel();
  list_ = nullptr;
  rows_ = 0;
  columns_ = 0;
  endResetModel();
}

int QtListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children. Without columns there is
  // nothing to show, so the rows are hidden as well.
  return parent.isValid() || columns_ == 0 ? 0 : rows_;
}

int QtListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

Qt::Alignment QtListModel::AlignmentOf(int column) const {
  // Tests the list's live column count, since columns_ may lag behind until ColumnsChanged is
  // called.
  if (list_ == nullptr || column < 0 || column >= list_->Columns().Count())
    return Qt::AlignLeft | Qt::AlignVCenter;
  return ToQt(list_->Columns().Item(column)->Alignment());
}

QVariant QtListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: {
      const TListItem* row = RowAt(index.row());
      if (row == nullptr) return {};
      if (column == 0) return ToQString(row->CaptionView());
      const TSubItems& subs = row->SubItems();
      // Column 0 is the caption, so column 3 reads sub-item 2; a row with fewer sub-items gives an
      // empty string.
      return column - 1 < subs.Count() ? ToQString(subs.StringView(column - 1)) : QString();
    }
    case Qt::DecorationRole: {
      if (column != 0 || list_ == nullptr || list_->SmallImages() == nullptr) return {};
      const TListItem* row = RowAt(index.row());
      if (row == nullptr || row->ImageIndex() < 0) return {};
      // File is just the fallback: the cache corrects the kind from the icon's name, so folders
      // still get a folder icon.
      return icons_.Icon(row->ImageIndex(), IconKind::File);
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(AlignmentOf(column));
    case Qt::AccessibleTextRole: {
      const TListItem* row = RowAt(index.row());
      if (row == nullptr) return {};
      // list_ needs no test of its own, as RowAt returns null without a list.
      return ToQString(list_->SpokenText(*row, column));
    }
    default:
      return {};
  }
}

QVariant QtListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || list_ == nullptr || section < 0 ||
      section >= list_->Columns().Count())
    return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(list_->Columns().Item(section)->Caption());
    case Qt::TextAlignmentRole:
      return static_cast<int>(AlignmentOf(section));
    case Qt::AccessibleTextRole:
      // Trimmed for speech only; the displayed caption keeps any padding spaces.
      return ToQString(list_->Columns().Item(section)->Caption()).trimmed();
    case Qt::AccessibleDescriptionRole:
      // What the sort indicator shows.
      if (section != list_->SortIndicatorColumn()) return QString();
      return list_->SortIndicatorDescending() ? QStringLiteral("sorted descending")
                                              : QStringLiteral("sorted ascending");
    default:
      return {};
  }
}

Qt::ItemFlags QtListModel::flags(const QModelIndex& index) const {
  // Answered without reading the list, so it works while the model is frozen or abandoned.
  if (!index.isValid()) return Qt::NoItemFlags;
  // Draggable: a drag out offers the list's own choice of files, not the model's.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

}  // namespace dv
