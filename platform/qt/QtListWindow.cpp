#include "platform/qt/QtListWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/controls/Drag.h"
#include "platform/qt/QtDispatch.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtOfferedFiles.h"
#include "platform/qt/QtSelectionLook.h"
#include "platform/qt/QtText.h"
#include "platform/system/Busy.h"

namespace dv {
namespace {

// A double click anywhere in the list is the control's, as on its own
// platform; the row under the mouse has become the focused one by then.
class ListWidget final : public QTreeView {
 public:
  // Before anything asks Qt's accessibility about the view.
  ListWidget() { MarkAsTable(*this); }

  std::function<void()> DoubleClicked;
  // The letters typed in a row, for the control's type-ahead.
  std::function<void(const QString&)> Typed;
  // The rows' area changed its size.
  std::function<void()> Resized;
  // The pointer went past the system's drag distance from a press on a
  // selected row.
  std::function<void()> DraggedOut;
  // Shown in the empty area while there are no rows.
  QString EmptyText;

 protected:
  // The text is drawn after the base class has painted, and on the viewport, since that is the
  // widget whose paint event this is.
  void paintEvent(QPaintEvent* event) override {
    QTreeView::paintEvent(event);
    if (EmptyText.isEmpty() || model() == nullptr || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, EmptyText);
  }

  // Qt's own search would compare the captions as shown, a folder's with its
  // leading blank; the control finds by name.
  void keyboardSearch(const QString& search) override {
    if (search.isEmpty() || !Typed) return;
    // The timer restarts at each key, so the pause is measured from the last letter and not the
    // first. Typing "a" and quickly "b" calls Typed with "a", then "ab"; after a longer pause "b"
    // comes alone. isValid() is asked first because elapsed() means nothing before the first
    // start.
    if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval())
      typed_.clear();
    typing_.start();
    typed_ += search;
    Typed(typed_);
  }

  // Only the view that has the keyboard focus tells assistive technology
  // that its current row has it.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    if (hasFocus()) {
      QTreeView::currentChanged(current, previous);
      return;
    }
    QAbstractItemView::currentChanged(current, previous);
    viewport()->update();  // the focus frame spans the row
  }

  void resizeEvent(QResizeEvent* event) override {
    QTreeView::resizeEvent(event);
    if (Resized) Resized();
  }

  void startDrag(Qt::DropActions) override {
    if (DraggedOut) DraggedOut();
  }

  // The base class goes first so that the current row is settled before the hook runs.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && DoubleClicked) DoubleClicked();
  }

 private:
  QString typed_;
  QElapsedTimer typing_;
};

}  // namespace

QtListWindow::QtListWindow(QtFrontEnd& front, TCustomListView& list)
    : QtWindow(front, list, new ListWidget),
      list_(list),
      model_(std::make_unique<QtListModel>(list, front.Icons())) {
  QTreeView* view = View();
  view->setRootIsDecorated(false);
  view->setUniformRowHeights(true);
  view->setItemsExpandable(false);
  view->setExpandsOnDoubleClick(false);
  view->setSortingEnabled(false);  // the control sorts
  view->setAllColumnsShowFocus(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTextElideMode(Qt::ElideRight);
  // Rows may be dragged out to other programs; nothing is dropped in.
  view->setDragDropMode(QAbstractItemView::DragOnly);
  view->setAcceptDrops(false);
  view->viewport()->setAcceptDrops(false);
  // The control's filling column takes the width the others leave (Fill).
  view->header()->setStretchLastSection(false);
  view->header()->setSectionsMovable(false);
  view->header()->setHighlightSections(false);
  view->setModel(model_.get());
  announcer_ = std::make_unique<QtAnnouncer>(*view);

  static_cast<ListWidget*>(view)->DoubleClicked = [this] {
    PostChoice(View(), [this] {
      // Opening a folder row moves the tree and then lists the folder: one
      // piece of long work, so that the window's turns begin a moment after
      // the double-click, not a moment after each of its steps.
      const BusyScope busy;
      list_.DoubleClick();
    });
  };
  static_cast<ListWidget*>(view)->Typed = [this](const QString& typed) {
    Post(View(), [this, text = FromQString(typed)] { list_.TypeAhead(text); });
  };
  static_cast<ListWidget*>(view)->Resized = [this] { Fill(); };
  static_cast<ListWidget*>(view)->DraggedOut = [this] { DragOut(); };
  // A double click on a divider fits the column before it to its texts, all
  // of them, as the control measures them (not the view's sample of rows).
  QObject::disconnect(view->header(), &QHeaderView::sectionHandleDoubleClicked, view, nullptr);
  connections_.push_back(QObject::connect(view->header(), &QHeaderView::sectionHandleDoubleClicked,
                                          view, [this](int column) {
                                            Post(View(), [this, column] {
                                              if (column >= 0 && column < list_.Columns().Count())
                                                Guarded([&] { list_.FitColumn(column); });
                                            });
                                          }));
  connections_.push_back(
      QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [this](int column) {
        PostChoice(View(), [this, column] {
          list_.ClickColumn(column);
          // The header moves its indicator by itself on a click: put back the control's.
          if (View() != nullptr) SyncSettings();
        });
      }));
  connections_.push_back(
      QObject::connect(view->header(), &QHeaderView::sectionResized, view,
                       [this](int column, int, int size) { UserResizedColumn(column, size); }));
  connections_.push_back(QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged,
                                          view, [this] { ReportTop(); }));
  connections_.push_back(QObject::connect(view->selectionModel(),
                                          &QItemSelectionModel::selectionChanged, view,
                                          [this] { UserSelectionChanged(); }));
  connections_.push_back(QObject::connect(view->selectionModel(),
                                          &QItemSelectionModel::currentChanged, view,
                                          [this] { UserSelectionChanged(); }));
  SyncSettings();
}

// Members are destroyed after this body, so deleting the view here makes sure it never outlives
// model_. Detach comes first so that no signal of the dying view reaches the control.
QtListWindow::~QtListWindow() {
  Detach();
  delete Widget();  // before the model it shows
}

QTreeView* QtListWindow::View() const { return static_cast<QTreeView*>(Widget()); }

void QtListWindow::Detach() {
  announcer_.reset();
  delete note_.data();
  for (const auto& c : connections_) QObject::disconnect(c);
  connections_.clear();
  if (auto* view = static_cast<ListWidget*>(View())) {
    view->DoubleClicked = nullptr;
    view->Typed = nullptr;
    view->Resized = nullptr;
    view->DraggedOut = nullptr;
  }
  model_->Abandon();
}

// Posts at most one update at a time, however many signals an event raises. The flag drops before
// the selection is applied, so a change made during that step can post again.
void QtListWindow::UserSelectionChanged() {
  if (Syncing() || selection_posted_) return;
  selection_posted_ = true;
  Post(View(), [this] {
    selection_posted_ = false;
    ApplyUserSelection();
  });
}

// Carries the view's selection to the control, touching only rows whose state differs. With rows 1
// and 3 selected in the view and 0 and 1 in the control, row 0 is deselected, row 1 left alone and
// row 3 selected.
void QtListWindow::ApplyUserSelection() {
  QTreeView* view = View();
  if (view == nullptr || model_->Frozen()) return;
  QItemSelectionModel* selection = view->selectionModel();
  std::vector<int> wanted;
  for (const QModelIndex& at : selection->selectedRows()) wanted.push_back(at.row());
  // selectedRows() promises no order, and the binary search below needs a sorted list.
  std::sort(wanted.begin(), wanted.end());
  if (!list_.MultiSelect()) {
    if (wanted.empty()) {
      list_.ClearSelection();
    } else if (TListItem* row = model_->RowAt(wanted.front())) {
      row->SetSelected(true);
    }
  } else {
    // Rows are looked up by index at each step: a handler may change them.
    const int rows = model_->rowCount(QModelIndex());
    // Stops as soon as the control has nothing selected, which spares a walk through the rest of a
    // long list.
    for (int i = 0; i < rows && list_.SelCount() > 0; ++i) {
      TListItem* row = model_->RowAt(i);
      if (row != nullptr && row->Selected() && !std::binary_search(wanted.begin(), wanted.end(), i))
        row->SetSelected(false);
    }
    for (int i : wanted)
      if (TListItem* row = model_->RowAt(i); row != nullptr && !row->Selected())
        row->SetSelected(true);
  }
  // An invalid current index leaves the control's focused row as it is.
  const QModelIndex current = selection->currentIndex();
  if (TListItem* row = model_->RowAt(current.row()); row != nullptr && current.isValid())
    row->SetFocused(true);
}

std::unique_ptr<QMimeData> QtListWindow::DraggedData() {
  QTreeView* view = View();
  // A drag within the form, asked for by the press, has the pointer; and a
  // call into the controls that is running (or held back) must not nest.
  if (view == nullptr || DragSourceControl() != nullptr || CallRunning()) return nullptr;
  std::vector<std::string> paths;
  RunPosted(view, [this, &paths] {
    // The row the press chose reaches the control first.
    if (selection_posted_) {
      selection_posted_ = false;
      ApplyUserSelection();
    }
    paths = list_.DragOutPaths();
  });
  if (paths.empty()) return nullptr;
  return OfferedFiles(paths);
}

void QtListWindow::DragOut() {
  std::unique_ptr<QMimeData> data = DraggedData();
  if (data == nullptr) return;
  // Qt deletes the drag once it is over. The files are offered to be copied
  // or linked, never moved: this program writes nothing and takes nothing.
  auto* drag = new QDrag(View());
  drag->setMimeData(data.release());
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

void QtListWindow::UserResizedColumn(int column, int size) {
  if (Syncing() || column < 0 || column >= list_.Columns().Count()) return;
  const int width = static_cast<int>(std::lround(size / Front().Scale()));
  Guarded([&] {
    // The notice this causes must not size the section again (rounding).
    SyncScope sync(*this);
    list_.Columns().Item(column)->SetWidth(width);
  });
  // The filling column gives or takes what the person's drag changed, once
  // the header is done with it.
  if (!fill_posted_) {
    fill_posted_ = true;
    Post(View(), [this] {
      fill_posted_ = false;
      Fill();
    });
  }
}

void QtListWindow::Fill() {
  QTreeView* view = View();
  if (view == nullptr) return;
  const int fill = list_.FillingColumn();
  QHeaderView* header = view->header();
  if (fill < 0 || fill >= header->count()) return;
  const double scale = Front().Scale();
  SyncScope sync(*this);
  // The column that filled before has its own width again.
  if (filled_ != fill && filled_ >= 0 && filled_ < header->count() &&
      filled_ < list_.Columns().Count())
    header->resizeSection(
        filled_, static_cast<int>(std::lround(list_.Columns().Item(filled_)->Width() * scale)));
  filled_ = fill;
  int others = 0;
  for (int i = 0; i < header->count(); ++i)
    if (i != fill) others += header->sectionSize(i);
  const int own = static_cast<int>(std::lround(list_.Columns().Item(fill)->Width() * scale));
  const int wanted = std::max(own, view->viewport()->width() - others);
  if (header->sectionSize(fill) != wanted) header->resizeSection(fill, wanted);
}

// Rebuilds the view's selection and current row as a whole. Under the scope the signals this
// raises are not sent back to the control as a person's choice.
void QtListWindow::SyncSelection() {
  QTreeView* view = View();
  if (view == nullptr) return;
  if (model_->Frozen()) {
    selection_owed_ = true;
    return;
  }
  selection_owed_ = false;
  SyncScope sync(*this);
  QItemSelection wanted;
  // With nothing selected the walk is skipped, and the empty selection clears the view's.
  if (list_.SelCount() > 0) {
    const int rows = model_->rowCount(QModelIndex());
    const int last = std::max(0, model_->columnCount(QModelIndex()) - 1);
    int start = -1;
    // Joins neighbouring selected rows into one range, and runs one step past the end to close the
    // last. Of five rows with 1, 2 and 4 selected, i = 3 closes 1 to 2 and i = 5 closes 4 to 4.
    for (int i = 0; i <= rows; ++i) {
      const TListItem* row = i < rows ? model_->RowAt(i) : nullptr;
      const bool on = row != nullptr && row->Selected();
      if (on && start < 0) start = i;
      if (!on && start >= 0) {
        wanted.select(model_->index(start, 0), model_->index(i - 1, last));
        start = -1;
      }
    }
  }
  QItemSelectionModel* selection = view->selectionModel();
  selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const TListItem* focused = list_.ItemFocused();
  const QModelIndex current =
      focused != nullptr ? model_->index(focused->Index(), 0) : QModelIndex();
  // NoUpdate moves the current row without changing the selection just made.
  if (selection->currentIndex() != current)
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

void QtListWindow::SyncColumns() {
  QTreeView* view = View();
  SyncScope sync(*this);
  const double scale = Front().Scale();
  const TListColumns& columns = list_.Columns();
  for (int i = 0; i < columns.Count() && i < view->header()->count(); ++i)
    view->header()->resizeSection(i,
                                  static_cast<int>(std::lround(columns.Item(i)->Width() * scale)));
  Fill();
}

void QtListWindow::SyncSettings() {
  QTreeView* view = View();
  Fill();
  view->header()->setVisible(list_.ShowColumnHeaders());
  view->header()->setSectionsClickable(list_.ColumnClick());
  view->setSelectionMode(list_.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
  view->setIconSize(QSize(16, 16) * Front().Scale());
  ApplyInactiveSelection(*view, list_.HideSelection());
  const int sorted = list_.SortIndicatorColumn();
  view->header()->setSortIndicatorShown(sorted >= 0);
  if (sorted >= 0)
    view->header()->setSortIndicator(
        sorted, list_.SortIndicatorDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (sorted != shown_sort_column_ || list_.SortIndicatorDescending() != shown_sort_descending_) {
    const int before = shown_sort_column_;
    shown_sort_column_ = sorted;
    shown_sort_descending_ = list_.SortIndicatorDescending();
    if (before >= 0 && before != sorted) AnnounceSortState(before);
    if (sorted >= 0) AnnounceSortState(sorted);
  }
  auto* widget = static_cast<ListWidget*>(view);
  const QString empty = ToQString(list_.EmptyText());
  if (widget->EmptyText != empty) {
    widget->EmptyText = empty;
    view->viewport()->update();
  }
  DescribeState();
}

void QtListWindow::DescribeState() {
  if (announcer_ == nullptr) return;
  QStringList parts;
  for (const std::string* text : {&list_.EmptyText(), &list_.Note()})
    if (!text->empty()) parts.push_back(ToQString(*text));
  announcer_->SetText(parts.join(QLatin1Char('\n')));
}

void QtListWindow::AnnounceSortState(int column) {
  if (!QAccessible::isActive() || column >= model_->columnCount(QModelIndex())) return;
  QAccessibleEvent event(View(), QAccessible::DescriptionChanged);
  event.setChild(column);  // the header row comes first
  QAccessible::updateAccessibility(&event);
}

// While frozen only the latest request is kept, with -1 for none. An index outside the rows is
// dropped without scrolling.
void QtListWindow::ScrollTo(int index, bool to_top) {
  if (model_->Frozen()) {
    scroll_owed_ = index;
    scroll_owed_to_top_ = to_top;
    return;
  }
  scroll_owed_ = -1;
  if (index >= 0 && index < model_->rowCount(QModelIndex()))
    View()->scrollTo(model_->index(index, 0),
                     to_top ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void QtListWindow::ReportTop() {
  QTreeView* view = View();
  if (view == nullptr || model_->Frozen()) return;
  // The row under a point just inside the viewport's corner is the top one; an empty list reports
  // row 0.
  const QModelIndex top = view->indexAt(QPoint(1, 1));
  list_.WindowScrolled(top.isValid() ? top.row() : 0);
}

void QtListWindow::Handle(const WindowNotice& notice) {
  QTreeView* view = View();
  const bool echo = Syncing();  // raised by the window's own change to the control
  SyncScope sync(*this);
  switch (notice.change) {
    case WindowChange::Created:
    case WindowChange::ItemsReset:
      model_->Reset();
      SyncColumns();
      if (!shown_while_held_) view->scrollToTop();
      SyncSelection();
      if (scroll_owed_ >= 0) ScrollTo(scroll_owed_, scroll_owed_to_top_);
      break;
    case WindowChange::ItemsInserted:
      model_->Inserted(notice.index, notice.count);
      break;
    case WindowChange::ItemsRemoved:
      model_->Removed(notice.index, notice.count);
      break;
    case WindowChange::ItemChanged:
      model_->Changed(notice.index);
      break;
    case WindowChange::ItemsSorted:
      if (model_->Reading()) {
        // The order was settled by a read of the model itself: catch up after.
        Post(view, [this] {
          SyncScope later(*this);
          model_->Sorted();
          SyncSelection();
        });
      } else {
        model_->Sorted();
        SyncSelection();
      }
      break;
    case WindowChange::ColumnsChanged: {
      const int before = model_->columnCount(QModelIndex());
      model_->ColumnsChanged();
      if (!echo) SyncColumns();
      if (model_->columnCount(QModelIndex()) != before) SyncSelection();
      break;
    }
    case WindowChange::SelectionChanged: {
      const auto* row = static_cast<const TListItem*>(notice.item);
      if (model_->Frozen() || row == nullptr || notice.index < 0 ||
          notice.index >= model_->rowCount(QModelIndex())) {
        SyncSelection();
        break;
      }
      view->selectionModel()->select(
          model_->index(notice.index, 0),
          (row->Selected() ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
              QItemSelectionModel::Rows);
      break;
    }
    case WindowChange::FocusChanged: {
      const auto* row = static_cast<const TListItem*>(notice.item);
      if (model_->Frozen() || row == nullptr || notice.index < 0 ||
          notice.index >= model_->rowCount(QModelIndex())) {
        SyncSelection();
        break;
      }
      QItemSelectionModel* selection = view->selectionModel();
      if (row->Focused())
        selection->setCurrentIndex(model_->index(notice.index, 0), QItemSelectionModel::NoUpdate);
      else if (selection->currentIndex().row() == notice.index)
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      break;
    }
    case WindowChange::ScrolledTo:
      ScrollTo(notice.index, notice.count == TCustomListView::kScrollToTop);
      break;
    case WindowChange::UpdatesHeld:
      if (held_++ == 0) {
        view->setUpdatesEnabled(false);
        shown_while_held_ = false;
      }
      model_->Freeze();
      break;
    case WindowChange::ItemsShown:
      ShowHeldRows(notice.count);
      break;
    case WindowChange::UpdatesReleased:
      if (held_ > 0 && --held_ > 0) break;
      shown_while_held_ = false;
      if (model_->Frozen()) {
        model_->Thaw();
        view->viewport()->update();
      }
      view->setUpdatesEnabled(true);
      if (selection_owed_) SyncSelection();
      if (scroll_owed_ >= 0) ScrollTo(scroll_owed_, scroll_owed_to_top_);
      break;
    case WindowChange::PropertyChanged:
      SyncSettings();
      break;
    case WindowChange::TextChanged:
      ShowNote();
      break;
    case WindowChange::BoundsChanged:
      PlaceNote();
      break;
    case WindowChange::Repaint:
      if (note_ != nullptr && note_->isVisible()) note_->repaint();
      view->viewport()->repaint();
      break;
    default:
      break;
  }
}

void QtListWindow::ShowHeldRows(int count) {
  QTreeView* view = View();
  if (count <= 0) {
    model_->Freeze();
    return;
  }
  model_->ShowHeld(count);
  SyncColumns();
  // The first rows of a new listing start at the top; later ones keep the
  // place the person scrolled to.
  if (!shown_while_held_) view->scrollToTop();
  shown_while_held_ = true;
  view->setUpdatesEnabled(true);
  view->viewport()->update();
}

void QtListWindow::ShowNote() {
  DescribeState();
  const QString text = ToQString(list_.Note());
  if (text.isEmpty()) {
    if (note_ != nullptr) note_->hide();
    return;
  }
  if (note_ == nullptr) {
    QTreeView* view = View();
    QWidget* parent = view->parentWidget() != nullptr ? view->parentWidget() : view;
    note_ = new QLabel(parent);
    note_->setObjectName(QStringLiteral("listNote"));
    note_->setAutoFillBackground(true);
    note_->setMargin(4);
    note_->setBackgroundRole(QPalette::ToolTipBase);
    note_->setForegroundRole(QPalette::ToolTipText);
  }
  note_->setText(text);
  // Held rows are read only once shown, but the view paints again (empty
  // until then) while the note tells how far the listing has got.
  if (held_ > 0) View()->setUpdatesEnabled(true);
  PlaceNote();
  note_->show();
  note_->raise();
}

void QtListWindow::PlaceNote() {
  QTreeView* view = View();
  if (note_ == nullptr || view == nullptr) return;
  const QSize size = note_->sizeHint();
  QRect area = view->geometry();
  if (note_->parentWidget() == view) area.moveTopLeft({0, 0});
  note_->setGeometry(area.left() + 2, area.bottom() - size.height() - 2,
                     std::min(size.width(), area.width() - 4), size.height());
}

void QtListWindow::ApplyColor(const QColor& color) {
  // Starts from the widget's own palette so that the selection colours set by SyncSettings
  // survive.
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, color);
  Widget()->setPalette(palette);
}

}  // namespace dv
