// Starts the example's window in a fresh folder, clicks its sub-folder in the
// tree and checks that the list shows it and the host's path box names it.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BrowserWindow.h"

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Lets the window work until done() holds, for at most a few seconds (a
// loaded machine may need more than one round of events).
template <class Done>
bool SettleUntil(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10'000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return done();
}

QModelIndex Find(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text) {
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    if (index.data().toString() == text) return index;
    if (const QModelIndex below = Find(model, index, text); below.isValid()) return below;
  }
  return {};
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "qt-embed-check: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qt-embed-" + std::to_string(getpid()));
  fs::create_directories(root / "inner");
  std::ofstream(root / "inner" / "one.txt") << "1";
  std::ofstream(root / "inner" / "two.txt") << "22";
  fs::current_path(root);

  int result = 0;
  {
    QApplication app(argc, argv);
    BrowserWindow window;
    window.show();
    Settle();
    auto* view = window.Tree()->findChild<QTreeView*>();
    if (view == nullptr) return Fail("no tree view in the tree widget");
    QModelIndex inner;
    SettleUntil(
        [&] { return (inner = Find(view->model(), {}, QStringLiteral("inner"))).isValid(); });
    if (!inner.isValid()) return Fail("the tree does not show the folder " + root.string());
    view->scrollTo(inner);
    // On the start of its text: a deep row's centre may lie past the pane's edge.
    const QRect row = view->visualRect(inner);
    const QPoint at(row.left() + 4, row.center().y());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(
          type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::LeftButton,
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &event);
    }
    const dv::TFileListView& list = window.List()->Control();
    SettleUntil([&] { return list.FileCount() == 2 && !window.Path()->text().isEmpty(); });
    const std::string shown = window.Path()->text().toStdString();
    if (list.FileCount() != 2)
      result = Fail("the list shows " + std::to_string(list.FileCount()) + " files of " +
                    list.CurrentDir());
    else if (shown != (root / "inner").string())
      result = Fail("the host's path box says \"" + shown + "\"");
    else
      std::puts("ok");
  }
  fs::current_path(fs::temp_directory_path());
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}
