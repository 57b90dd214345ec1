#pragma once
// The start and the run shared by the benchmark programs that paint or drive the viewer: the
// offscreen platform unless another is asked for, a widgets application, the program in its
// compiled mode with the image kernels bound from the built library.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "core/globals.h"
#include "kernels/binder.h"

namespace zv::bench {

class Viewer_Bench_Program {
 public:
  Viewer_Bench_Program(int& argc, char** argv) : app_(argc, argv) {
    g_Compiled = true;
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
  }

  // Runs the registered benchmarks; false when the command line holds an argument they don't
  // know, after saying so.
  // A reporter of the program's own, when given, takes the results instead of the console's.
  static bool Run(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    if (reporter) {
      benchmark::RunSpecifiedBenchmarks(reporter);
    } else {
      benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return true;
  }

 private:
  static bool Default_Offscreen() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
  }

  // Chosen before the application starts: it takes its platform then.
  bool platform_chosen_ = Default_Offscreen();
  QApplication app_;
};

}  // namespace zv::bench
