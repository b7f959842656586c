// The window as a screen reader reads it through Qt's accessibility: the
// names and roles of the window, the two views and the status bar; cells and
// headers without the blanks that pad them; one focus, on a list row, after
// a move by a key; why a list is empty and how far a listing has got, told;
// sorting by the keyboard as a header click sorts.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "accessibility_events.h"
#include "app_fixture.h"
#include "filelist/EntryText.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
  Settle();
}

std::string Str(const QString& s) { return s.toStdString(); }

class AccessibilityTest : public AppFixture {
 protected:
  void SetUp() override {
    if (!AccessibilityEvents::Active())
      GTEST_SKIP() << "Qt's accessibility cannot be turned on on this platform";
  }

  // Started with the list holding the keyboard focus.
  void StartInList() {
    Start();
    MainWindow()->activateWindow();
    ListWindow().View()->setFocus();
    Settle();
  }

  QAccessibleInterface* ListInterface() const { return InterfaceOf(ListWindow().View()); }
  QAccessibleTableInterface* Table() const { return ListInterface()->tableInterface(); }

  // The accessible names of a list row's cells, left to right.
  Texts RowNames(int row) const {
    Texts out;
    for (int c = 0; c < Table()->columnCount(); ++c)
      out.push_back(Str(Table()->cellAt(row, c)->text(QAccessible::Name)));
    return out;
  }
  Texts HeaderNames() const {
    Texts out;
    for (int c = 0; c < Table()->columnCount(); ++c)
      out.push_back(Str(ListInterface()->child(c)->text(QAccessible::Name)));
    return out;
  }
  // The focused row's index in the control and in the view agree.
  void ExpectCurrentRowIs(const std::string& caption) const {
    ASSERT_NE(List().ItemFocused(), nullptr);
    EXPECT_EQ(List().ItemFocused()->Caption(), caption);
    EXPECT_EQ(ListWindow().View()->currentIndex().row(), ShownRowOf(caption));
  }
  // Lets Qt's loop run until done() or about three seconds have passed.
  static void RunUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 3000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QApplication::sendPostedEvents();
    }
  }

  AccessibilityEvents events;
};

TEST_F(AccessibilityTest, TheWindowTheViewsAndTheStatusBarHaveTheirNamesAndRoles) {
  Start();
  QAccessibleInterface* window = InterfaceOf(MainWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(Str(window->text(QAccessible::Name)),
            "This is a demo of the TDirtree and TFileListView components...");

  QAccessibleInterface* tree = InterfaceOf(TreeWindow().View());
  EXPECT_EQ(tree->role(), QAccessible::Tree);
  EXPECT_EQ(Str(tree->text(QAccessible::Name)), "Folders");
  // Its hidden header names the one column after the tree, not "1".
  EXPECT_EQ(Str(tree->child(0)->text(QAccessible::Name)), "Folders");

  QAccessibleInterface* list = ListInterface();
  EXPECT_EQ(list->role(), QAccessible::Table);
  EXPECT_EQ(Str(list->text(QAccessible::Name)), "Files");
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->columnCount(), 5);
  EXPECT_EQ(Table()->rowCount(), List().Items().Count());
  EXPECT_EQ(list->child(0)->role(), QAccessible::ColumnHeader);
  QAccessibleInterface* cell = Table()->cellAt(0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(list->indexOfChild(cell), 5 + 1);
  ASSERT_NE(cell->tableCellInterface(), nullptr);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
  EXPECT_EQ(Str(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name)),
            "Size");

  QAccessibleInterface* bar = InterfaceOf(WindowOf<QtStatusBarWindow>(*Form().StatusBar)->Bar());
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  EXPECT_EQ(Str(bar->text(QAccessible::Name)), "C:\\");
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  EXPECT_EQ(Str(bar->text(QAccessible::Name)), "C:\\TOOLS\\");

  // A screen reader finds all three inside the frame.
  for (const char* name : {"Folders", "Files", "C:\\TOOLS\\"}) {
    QAccessibleInterface* found = FindNamed(window, QString::fromLatin1(name));
    ASSERT_NE(found, nullptr) << name;
    EXPECT_NE(found->role(), QAccessible::StaticText) << name;
  }
}

TEST_F(AccessibilityTest, CellsAndHeadersReadTheirTextsWithoutTheBlanksThatPadThem) {
  fs_.AddFile("C:\\TOOLS\\six.dat", 6);
  Start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  EXPECT_EQ(HeaderNames(), (Texts{"File Name", "Size", "Type", "Date/Time", "Attr"}));
  // What is drawn stays as it was.
  EXPECT_EQ(Str(ListWindow().Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString()),
            "Size        ");
  EXPECT_NE(ShownRowOf(" SUB"), -1);

  // A folder row reads as a folder; a file row reads its texts, trimmed.
  EXPECT_EQ(RowNames(ShownRowOf(" SUB")), (Texts{"SUB", "folder", "", "", ""}));
  EXPECT_EQ(RowNames(ShownRowOf(" ..")), (Texts{"..", "folder", "", "", ""}));
  const int six = ShownRowOf("six.dat");
  const Texts names = RowNames(six);
  const TSubItems& drawn = List().Items().Item(six)->SubItems();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "six.dat");
  EXPECT_EQ(names[1], "1KB");
  EXPECT_NE(drawn[0], "1KB");  // drawn padded to the column's width
  for (int c = 1; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(names[c].empty());
    EXPECT_NE(names[c].front(), ' ');
    EXPECT_NE(names[c].back(), ' ');
    EXPECT_NE(std::string(drawn[c - 1]).find(names[c]), std::string::npos);
  }
  // The sorted column says so, in its direction.
  EXPECT_EQ(Str(ListInterface()->child(0)->text(QAccessible::Description)), "sorted ascending");
  EXPECT_EQ(Str(ListInterface()->child(1)->text(QAccessible::Description)), "");
}

// Enter on a folder row, Enter on "..", Backspace: the tree walks its
// selection node by node inside the one call, and the window shows only
// where the walk ends; the keyboard stays in the list, on a row.
TEST_F(AccessibilityTest, AMoveByAKeyShowsOnlyWhereItEndsWithTheFocusOnAListRow) {
  StartInList();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  QTreeView* view = ListWindow().View();
  view->setFocus();
  Settle();
  int tree_changes = 0;
  Tree().OnChange = [&](TObject*, TTreeNode*) { ++tree_changes; };
  struct Step {
    const char* focused;  // the row Enter opens; null for Backspace
    const char* reached;  // the tree's node
    const char* current;  // the list's row afterwards
  };
  for (const Step& step :
       {Step{" SUB", "C:\\TOOLS\\SUB\\", " ."}, Step{" DEEP", "C:\\TOOLS\\SUB\\DEEP\\", " ."},
        Step{" ..", "C:\\TOOLS\\SUB\\", " DEEP"}, Step{" .", "C:\\TOOLS\\SUB\\", " ."},
        Step{nullptr, "C:\\TOOLS\\", " SUB"}}) {
    SCOPED_TRACE(step.reached);
    if (step.focused != nullptr)
      ClickRow(view, ListWindow().Model().index(ShownRowOf(step.focused), 0));
    events.Clear();
    tree_changes = 0;
    SendKey(view, step.focused != nullptr ? Qt::Key_Return : Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Tree().Selected(), NodeOf(step.reached));
    EXPECT_EQ(TreeWindow().View()->currentIndex(), TreeIndexOf(step.reached));
    EXPECT_GE(tree_changes, 1);  // the control's own walk is untouched
    ExpectCurrentRowIs(step.current);
    EXPECT_EQ(QApplication::focusWidget(), view);

    const std::vector<SentEvent> focus = events.Of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus.front().object, view);
    EXPECT_EQ(focus.front().role, QAccessible::Cell);
    EXPECT_EQ(Str(focus.front().name), std::string(BareName(step.current)));
    int tree_selections = 0;
    for (const SentEvent& e : events.Of(QAccessible::SelectionAdd))
      if (e.object == TreeWindow().View()) ++tree_selections;
    EXPECT_LE(tree_selections, 1);
  }

  // The tree still tells its own moves while it has the keyboard.
  TreeWindow().View()->setFocus();
  Settle();
  events.Clear();
  SendKey(TreeWindow().View(), Qt::Key_Down);
  const std::vector<SentEvent> focus = events.Of(QAccessible::Focus);
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus.front().object, TreeWindow().View());
}

TEST_F(AccessibilityTest, WhyAFolderShowsNothingIsReachableAndTold) {
  fs_.DenyEntry("C:\\WINDOWS");
  StartInList();
  events.Clear();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\WINDOWS\\"));
  ASSERT_EQ(List().Items().Count(), 0);
  ASSERT_FALSE(List().EmptyText().empty());
  EXPECT_EQ(Str(ListInterface()->text(QAccessible::Description)), List().EmptyText());
  std::vector<SentEvent> told;
  for (const SentEvent& e : events.Of(QAccessible::DescriptionChanged))
    if (e.object == ListWindow().View() && e.child < 0) told.push_back(e);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(Str(told.front().description), List().EmptyText());

  // A folder that lists takes the reason away, and tells nothing.
  events.Clear();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
  EXPECT_EQ(Str(ListInterface()->text(QAccessible::Description)), "");
  EXPECT_TRUE(events.Of(QAccessible::DescriptionChanged).empty());
}

TEST_F(AccessibilityTest, ACutShortListingIsToldAndItsProgressAtMostOnceASecond) {
  for (int i = 0; i < 400; ++i) fs_.AddFile("C:\\SLOW\\F" + std::to_string(1000 + i) + ".TXT", 1);
  StartInList();
  fs_.SetLatency(3ms);
  events.Clear();
  QTimer::singleShot(1500ms, QCoreApplication::instance(),
                     [this] { SendKey(ListWindow().View(), Qt::Key_Escape); });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  fs_.SetLatency(0ms);
  const std::string note = List().Note();
  ASSERT_EQ(note.rfind("Listing cut short: ", 0), 0u) << note;
  EXPECT_EQ(Str(ListInterface()->text(QAccessible::Description)), note);

  const auto told = [this] {
    std::vector<SentEvent> out;
    for (const SentEvent& e : events.Of(QAccessible::DescriptionChanged))
      if (e.object == ListWindow().View() && e.child < 0) out.push_back(e);
    return out;
  };
  RunUntil([&] { return !told().empty() && Str(told().back().description) == note; });
  const std::vector<SentEvent> said = told();
  ASSERT_GE(said.size(), 2u);  // how far it had got, then that it stopped
  EXPECT_EQ(Str(said.back().description), note);
  EXPECT_EQ(Str(said.front().description).rfind("Reading the folder: ", 0), 0u);
  for (std::size_t i = 1; i < said.size(); ++i) EXPECT_GE(said[i].at - said[i - 1].at, 950);
}

// Ctrl+2 is a click on the Size header: the same turns, orders and
// notifications, whichever of the two comes; the header tells the sort.
TEST_F(AccessibilityTest, SortingByTheKeyboardIsAClickOnThatHeader) {
  StartInList();
  QTreeView* view = ListWindow().View();
  QHeaderView* header = view->header();
  std::vector<std::string> clicks;
  List().OnColumnClick = [&](TObject*, TListColumn* column) {
    clicks.push_back(std::to_string(column->Index()));
  };
  const auto click_size = [&] {
    Click(header->viewport(),
          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                 header->height() / 2));
  };
  const auto ctrl = [&](int key) { SendKey(view, key, Qt::ControlModifier); };
  const auto size_state = [&] {
    return Str(ListInterface()->child(1)->text(QAccessible::Description));
  };

  ctrl(Qt::Key_2);
  const Texts ascending = ShownCaptions();
  EXPECT_EQ(ascending, ControlCaptions());
  EXPECT_EQ(size_state(), "sorted ascending");
  EXPECT_EQ(Str(ListInterface()->child(0)->text(QAccessible::Description)), "");
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  click_size();
  const Texts descending = ShownCaptions();
  EXPECT_NE(descending, ascending);
  EXPECT_EQ(size_state(), "sorted descending");
  events.Clear();
  ctrl(Qt::Key_2);
  EXPECT_EQ(ShownCaptions(), ascending);
  EXPECT_EQ(size_state(), "sorted ascending");
  bool told = false;
  for (const SentEvent& e : events.Of(QAccessible::DescriptionChanged))
    told = told || (e.object == view && e.child == 1 && Str(e.description) == "sorted ascending");
  EXPECT_TRUE(told);
  click_size();
  EXPECT_EQ(ShownCaptions(), descending);
  // Ctrl+5 clicks "Attr", which sorts nothing, as its header does.
  ctrl(Qt::Key_5);
  EXPECT_EQ(ShownCaptions(), descending);
  ctrl(Qt::Key_1);
  EXPECT_EQ(size_state(), "");
  EXPECT_EQ(Str(ListInterface()->child(0)->text(QAccessible::Description)), "sorted descending");
  EXPECT_EQ(clicks, (std::vector<std::string>{"1", "1", "1", "1", "4", "0"}));
  EXPECT_EQ(QApplication::focusWidget(), view);
  EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
}  // namespace dv::test
