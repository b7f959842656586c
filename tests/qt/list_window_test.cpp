// The list view's window in report style: rows and columns as the control
// holds them, one reset per held listing, header clicks and double clicks to
// the control, selection and focus both ways.
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <random>

#include "platform/controls/ListView.h"
#include "platform/qt/QtListWindow.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

// Rows stay in caption order, as the file list keeps them.
class ListWindowTest : public FrontEndFixture {
 protected:
  ListWindowTest() {
    panel_.SetBounds(0, 0, 500, 300);
    panel_.HandleNeeded();
    QtWindow::WidgetOf(&panel_)->show();
    list.SetParent(&panel_);
    list.SetAlign(alClient);
    list.SetViewStyle(vsReport);
    list.SetSortType(stText);
    AddColumn("File Name", 85, taLeftJustify);
    AddColumn("Size        ", 85, taRightJustify);
    AddColumn("Attr", 40, taCenter);
    list.HandleNeeded();
  }

  void AddColumn(const std::string& caption, int width, TAlignment alignment) {
    TListColumn* c = list.Columns().Add();
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetAlignment(alignment);
  }

  TListItem* AddRow(const std::string& caption, std::vector<std::string> subs = {}) {
    TListItem* row = list.Items().Add();
    for (const auto& s : subs) row->SubItems().Add(s);
    row->SetCaption(caption);
    return row;
  }

  QtListWindow& Window() const { return *WindowOf<QtListWindow>(list); }
  QTreeView* View() const { return Window().View(); }
  QtListModel& Model() const { return Window().Model(); }
  QString Text(int row, int column) const { return Model().index(row, column).data().toString(); }

  void ExpectMirrored() const {
    ASSERT_EQ(Model().rowCount(QModelIndex()), list.Items().Count());
    ASSERT_EQ(Model().columnCount(QModelIndex()), list.Columns().Count());
    for (int i = 0; i < list.Items().Count(); ++i) {
      const TListItem* row = list.Items().Item(i);
      ASSERT_EQ(Text(i, 0).toStdString(), row->Caption()) << i;
      EXPECT_EQ(View()->selectionModel()->isRowSelected(i, QModelIndex()), row->Selected()) << i;
    }
    const TListItem* focused = list.ItemFocused();
    EXPECT_EQ(View()->currentIndex().row(), focused != nullptr ? focused->Index() : -1);
  }

  TWinControl panel_{nullptr};
  TCustomListView list{nullptr};
};

TEST_F(ListWindowTest, ShowsCaptionsSubItemsAndColumnsAsTheControlHoldsThem) {
  front_.SetScale(1.5);
  list.RecreateWnd();
  AddRow("readme.txt", {"1,024", "A"});
  AddRow(" subdir", {"Directory"});
  AddRow("bare");
  Settle();
  ASSERT_EQ(Model().rowCount(QModelIndex()), 3);
  EXPECT_EQ(Text(0, 0), QStringLiteral(" subdir"));  // caption order
  EXPECT_EQ(Text(0, 1), QStringLiteral("Directory"));
  EXPECT_EQ(Text(0, 2), QString());  // a missing sub-item is empty
  EXPECT_EQ(Text(2, 1), QStringLiteral("1,024"));
  EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Size        "));
  EXPECT_EQ(Model().index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(Model().index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // Stored widths, scaled to the screen; the last column fills the rest
  // and its stored width stays the control's.
  EXPECT_EQ(View()->header()->sectionSize(0), 128);
  EXPECT_EQ(View()->header()->sectionSize(1), 128);
  EXPECT_GE(View()->header()->sectionSize(2), 60);
  EXPECT_EQ(View()->header()->length(), View()->viewport()->width());
  EXPECT_EQ(list.Columns().Item(2)->Width(), 40);
}

TEST_F(ListWindowTest, AHeldListingReachesTheViewAsOneReset) {
  AddRow("old");
  Settle();
  int resets = 0, inserts = 0, moves = 0;
  // The counters' connections end with this body: the window is destroyed
  // later, with the fixture, and resets its model once more then.
  QObject counting;
  QObject::connect(&Model(), &QAbstractItemModel::modelReset, &counting, [&] { ++resets; });
  QObject::connect(&Model(), &QAbstractItemModel::rowsInserted, &counting, [&] { ++inserts; });
  QObject::connect(&Model(), &QAbstractItemModel::layoutChanged, &counting, [&] { ++moves; });
  {
    auto hold = list.Items().HoldUpdates();
    list.Items().Clear();
    for (int i = 0; i < 5000; ++i) AddRow("f" + std::to_string((i * 7919) % 5000));
    // Nothing is read from the half-built rows meanwhile.
    EXPECT_EQ(Text(0, 0), QString());
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(inserts, 0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(Text(0, 0), QStringLiteral("f0"));
  EXPECT_EQ(Text(1, 0), QStringLiteral("f1"));
  ExpectMirrored();
}

TEST_F(ListWindowTest, HeaderClickGoesToTheControlWhichSorts) {
  AddRow("b", {"2"});
  AddRow("a", {"3"});
  AddRow("c", {"1"});
  std::vector<int> clicked;
  list.OnColumnClick = [&](TObject*, TListColumn* column) {
    clicked.push_back(column->Index());
    list.SortBy([&](const TListItem& r) { return r.SubItems().StringView(0); }, false);
  };
  QHeaderView* header = View()->header();
  Click(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  EXPECT_EQ(clicked, std::vector<int>{1});
  EXPECT_EQ(Text(0, 0), QStringLiteral("c"));
  EXPECT_EQ(Text(2, 0), QStringLiteral("a"));

  list.SetColumnClick(false);
  Click(header->viewport(), QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ListWindowTest, ClickSelectsAndFocusesTheRowThenDoubleClickReachesTheControl) {
  AddRow("a");
  TListItem* b = AddRow("b");
  AddRow("c");
  std::vector<std::string> at_double_click;
  list.OnDblClick = [&](TObject*) {
    at_double_click.push_back(list.ItemFocused() ? list.ItemFocused()->Caption() : "");
  };
  ClickRow(View(), Model().index(1, 0));
  EXPECT_EQ(list.Selected(), b);
  EXPECT_EQ(list.ItemFocused(), b);
  DoubleClickRow(View(), Model().index(2, 0));
  EXPECT_EQ(at_double_click, std::vector<std::string>{"c"});
  ExpectMirrored();

  Key(View(), Qt::Key_Up);
  EXPECT_EQ(list.Selected(), b);
  ExpectMirrored();
}

TEST_F(ListWindowTest, ControlSelectionFocusAndScrollingReachTheView) {
  for (int i = 0; i < 300; ++i) AddRow("row" + std::to_string(1000 + i));
  TListItem* far = list.Items().Item(250);
  far->SetSelected(true);
  far->SetFocused(true);
  ExpectMirrored();
  far->MakeVisible(false);
  Settle();
  const QRect shown = View()->visualRect(Model().index(250, 0));
  EXPECT_TRUE(View()->viewport()->rect().contains(shown));

  list.SetMultiSelect(true);
  list.Items().Item(3)->SetSelected(true);
  ExpectMirrored();
  list.ClearSelection();
  ExpectMirrored();
}

TEST_F(ListWindowTest, DraggedColumnWidthIsKeptByTheControl) {
  front_.SetScale(1.25);
  list.RecreateWnd();
  AddRow("a");
  View()->header()->resizeSection(0, 200);  // as a drag of the divider does
  EXPECT_EQ(list.Column(0)->Width(), 160);
  EXPECT_EQ(View()->header()->sectionSize(0), 200);
  // A new listing keeps it.
  {
    auto hold = list.Items().HoldUpdates();
    list.Items().Clear();
    AddRow("b");
  }
  EXPECT_EQ(View()->header()->sectionSize(0), 200);
}

// The width the columns leave goes to the control's filling column (the last
// one unless told), which never gets less than its own width; the columns'
// widths stay as the control holds them.
TEST_F(ListWindowTest, TheFillingColumnTakesTheWidthTheOthersLeave) {
  AddRow("a", {"1", "A"});
  for (const int fill : {-1, 0}) {
    SCOPED_TRACE(fill);
    list.SetFillColumn(fill);
    const int filling = fill < 0 ? 2 : fill;
    for (const int width : {500, 800, 150, 500}) {
      panel_.SetBounds(0, 0, width, 300);
      Settle();
      SCOPED_TRACE(width);
      QHeaderView* header = View()->header();
      int others = 0;
      for (int i = 0; i < header->count(); ++i) {
        if (i == filling) continue;
        EXPECT_EQ(header->sectionSize(i), list.Column(i)->Width()) << i;
        others += header->sectionSize(i);
      }
      EXPECT_EQ(header->sectionSize(filling),
                std::max(list.Column(filling)->Width(), View()->viewport()->width() - others));
      EXPECT_EQ(list.Column(0)->Width(), 85);
      EXPECT_EQ(list.Column(1)->Width(), 85);
      EXPECT_EQ(list.Column(2)->Width(), 40);
    }
  }
}

// A double click on a divider fits the column before it to its longest text
// (all rows, not a sample); Ctrl+plus fits all of them.
TEST_F(ListWindowTest, ADividerDoubleClickOrCtrlPlusFitsColumnsToTheirTexts) {
  list.SetFillColumn(0);
  const std::string longest(70, 'W');
  for (int i = 0; i < 3000; ++i) AddRow("row " + std::to_string(10000 + i), {"1", "A"});
  AddRow(longest, {"123,456,789,012", "A"});
  Settle();
  QHeaderView* header = View()->header();
  const QFontMetrics metrics(View()->font());
  const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
  DoubleClick(header->viewport(), QPoint(divider, header->height() / 2));
  Settle();
  EXPECT_EQ(list.Column(0)->Width(), list.FittingWidth(0));
  EXPECT_GT(list.Column(0)->Width(), metrics.horizontalAdvance(QString::fromStdString(longest)));
  EXPECT_EQ(header->sectionSize(0), list.Column(0)->Width());  // wider than the window now
  EXPECT_EQ(list.Column(1)->Width(), 85);

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+");
  QApplication::sendEvent(View(), &press);
  Settle();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Column(i)->Width(), list.FittingWidth(i)) << i;
  EXPECT_GT(list.Column(1)->Width(), metrics.horizontalAdvance(QStringLiteral("123,456,789,012")));
  EXPECT_LT(list.Column(1)->Width(), 150);
}

// Random additions, deletions, caption changes, sorts and selections outside
// and inside holds: the model stays in step with the control.
TEST_F(ListWindowTest, StaysInStepThroughRandomChanges) {
  std::mt19937 random(7);
  for (int step = 0; step < 300; ++step) {
    const int count = list.Items().Count();
    const int at = count > 0 ? static_cast<int>(random() % count) : -1;
    switch (random() % 7) {
      case 0:
      case 1:
        AddRow("r" + std::to_string(random() % 500));
        break;
      case 2:
        if (at >= 0) list.Items().Delete(at);
        break;
      case 3:
        if (at >= 0) list.Items().Item(at)->SetCaption("c" + std::to_string(random() % 500));
        break;
      case 4:
        list.SortBy([](const TListItem& r) { return std::string_view(r.CaptionView()); },
                    random() % 2 == 0);
        break;
      case 5:
        if (at >= 0) {
          list.Items().Item(at)->SetSelected(true);
          list.Items().Item(at)->SetFocused(true);
        }
        break;
      case 6: {
        auto hold = list.Items().HoldUpdates();
        for (int k = 0; k < 3; ++k) AddRow("h" + std::to_string(random() % 500));
        if (list.Items().Count() > 5) list.Items().Delete(0);
        break;
      }
    }
    if (step % 25 == 0) Settle();
    ExpectMirrored();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace dv::test
