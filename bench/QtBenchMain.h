#pragma once
// The main of a benchmark of the Qt window: offscreen unless told otherwise,
// with a private runtime folder of its own (mode 0700, removed at the end),
// the application made before the benchmarks run.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <system_error>

inline int RunQtBenchmarks(int argc, char** argv, const char* runtime_prefix) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime =
      (std::filesystem::temp_directory_path() / (std::string(runtime_prefix) + "-XXXXXX")).string();
  if (mkdtemp(runtime.data()) == nullptr) return 2;
  chmod(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int code = 0;
  {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
      code = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return code;
}
