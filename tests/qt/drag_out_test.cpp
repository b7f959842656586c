// Rows dragged out of the list onto another program, read as that program
// reads them: the files as URLs and their paths as text, one row or several,
// never "." or ".."; the drag starts only past the system's drag distance and
// changes neither the selection nor the folder; nothing is dropped in.
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "app/DraggedFiles.h"
#include "app_fixture.h"
#include "platform/qt/QtOfferedFiles.h"

namespace dv::test {
namespace {

// A system that writes C:\X\Y as /X/Y.
std::string ToSlashes(const std::string& path) {
  std::string out = path.substr(2);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

QList<QUrl> FileUrls(std::initializer_list<const char*> paths) {
  QList<QUrl> urls;
  for (const char* path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromUtf8(path)));
  return urls;
}

class DragOutTest : public AppFixture {
 protected:
  // The program's list in C:\TOOLS, offering its rows as the program does.
  void SetUp() override {
    Start();
    OfferDraggedFiles(List(), PathForms{ToSlashes, {}});
    ClickRow(TreeWindow().View(), TreeIndexOf("C:\\TOOLS\\"));
    ASSERT_EQ(List().CurrentDir(), "C:\\TOOLS");
  }

  QWidget* Rows() const { return ListWindow().View()->viewport(); }
  QPoint CenterOf(const std::string& caption) const {
    const int row = ShownRowOf(caption);
    EXPECT_GE(row, 0) << caption;
    return ListWindow().View()->visualRect(ListWindow().Model().index(row, 0)).center();
  }

  // What another program was offered by a drag.
  struct Offered {
    bool started = false;
    QStringList formats;
    QList<QUrl> urls;
    QString text;
  };

  // A press on the row, then the pointer moved by distance with the button
  // held, then let go: what the drag that started (if one did) offered. The
  // offscreen platform ends a drag at once, as over a window that takes
  // nothing; a real one keeps the pointer and its release to itself, so a
  // drag that started sees no more of them here. Qt deletes it only later.
  Offered PressAndMove(const std::string& caption, int distance) {
    const QPoint from = CenterOf(caption);
    const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(at), QPointF(Rows()->mapToGlobal(at)), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(Rows(), &event);
    };
    const auto drag = [this] { return ListWindow().View()->findChild<QDrag*>(); };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Settle();
    // Qt takes a first move to begin the drag state, later ones past the distance.
    for (int step = 1; step <= 4 && drag() == nullptr; ++step)
      send(QEvent::MouseMove, from + QPoint(0, distance * step / 4), Qt::LeftButton);
    Offered offered;
    if (QDrag* started = drag(); started != nullptr && started->mimeData() != nullptr) {
      offered.started = true;
      offered.formats = started->mimeData()->formats();
      offered.urls = started->mimeData()->urls();
      offered.text = started->mimeData()->text();
    } else {
      send(QEvent::MouseButtonRelease, from + QPoint(0, distance), Qt::NoButton);
    }
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return offered;
  }

  void CtrlClick(const std::string& caption) {
    const QPoint at = CenterOf(caption);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), QPointF(Rows()->mapToGlobal(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::ControlModifier);
      QApplication::sendEvent(Rows(), &event);
    }
    Settle();
  }

  std::vector<std::string> SelectedCaptions() const {
    std::vector<std::string> out;
    for (int i = 0; i < List().Items().Count(); ++i)
      if (List().Items().Item(i)->Selected()) out.push_back(List().Items().Item(i)->Caption());
    return out;
  }
};

TEST_F(DragOutTest, ARowDraggedOutIsOfferedAsTheFileAndLeavesTheWindowAsItWas) {
  const QString status = StatusText();
  const std::vector<std::string> rows = ControlCaptions();
  const Offered offered = PressAndMove("a.txt", 3 * QApplication::startDragDistance());
  ASSERT_TRUE(offered.started);
  EXPECT_TRUE(offered.formats.contains(QStringLiteral("text/uri-list")));
  EXPECT_EQ(offered.urls, FileUrls({"/TOOLS/a.txt"}));
  EXPECT_EQ(offered.text, QStringLiteral("/TOOLS/a.txt"));
  // The row the press chose, nothing else changed.
  EXPECT_EQ(SelectedCaptions(), std::vector<std::string>{"a.txt"});
  ASSERT_NE(List().ItemFocused(), nullptr);
  EXPECT_EQ(List().ItemFocused()->Caption(), "a.txt");
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
  EXPECT_EQ(Tree().Directory(), "C:\\TOOLS\\");
  EXPECT_EQ(StatusText(), status);
  EXPECT_EQ(ControlCaptions(), rows);
  EXPECT_EQ(ShownCaptions(), rows);
  EXPECT_TRUE(dialogs_.empty());
}

TEST_F(DragOutTest, SeveralRowsAreOfferedTogetherWithoutTheParentsRow) {
  List().SetMultiSelect(true);
  Settle();
  ClickRow(ListWindow().View(), ListWindow().Model().index(ShownRowOf(" .."), 0));
  CtrlClick(" SUB");
  CtrlClick("z.log");
  CtrlClick("a.txt");
  const std::vector<std::string> chosen = SelectedCaptions();
  ASSERT_EQ(chosen.size(), 4u);
  // A press on one of the selected rows drags them all.
  const Offered offered = PressAndMove("z.log", 3 * QApplication::startDragDistance());
  ASSERT_TRUE(offered.started);
  EXPECT_EQ(offered.urls, FileUrls({"/TOOLS/SUB", "/TOOLS/a.txt", "/TOOLS/z.log"}));
  EXPECT_EQ(offered.text, QStringLiteral("/TOOLS/SUB\n/TOOLS/a.txt\n/TOOLS/z.log"));
  EXPECT_EQ(SelectedCaptions(), chosen);
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
}

TEST_F(DragOutTest, NoDragBelowTheDragDistanceNorOfTheParentsRowAlone) {
  const int near = std::max(1, QApplication::startDragDistance() - 2);
  EXPECT_FALSE(PressAndMove("a.txt", near).started);
  EXPECT_EQ(SelectedCaptions(), std::vector<std::string>{"a.txt"});
  EXPECT_FALSE(PressAndMove(" ..", 3 * QApplication::startDragDistance()).started);
  EXPECT_EQ(List().CurrentDir(), "C:\\TOOLS");
  // Without a handler, a list offers nothing.
  List().OnDragOut = nullptr;
  EXPECT_FALSE(PressAndMove("a.txt", 3 * QApplication::startDragDistance()).started);
}

TEST_F(DragOutTest, NothingIsDroppedIn) {
  const std::unique_ptr<QMimeData> files = OfferedFiles({"/etc/hostname"});
  for (QWidget* widget : {Rows(), static_cast<QWidget*>(ListWindow().View()),
                          TreeWindow().View()->viewport(), MainWindow()}) {
    EXPECT_FALSE(widget->acceptDrops()) << widget->metaObject()->className();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                          files.get(), Qt::NoButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(widget, &enter);
    EXPECT_FALSE(enter.isAccepted()) << widget->metaObject()->className();
  }
}

}  // namespace
}  // namespace dv::test
