// The window during a listing of a slow folder: it keeps painting, shows the
// hourglass and how far the listing has got, takes Esc, and takes a person's
// other actions only once the listing is over (ending it first).
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/system/RunTime.h"

#include "app_fixture.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

constexpr int kSlowFiles = 300;

class SlowListingWindowTest : public AppFixture {
 protected:
  SlowListingWindowTest() {
    for (int i = 0; i < kSlowFiles; ++i)
      fs_.AddFile("C:\\SLOW\\F" + std::to_string(1000 + i) + ".TXT", 1);
    fs_.AddFile("C:\\FAST\\ONLY.TXT", 3);
  }

  // Started, with C:\ expanded, and every query slow from now on (the slow
  // folder alone takes about a second).
  void StartSlow() {
    Start();
    fs_.SetLatency(3ms);
  }

  // Runs action once, after delay, while Qt's loop runs (also inside a listing).
  static void After(std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
  }

  QLabel* Note() const {
    return ListWindow().View()->parentWidget()->findChild<QLabel*>("listNote");
  }
};

TEST_F(SlowListingWindowTest, TheWindowRepaintsAndTakesEscDuringASlowListing) {
  StartSlow();
  PaintCounter counter;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [this] { MainWindow()->update(); });
  repaint.start(30);
  int paints_before_esc = -1;
  bool hourglass = false;
  QString progress;
  After(500ms, [&] {
    paints_before_esc = counter.paints;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    hourglass = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    if (QLabel* note = Note(); note != nullptr && note->isVisible()) progress = note->text();
    Key(ListWindow().View(), Qt::Key_Escape);
  });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  repaint.stop();

  EXPECT_GT(paints_before_esc, 0);  // painted while the listing ran
  EXPECT_TRUE(hourglass);
  EXPECT_TRUE(progress.startsWith("Reading the folder: ")) << progress.toStdString();
  // Cut short: the rows read so far stay, counted, and the list says so.
  EXPECT_EQ(List().CurrentDir(), "C:\\SLOW");
  const int rows = List().Items().Count();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kSlowFiles);
  EXPECT_EQ(List().DirCount() + List().FileCount(), rows);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  ASSERT_NE(Note(), nullptr);
  EXPECT_TRUE(Note()->isVisible());
  EXPECT_EQ(Note()->text().toStdString(),
            "Listing cut short: " + std::to_string(rows) + " entries read");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(dialogs_.empty());

  // The next listing is whole and takes the note away.
  fs_.SetLatency(0ms);
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\FAST\\"));
  EXPECT_EQ(ControlCaptions(), (std::vector<std::string>{" .", " ..", "ONLY.TXT"}));
  EXPECT_FALSE(Note()->isVisible());
}

TEST_F(SlowListingWindowTest, TheRowsReadSoFarAreShownWhileTheListingRuns) {
  StartSlow();
  std::vector<std::string> shown_early, shown_later;
  int control_rows_later = -1;
  bool painted_rows = false;
  // Sees the list's area painted while it has rows to show.
  struct RowsPainted final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && view->model()->rowCount() > 0) *seen = true;
      return QObject::eventFilter(watched, event);
    }
    QTreeView* view = nullptr;
    bool* seen = nullptr;
  } painted;
  After(500ms, [&] {
    shown_early = ShownCaptions();
    painted.view = ListWindow().View();
    painted.seen = &painted_rows;
    ListWindow().View()->viewport()->installEventFilter(&painted);
  });
  After(850ms, [&] {
    shown_later = ShownCaptions();
    control_rows_later = List().Items().Count();
    ListWindow().View()->viewport()->removeEventFilter(&painted);
  });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();

  // Rows read so far, with their texts, in caption order, well before the
  // end, and more later.
  EXPECT_NE(std::find(shown_early.begin(), shown_early.end(), "F1000.TXT"), shown_early.end());
  EXPECT_EQ(std::count(shown_later.begin(), shown_later.end(), std::string()), 0);
  EXPECT_GT(shown_later.size(), shown_early.size());
  EXPECT_LT(static_cast<int>(shown_later.size()), kSlowFiles);
  EXPECT_LE(static_cast<int>(shown_later.size()), control_rows_later);
  EXPECT_TRUE(std::is_sorted(shown_later.begin(), shown_later.end())) << shown_later.front();
  EXPECT_TRUE(painted_rows);
  // Then the whole folder.
  EXPECT_EQ(List().Items().Count(), kSlowFiles + 2);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_FALSE(Note() != nullptr && Note()->isVisible());
}

TEST_F(SlowListingWindowTest, WhereAPersonScrolledTheRowsShownSoFarTheListStays) {
  StartSlow();
  int top_scrolled = -1;
  After(700ms, [&] {
    QTreeView* view = ListWindow().View();
    view->scrollToBottom();
    top_scrolled = view->indexAt(QPoint(1, 1)).row();
  });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();
  ASSERT_EQ(List().Items().Count(), kSlowFiles + 2);
  EXPECT_GT(top_scrolled, 0);
  // The rows that came later went below; the view stayed where it was.
  EXPECT_EQ(ListWindow().View()->indexAt(QPoint(1, 1)).row(), top_scrolled);
}

TEST_F(SlowListingWindowTest, AListingTheDiskBreaksOffKeepsItsRowsAndTheWindowSaysWhy) {
  Start();
  fs_.FailSearchAfter("C:\\SLOW", 52, ERROR_ACCESS_DENIED);  // the dots and fifty files
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();
  EXPECT_EQ(List().CurrentDir(), "C:\\SLOW");
  EXPECT_EQ(List().Items().Count(), 52);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  ASSERT_NE(Note(), nullptr);
  EXPECT_TRUE(Note()->isVisible());
  EXPECT_EQ(Note()->text().toStdString(), "Listing cut short: 52 entries read. Access is denied.");
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(SlowListingWindowTest, TheWindowPaintsBeforeTheListingTellsHowFarItHasGot) {
  StartSlow();
  PaintCounter counter;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [this] { MainWindow()->update(); });
  repaint.start(10);
  int paints_untold = -1;
  bool told = false;
  // Noted at each repaint asked for, while the listing gives the window turns.
  QObject::connect(&repaint, &QTimer::timeout, [&] {
    const bool shown = Note() != nullptr && Note()->isVisible();
    if (!shown && !told) paints_untold = counter.paints;
    if (shown && !told) Key(ListWindow().View(), Qt::Key_Escape);  // seen enough
    told = told || shown;
  });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  repaint.stop();
  EXPECT_GT(paints_untold, 0);  // painted before the progress showed
  EXPECT_TRUE(told);            // and the progress showed later
}

// A double click on a folder in the tree selects it, then opens its branch:
// the second click lands inside the listing the first one started.
TEST_F(SlowListingWindowTest, OpeningTheBranchOfTheFolderBeingListedWaitsForTheWholeListing) {
  constexpr int kFiles = 60;  // a few tenths of a second
  for (int i = 0; i < kFiles; ++i) fs_.AddFile("C:\\MID\\F" + std::to_string(i) + ".TXT", 1);
  fs_.AddFolder("C:\\MID\\SUB");
  const int whole = kFiles + 3;  // with ".", ".." and SUB
  StartSlow();
  int rows_when_opened = -1;
  Tree().OnExpanded = [&](TObject*, TTreeNode*) { rows_when_opened = List().Items().Count(); };
  After(150ms, [&] { TreeWindow().View()->expand(TreeIndexOf("C:\\MID\\")); });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\MID\\"));
  Settle();
  EXPECT_EQ(List().Items().Count(), whole);
  EXPECT_FALSE(Note() != nullptr && Note()->isVisible());
  EXPECT_EQ(rows_when_opened, whole);
  EXPECT_TRUE(NodeOf("C:\\MID\\")->Expanded());
  EXPECT_TRUE(TreeWindow().View()->isExpanded(TreeIndexOf("C:\\MID\\")));
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(SlowListingWindowTest, AnotherFolderChosenDuringAListingEndsItAndIsListed) {
  StartSlow();
  int rows_when_left = -1;
  fs_.SetAfterCall([&](MemoryFileSystem::Call call, const std::string& path) {
    if (call == MemoryFileSystem::Call::SetCurrentDirectory && rows_when_left < 0 &&
        path.find("FAST") != std::string::npos)
      rows_when_left = List().Items().Count();
  });
  After(400ms, [&] { ClickRow(TreeWindow().View(), TreeIndexOf("C:\\FAST\\")); });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();

  // The slow listing ended early; only then was the click taken.
  EXPECT_GT(rows_when_left, 0);
  EXPECT_LT(rows_when_left, kSlowFiles);
  EXPECT_EQ(Tree().Directory(), "C:\\FAST\\");
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\FAST\\"));
  EXPECT_EQ(List().CurrentDir(), "C:\\FAST");
  EXPECT_EQ(ControlCaptions(), (std::vector<std::string>{" .", " ..", "ONLY.TXT"}));
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_TRUE(dialogs_.empty());
}

// Backspace is a choice of another folder like a click in the tree.
TEST_F(SlowListingWindowTest, BackspaceDuringAListingEndsItAndListsTheParent) {
  StartSlow();
  int rows_when_left = -1;
  fs_.SetAfterCall([&](MemoryFileSystem::Call call, const std::string& path) {
    if (call == MemoryFileSystem::Call::SetCurrentDirectory && rows_when_left < 0 && path == "C:\\")
      rows_when_left = List().Items().Count();
  });
  After(400ms, [&] { Key(ListWindow().View(), Qt::Key_Backspace); });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();

  EXPECT_GT(rows_when_left, 0);
  EXPECT_LT(rows_when_left, kSlowFiles);
  EXPECT_EQ(Tree().Directory(), "C:\\");
  EXPECT_EQ(List().CurrentDir(), "C:\\");
  EXPECT_NE(ShownRowOf(" SLOW"), -1);
  EXPECT_EQ(ShownCaptions(), ControlCaptions());
  EXPECT_TRUE(dialogs_.empty());
}

// A folder that never answers: the window stays alive during the wait, and
// after the limit the list shows it empty with the reason, without a box.
TEST_F(SlowListingWindowTest, AFolderThatNeverAnswersShowsTheReasonWithoutABox) {
  fs_.AddFolder("C:\\DEAD");
  Start();
  fs_.NeverAnswer("C:\\DEAD");
  fs_.SetTimeLimit(600ms);
  PaintCounter counter;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [this] { MainWindow()->update(); });
  repaint.start(30);
  int paints_during = -1;
  After(400ms, [&] { paints_during = counter.paints; });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\DEAD\\"));
  Settle();
  repaint.stop();

  EXPECT_GT(paints_during, 0);
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_EQ(List().CurrentDir(), "C:\\DEAD");
  EXPECT_EQ(List().Items().Count(), 0);
  EXPECT_EQ(ListWindow().Model().rowCount(QModelIndex()), 0);
  EXPECT_EQ(List().EmptyText(), SysErrorMessage(ERROR_SEM_TIMEOUT));
  EXPECT_EQ(StatusText(), QStringLiteral("C:\\DEAD\\"));
}

// Backspace during that wait is taken at once: the wait ends and the parent
// is listed, long before the limit.
TEST_F(SlowListingWindowTest, BackspaceDuringTheWaitForADeadFolderListsTheParent) {
  fs_.AddFolder("C:\\DEAD");
  Start();
  fs_.NeverAnswer("C:\\DEAD");
  fs_.SetTimeLimit(30s);
  After(300ms, [&] { Key(ListWindow().View(), Qt::Key_Backspace); });
  QElapsedTimer clock;
  clock.start();
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\DEAD\\"));
  Settle();
  EXPECT_LT(clock.elapsed(), 15'000);  // half the limit: it was not waited for
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_EQ(Tree().Directory(), "C:\\");
  EXPECT_EQ(List().CurrentDir(), "C:\\");
  EXPECT_NE(ShownRowOf(" DEAD"), -1);
}

// A double click on a dead folder selects it and opens its branch: the
// close box during the wait ends both waits at once.
TEST_F(SlowListingWindowTest, ClosingDuringTheChoiceOfADeadFolderEndsEveryWait) {
  fs_.AddFolder("C:\\DEAD\\SUB");  // an expand mark to double-click
  Start();
  fs_.NeverAnswer("C:\\DEAD");
  fs_.SetTimeLimit(30s);
  bool hidden_at_once = false;
  After(300ms, [&] {
    MainWindow()->close();
    hidden_at_once = !MainWindow()->isVisible();
  });
  QElapsedTimer clock;
  clock.start();
  DoubleClickRow(TreeWindow().View(), TreeIndexOf("C:\\DEAD\\"));
  Settle();
  EXPECT_LT(clock.elapsed(), 15'000);  // half the limit: no wait ran to its end
  EXPECT_TRUE(hidden_at_once);
  EXPECT_FALSE(Form().Visible());
  EXPECT_FALSE(MainWindow()->isVisible());
  EXPECT_TRUE(Application().Terminated());
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(SlowListingWindowTest, ClosingTheWindowDuringAListingEndsItAndCloses) {
  StartSlow();
  After(400ms, [&] { MainWindow()->close(); });
  ClickRow(TreeWindow().View(), TreeIndexOf("C:\\SLOW\\"));
  Settle();
  EXPECT_LT(List().Items().Count(), kSlowFiles);
  EXPECT_FALSE(Form().Visible());
  EXPECT_FALSE(MainWindow()->isVisible());
}

TEST_F(SlowListingWindowTest, TheWindowRepaintsDuringASlowExpansion) {
  for (int i = 0; i < 12; ++i) fs_.AddFolder("C:\\MANY\\S" + std::to_string(i) + "\\SUB");
  Start();
  fs_.SetLatency(15ms);
  PaintCounter counter;
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [this] { MainWindow()->update(); });
  repaint.start(30);
  int paints_during = -1;
  After(400ms, [&] { paints_during = counter.paints; });
  TreeWindow().View()->expand(TreeIndexOf("C:\\MANY\\"));
  Settle();
  repaint.stop();
  EXPECT_GT(paints_during, 0);
  TTreeNode* many = NodeOf("C:\\MANY\\");
  ASSERT_NE(many, nullptr);
  EXPECT_TRUE(many->Expanded());
  EXPECT_EQ(many->Count(), 12);
  EXPECT_EQ(TreeWindow().Model().rowCount(TreeIndexOf("C:\\MANY\\")), 12);
  EXPECT_TRUE(NodeOf("C:\\MANY\\S7\\")->HasChildren());
  EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
}  // namespace dv::test
