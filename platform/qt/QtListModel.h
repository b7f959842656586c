#pragma once
// The table model of a list view control's window: rows by display index
// (Items().Item(i)), column 0 the caption with the row's icon, column k the
// sub-item k-1. The model keeps its own row and column counts, changed only
// inside Qt's begin/end brackets. While the control holds its updates it
// reads only the rows the control shows so far (ShowSoFar), by then in
// order: a long listing grows in a few resets, each of the rows read so far.

#include <QAbstractTableModel>

#include "platform/controls/ListView.h"

namespace dv {

class IconCache;

class QtListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  QtListModel(TCustomListView& list, IconCache& icons, QObject* parent = nullptr);
  ~QtListModel() override;

  // The row at a display index, or null (also while frozen).
  TListItem* RowAt(int row) const;

  // --- The control's notices ---
  void Inserted(int index, int count);
  void Removed(int index, int count);
  void Changed(int index);
  // The rows changed order.
  void Sorted();
  // Rows and columns anew from the control.
  void Reset();
  // The control holds its updates and shows its first count rows so far.
  void ShowHeld(int count);
  // The columns changed; a reset only when their number did.
  void ColumnsChanged();
  // While frozen the model answers no texts (the control's rows may be
  // half built) until the next reset or Thaw.
  void Freeze() { frozen_ = true; }
  void Thaw() { frozen_ = false; }
  bool Frozen() const { return frozen_; }
  // True while data() reads the control (which may settle its order).
  bool Reading() const { return reading_ > 0; }
  // The control is going.
  void Abandon();

  // --- QAbstractTableModel ---
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  Qt::Alignment AlignmentOf(int column) const;

  TCustomListView* list_;
  IconCache& icons_;
  int rows_ = 0;
  int columns_ = 0;
  bool frozen_ = false;
  mutable int reading_ = 0;
};

}  // namespace dv
