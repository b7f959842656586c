// From a click on a folder of 100,000 files in the tree to the first paint
// of the list's rows in the Qt window (offscreen), against the same listing
// with no window system (the engine under the headless front end), in the
// same run. With BENCH_HUGE_FOLDER naming a folder (of 1,000,000 files, say),
// also the longest the window goes without a repaint while listing it (from
// the click to its rows painted, with a repaint asked for all the time), the
// longest between two of the turns long work gives the window, and what
// leaving it for a small folder costs over listing the small folder alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "bench/QtBenchMain.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostShell.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtListWindow.h"
#include "platform/services/Services.h"
#include "platform/system/Waiting.h"

namespace {

constexpr int kFiles = 100000;
constexpr const char* kExtensions[] = {".txt", ".png", ".cpp", ".pdf", ".tar.gz", "", ".zzq"};

// big/ with kFiles small files and small/ with a few, under a fresh folder in
// /tmp, removed at exit.
class Folders {
 public:
  Folders() {
    std::string root = (std::filesystem::temp_directory_path() / "dvqtbench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) std::abort();
    root_ = root;
    std::filesystem::create_directory(root_ / "big");
    std::filesystem::create_directory(root_ / "small");
    Fill(root_ / "big", kFiles);
    Fill(root_ / "small", 10);
  }
  ~Folders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Big() const { return (root_ / "big").string(); }
  std::string Small() const { return (root_ / "small").string(); }

 private:
  static void Fill(const std::filesystem::path& folder, int count) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < count; ++i) {
      const std::string name = "file_" + std::to_string(i) + kExtensions[i % 7];
      const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      if (i % 3 == 0 && write(fd, "data", 4) != 4) std::abort();
      close(fd);
    }
    close(dir);
  }
  std::filesystem::path root_;
};

// The main form on the host, its tree's nodes for the two folders, and the
// front end it was made under (installed again around each click).
struct Program {
  Program(dv::HostFileSystem& fs, dv::FrontEnd& front, const Folders& folders, bool show)
      : front(front) {
    dv::ScopedServices use(nullptr, nullptr, nullptr, &front);
    form = std::make_unique<dv::TForm1>(nullptr);
    if (show) form->Show();
    dv::TDirTree& tree = *form->DirTree1;
    tree.SetDirectory(fs.ToWindowsPath(folders.Big()));
    big = tree.Selected();
    tree.SetDirectory(fs.ToWindowsPath(folders.Small()));
    small = tree.Selected();
  }

  // A click on a node; returns the seconds until the list's rows have been
  // painted (the first paint of its rows once the listing is over).
  double Click(dv::TTreeNode* node) {
    dv::ScopedServices use(nullptr, nullptr, nullptr, &front);
    const auto start = std::chrono::steady_clock::now();
    form->DirTree1->UserSelect(node);
    if (auto* window = dynamic_cast<dv::QtListWindow*>(form->FileListView1->Window())) {
      RowsPainted painted(*window->View());
      for (int i = 0; i < 50 && !painted.seen; ++i) QApplication::processEvents();
      if (!painted.seen) benchmark::DoNotOptimize(window->View()->viewport()->grab());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Sees the list view's area painted with rows in it.
  struct RowsPainted final : QObject {
    explicit RowsPainted(QTreeView& view) : view(view) {
      view.viewport()->installEventFilter(this);
    }
    ~RowsPainted() override { view.viewport()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      const bool result = QObject::eventFilter(watched, event);
      if (event->type() == QEvent::Paint && view.model() != nullptr && view.model()->rowCount() > 0)
        seen = true;
      return result;
    }
    QTreeView& view;
    bool seen = false;
  };

  dv::FrontEnd& front;
  std::unique_ptr<dv::TForm1> form;
  dv::TTreeNode* big = nullptr;
  dv::TTreeNode* small = nullptr;
};

void BM_ClickToPaintedList(benchmark::State& state) {
  static Folders folders;
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::ScopedServices backends(&fs, &shell, &locale);
  dv::QtFrontEnd qt;
  dv::HeadlessFrontEnd headless(dv::HeadlessFrontEnd::Options{false, nullptr});
  Program window(fs, qt, folders, true);
  Program engine(fs, headless, folders, false);
  if (window.form->FileListView1->Items().Count() == 0) state.SkipWithError("nothing listed");

  double qt_total = 0, engine_total = 0, qt_best = 1e9, engine_best = 1e9;
  for (auto _ : state) {
    window.Click(window.small);
    engine.Click(engine.small);
    const double shown = window.Click(window.big);
    const double listed = engine.Click(engine.big);
    state.SetIterationTime(shown);
    qt_total += shown;
    engine_total += listed;
    qt_best = std::min(qt_best, shown);
    engine_best = std::min(engine_best, listed);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["rows"] = window.form->FileListView1->Items().Count();
  state.counters["qt_ms"] = 1000 * qt_total / n;
  state.counters["engine_ms"] = 1000 * engine_total / n;
  state.counters["ratio"] = qt_total / engine_total;
  // The fastest of each, the least disturbed by the rest of the machine.
  state.counters["qt_best_ms"] = 1000 * qt_best;
  state.counters["engine_best_ms"] = 1000 * engine_best;
}
BENCHMARK(BM_ClickToPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// Records the turns the window gets while long work runs.
class TurnGaps {
 public:
  TurnGaps() {
    saved_ = dv::SetBusyHooks({});
    dv::SetBusyHooks({[this] {
                        Mark();
                        if (saved_.turn) saved_.turn();
                      },
                      saved_.ended});
  }
  ~TurnGaps() { dv::SetBusyHooks(saved_); }
  void Start() {
    start_ = last_ = std::chrono::steady_clock::now();
    first_ = -1;
  }
  // The first turn comes only once the work has run a while (kTurnDelay):
  // it is told apart from the gaps between turns.
  void Mark() {
    const auto now = std::chrono::steady_clock::now();
    if (first_ < 0)
      first_ = std::chrono::duration<double>(now - start_).count();
    else
      longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  double First() const { return first_; }
  double Longest() const { return longest_; }

 private:
  dv::BusyHooks saved_;
  std::chrono::steady_clock::time_point start_, last_;
  double first_ = -1;
  double longest_ = 0;
};

// Asks the windows to repaint all the time and records the longest stretch
// without a paint between Start and Stop (both ends count).
class PaintGaps final : public QObject {
 public:
  PaintGaps() {
    QCoreApplication::instance()->installEventFilter(this);
    QObject::connect(&ask_, &QTimer::timeout, [] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->update();
    });
  }
  ~PaintGaps() override { QCoreApplication::instance()->removeEventFilter(this); }
  void Start() {
    last_ = std::chrono::steady_clock::now();
    longest_ = 0;
    on_ = true;
    ask_.start(5);
  }
  void Stop() {
    Mark();
    on_ = false;
    ask_.stop();
  }
  double Longest() const { return longest_; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (on_ && event->type() == QEvent::Paint) Mark();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Mark() {
    const auto now = std::chrono::steady_clock::now();
    longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  QTimer ask_;
  std::chrono::steady_clock::time_point last_;
  double longest_ = 0;
  bool on_ = false;
};

void BM_HugeFolder(benchmark::State& state) {
  const char* huge = std::getenv("BENCH_HUGE_FOLDER");
  if (huge == nullptr) {
    state.SkipWithError("BENCH_HUGE_FOLDER names no folder");
    for (auto _ : state) {
    }
    return;
  }
  static Folders folders;
  dv::HostFileSystem fs;
  dv::HostShell shell(fs);
  dv::HostLocale locale;
  dv::ScopedServices backends(&fs, &shell, &locale);
  dv::QtFrontEnd qt;
  Program window(fs, qt, folders, true);
  dv::TDirTree& tree = *window.form->DirTree1;
  tree.SetDirectory(fs.ToWindowsPath(huge));
  dv::TTreeNode* huge_node = tree.Selected();
  window.Click(window.small);
  double first_turn = 0, gap = 0, paint_gap = 0, listed = 0, leave = 0, small_alone = 0;
  for (auto _ : state) {
    TurnGaps gaps;
    PaintGaps paints;
    gaps.Start();
    paints.Start();
    listed = window.Click(huge_node);
    gaps.Mark();
    paints.Stop();
    first_turn = gaps.First();
    gap = gaps.Longest();
    paint_gap = paints.Longest();
    leave = window.Click(window.small);
    small_alone = window.Click(window.small);
    state.SetIterationTime(listed);
  }
  state.counters["rows_listed_ms"] = 1000 * listed;
  state.counters["repaint_gap_ms"] = 1000 * paint_gap;
  state.counters["first_turn_ms"] = 1000 * first_turn;
  state.counters["turn_gap_ms"] = 1000 * gap;
  state.counters["leave_ms"] = 1000 * leave;
  state.counters["small_ms"] = 1000 * small_alone;
}
BENCHMARK(BM_HugeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, "dvqtbench-runtime"); }
