#pragma once
// The window of a list view control, drawn in report style: a QTreeView
// without branches over QtListModel. The control keeps and sorts the rows; a
// header click goes to its ClickColumn, a double click to its DoubleClick,
// and selection and focus are mapped both ways.

#include <QLabel>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/qt/QtAccessibility.h"
#include "platform/qt/QtListModel.h"
#include "platform/qt/QtWindow.h"

namespace dv {

class QtListWindow final : public QtWindow {
 public:
  QtListWindow(QtFrontEnd& front, TCustomListView& list);
  ~QtListWindow() override;

  QTreeView* View() const;
  QtListModel& Model() const { return *model_; }
  bool ShowsHeldRows() const override { return true; }
  // What a drag of the list's rows out to another program offers now: the
  // files OnDragOut names (the selection the view shows reaches the control
  // first); null when it names none or a drag must not start.
  std::unique_ptr<QMimeData> DraggedData();

 protected:
  void Handle(const WindowNotice& notice) override;
  void Detach() override;
  void ApplyColor(const QColor& color) override;

 private:
  // A person changed the selection or the current row: tell the control once
  // Qt is done with the event.
  void UserSelectionChanged();
  void ApplyUserSelection();
  void UserResizedColumn(int column, int size);
  // Runs a drag of the rows out to other programs, if they offer files.
  void DragOut();
  // The view's selection and current row from the control's.
  void SyncSelection();
  void SyncColumns();
  // The control's filling column takes the width the others leave in the
  // rows' area, and never less than its own.
  void Fill();
  void SyncSettings();
  void ScrollTo(int index, bool to_top);
  // Tells the control which row stands at the top of the view.
  void ReportTop();
  // The control's note, over the bottom of the rows' area; a sibling of the
  // view, so that it shows while the view holds its repaints.
  void ShowNote();
  void PlaceNote();
  // What the list says without rows to read: why it is empty, how far a
  // listing has got; the view's accessible description, told as it changes.
  void DescribeState();
  // Tells assistive technology that a header's sort state changed.
  void AnnounceSortState(int column);
  // The rows the control shows while it holds its updates (0: none).
  void ShowHeldRows(int count);

  TCustomListView& list_;
  std::unique_ptr<QtListModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  bool selection_posted_ = false;
  bool fill_posted_ = false;
  int filled_ = -1;  // the column Fill sized last
  // Work owed once the control releases its updates.
  bool selection_owed_ = false;
  int scroll_owed_ = -1;
  bool scroll_owed_to_top_ = false;
  int held_ = 0;
  // Rows were shown while the updates are held: the person may have
  // scrolled them, and the reset at the end keeps the place.
  bool shown_while_held_ = false;
  QPointer<QLabel> note_;
  std::unique_ptr<QtAnnouncer> announcer_;
  int shown_sort_column_ = -1;
  bool shown_sort_descending_ = false;
};

}  // namespace dv
