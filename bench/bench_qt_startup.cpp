// From the start of a process to the first paint of its window (Qt,
// offscreen): dirview's window, started as the program starts it, against an
// empty Qt window of the same size in the same kind of process (the same
// binary, Qt and platform plugin), in the same run; also a window that shows
// one line of text, for what Qt's fonts alone add to any window with text. Each start is a process
// of its own (this program again, told which window to show); it reports the
// moment its first frame was painted on the system's monotonic clock, which
// the parent compares with the moment it started the process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main/HostStart.h"

extern char** environ;

namespace {

constexpr const char* kEmptyMode = "--start-empty-window";
constexpr const char* kTextMode = "--start-text-window";
constexpr const char* kDirviewMode = "--start-dirview";
// The stored form's size, for the empty window.
constexpr int kWidth = 639;
constexpr int kHeight = 300;

std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// On the first paint of any widget, once that frame is done: writes the
// moment to the pipe the parent reads and ends the process at once (its
// teardown is not part of the start).
class FirstPaint final : public QObject {
 public:
  explicit FirstPaint(int out) : out_(out) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            const std::string line = std::to_string(MonotonicNs()) + "\n";
            if (write(out_, line.data(), line.size()) < 0) _exit(3);
            _exit(0);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int out_;
  bool seen_ = false;
};

int StartEmptyWindow(int argc, char** argv, int out, bool text) {
  QApplication app(argc, argv);
  FirstPaint paint(out);
  QWidget window;
  window.resize(kWidth, kHeight);
  window.setWindowTitle(QStringLiteral("empty"));
  if (text) (new QLabel(QStringLiteral("C:\\"), &window))->move(4, 4);
  window.show();
  return QApplication::exec();
}

// As the program's own entry starts it.
int StartDirview(int argc, char** argv, int out) {
  std::unique_ptr<FirstPaint> paint;
  return dv::StartOnHost(argc, argv, [&] { paint = std::make_unique<FirstPaint>(out); });
}

std::string self;

// Starts this program in mode; returns the seconds to its first paint.
double StartToFirstPaint(const char* mode) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  const std::string fd_arg = std::to_string(pipe_fds[1]);
  std::vector<char*> args{self.data(), const_cast<char*>(mode), const_cast<char*>(fd_arg.c_str()),
                          nullptr};
  const std::int64_t start = MonotonicNs();
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ) != 0) std::abort();
  close(pipe_fds[1]);
  char buffer[64] = {};
  std::size_t got = 0;
  for (ssize_t n; got + 1 < sizeof buffer &&
                  (n = read(pipe_fds[0], buffer + got, sizeof buffer - 1 - got)) > 0;)
    got += static_cast<std::size_t>(n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got == 0) return -1;
  return static_cast<double>(std::strtoll(buffer, nullptr, 10) - start) / 1e9;
}

// Each iteration starts both, one after the other; the counters are the
// fastest start of each (the least disturbed by the rest of the machine).
void BM_StartToFirstPaint(benchmark::State& state) {
  double empty_best = 1e9, text_best = 1e9, dirview_best = 1e9, dirview_total = 0;
  for (auto _ : state) {
    const double empty = StartToFirstPaint(kEmptyMode);
    const double text = StartToFirstPaint(kTextMode);
    const double dirview = StartToFirstPaint(kDirviewMode);
    if (empty < 0 || text < 0 || dirview < 0) {
      state.SkipWithError("a started window reported no paint");
      return;
    }
    empty_best = std::min(empty_best, empty);
    text_best = std::min(text_best, text);
    dirview_best = std::min(dirview_best, dirview);
    dirview_total += dirview;
    state.SetIterationTime(dirview);
  }
  state.counters["empty_ms"] = 1000 * empty_best;
  state.counters["text_window_ms"] = 1000 * text_best;
  state.counters["dirview_ms"] = 1000 * dirview_best;
  state.counters["ratio"] = dirview_best / empty_best;
  state.counters["dirview_mean_ms"] =
      1000 * dirview_total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    const int out = std::atoi(argv[2]);
    int qt_argc = 1;
    if (std::strcmp(argv[1], kEmptyMode) == 0) return StartEmptyWindow(qt_argc, argv, out, false);
    if (std::strcmp(argv[1], kTextMode) == 0) return StartEmptyWindow(qt_argc, argv, out, true);
    if (std::strcmp(argv[1], kDirviewMode) == 0) return StartDirview(qt_argc, argv, out);
  }
  self = std::filesystem::canonical("/proc/self/exe").string();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime =
      (std::filesystem::temp_directory_path() / "dvstartbench-runtime-XXXXXX").string();
  if (mkdtemp(runtime.data()) == nullptr) return 2;
  chmod(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return 0;
}
