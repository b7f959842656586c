// The Qt window (offscreen) on a slow folder: from a double-click on its row
// in the list of its parent until its listing is over, the longest the
// window goes without a repaint (a repaint asked for all the time) and when
// that was, how soon the first of its rows are painted, and how long the
// whole listing takes. BENCH_SLOW_FOLDER names the folder
// (bench/slow_mount_window.sh mounts one that answers each query after a
// delay); without it nothing is measured.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "bench/QtBenchMain.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtListWindow.h"
#include "platform/services/Services.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Asks every window to repaint all the time; records the longest stretch
// without a paint, and when the list's area was first painted with rows of
// the folder being listed.
class Paints final : public QObject {
 public:
  Paints(const dv::TFileListView& list, const std::string& folder) : list_(list), folder_(folder) {
    QCoreApplication::instance()->installEventFilter(this);
    QObject::connect(&ask_, &QTimer::timeout, [] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->update();
    });
    start_ = last_ = Clock::now();
    ask_.start(5);
  }
  ~Paints() override { QCoreApplication::instance()->removeEventFilter(this); }
  void Stop() {
    Mark();
    ask_.stop();
  }
  double Longest() const { return longest_; }
  // Seconds from the start to the beginning of the longest stretch.
  double LongestAt() const { return longest_at_; }
  // Seconds from the start to the first rows of the folder painted (-1: none).
  double FirstRows() const { return first_rows_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      Mark();
      const auto* window = dynamic_cast<const dv::QtListWindow*>(list_.Window());
      if (first_rows_ < 0 && window != nullptr && watched == window->View()->viewport() &&
          list_.CurrentDir() == folder_ && window->Model().rowCount(QModelIndex()) > 0 &&
          window->Model().index(0, 0).data().isValid())
        first_rows_ = Seconds(Clock::now() - start_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Mark() {
    const auto now = Clock::now();
    if (Seconds(now - last_) > longest_) {
      longest_ = Seconds(now - last_);
      longest_at_ = Seconds(last_ - start_);
    }
    last_ = now;
  }
  const dv::TFileListView& list_;
  std::string folder_;
  QTimer ask_;
  Clock::time_point start_, last_;
  double longest_ = 0;
  double longest_at_ = 0;
  double first_rows_ = -1;
};

void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void BM_DoubleClickASlowFolder(benchmark::State& state) {
  const char* slow = std::getenv("BENCH_SLOW_FOLDER");
  if (slow == nullptr) {
    state.SkipWithError("BENCH_SLOW_FOLDER names no folder");
    for (auto _ : state) {
    }
    return;
  }
  const std::filesystem::path folder(slow);
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::QtFrontEnd qt;
  dv::ScopedServices backends(&fs, &shell, &locale, &qt);
  auto form = std::make_unique<dv::TForm1>(nullptr);
  form->Show();
  dv::TFileListView& list = *form->FileListView1;
  form->DirTree1->SetDirectory(fs.ToWindowsPath(folder.parent_path().string()));
  const std::string target = fs.ToWindowsPath(folder.string());
  auto* window = dynamic_cast<dv::QtListWindow*>(list.Window());
  double gap = 0, gap_at = 0, first_rows = 0, listed = 0;
  int rows = 0;
  for (auto _ : state) {
    int row = -1;
    const std::string caption = " " + folder.filename().string();
    for (int i = 0; i < list.Items().Count(); ++i)
      if (list.Items().Item(i)->Caption() == caption) row = i;
    if (row < 0 || window == nullptr) {
      state.SkipWithError("no row for the folder");
      break;
    }
    QTreeView* view = window->View();
    view->scrollTo(window->Model().index(row, 0));
    const QPoint at = view->visualRect(window->Model().index(row, 0)).center();
    const auto start = Clock::now();
    Paints paints(list, target);
    SendMouse(view->viewport(), QEvent::MouseButtonPress, at);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
    SendMouse(view->viewport(), QEvent::MouseButtonDblClick, at);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
    // The double-click is taken once Qt is done with the event; the listing
    // runs inside it.
    while (list.CurrentDir() != target && Seconds(Clock::now() - start) < 600)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    listed = Seconds(Clock::now() - start);
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    paints.Stop();
    gap = paints.Longest();
    gap_at = paints.LongestAt();
    first_rows = paints.FirstRows();
    rows = list.Items().Count();
    state.SetIterationTime(listed);
  }
  state.counters["rows"] = rows;
  state.counters["repaint_gap_ms"] = 1000 * gap;
  state.counters["gap_at_ms"] = 1000 * gap_at;
  state.counters["first_rows_ms"] = 1000 * first_rows;
  state.counters["listed_ms"] = 1000 * listed;
}
BENCHMARK(BM_DoubleClickASlowFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, "dvslowbench-runtime"); }
