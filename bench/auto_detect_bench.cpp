// Automatic detection over a whole heat beside the bare JPEG decode of the same frames.
//
// The recording is the demo heat (tools/demo_heat_scene.h): 250 frames of 720 x 576 at JPEG
// quality 80, put into a .qv3 file by the test recording builder, with the demo's eight lane
// marks and goal line. One run is "Start Auto Detect" over its 500 fields with the auto-detect
// window shown and its counters written, halting on nothing and taking no time; waits take no
// time (the beep's pause is skipped on the clock). The aim: within 1.6 times the bare decode of
// the 250 frames.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/demo_heat_bench.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "tools/demo_heat_scene.h"
#include "viewer/auto_detect.h"
#include "viewer/form_auto_detect.h"
#include "viewer/overlay.h"
#include "viewer/viewer.h"

namespace {

using namespace zv;

constexpr int kFrames = demo::Frames;
constexpr double kAim = 1.6;

std::vector<std::vector<uint8_t>>& Jpegs() {
  static std::vector<std::vector<uint8_t>> jpegs;
  return jpegs;
}

double g_Decode_Ms = 0;
double g_Detect_Ms = 0;

void Bare_Decode(benchmark::State& state) {
  tjhandle handle = tjInitDecompress();
  const int32_t stride = (3 * demo::Width + 3) & ~3;
  std::vector<uint8_t> target(static_cast<size_t>(stride) * demo::Height);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& jpeg : Jpegs()) {
      tjDecompress2(handle, jpeg.data(), jpeg.size(), target.data(), demo::Width, stride,
                    demo::Height, TJPF_BGR, TJFLAG_BOTTOMUP);
      benchmark::ClobberMemory();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (g_Decode_Ms == 0 || ms < g_Decode_Ms) g_Decode_Ms = ms;
  }
  tjDestroy(handle);
}

void Run_Auto_Detect(benchmark::State& state) {
  bench::No_Wait_Clock clock;
  test::Fake_Viewer_Window window(demo::Width, demo::Height);
  window.Set_slider_range(1, 2 * kFrames);
  Initialize_Obj_Line();
  bench::Demo_Lane_Marks();
  Form_Auto_detect& form = Auto_Detect_Form();
  form.show();
  int detected = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Auto_Detect(false);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (g_Detect_Ms == 0 || ms < g_Detect_Ms) g_Detect_Ms = ms;
    detected = 0;
    for (const Auto_Lane_Band& band : m_Auto_Lane_Bands) detected += band.Detected ? 1 : 0;
  }
  if (m_Auto_Detect_Field != 2 * kFrames) state.SkipWithError("the run did not reach the end");
  state.counters["lanes_detected"] = detected;
  form.hide();
}

}  // namespace

int main(int argc, char** argv) {
  bench::Viewer_Bench_Program program(argc, argv);
  const bench::Open_Demo_Heat heat("auto_detect_bench", kFrames);
  for (const test::Slot_Plan& slot : heat.Recording().frame_slots) Jpegs().push_back(slot.payload);

  benchmark::RegisterBenchmark("bare decode of the 250 frames", Bare_Decode)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("Auto_Detect over the 500 fields", Run_Auto_Detect)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  if (!program.Run(argc, argv)) return 1;

  std::printf("\n%-40s %10s %8s %6s\n", "step", "best ms", "x decode", "aim");
  std::printf("%-40s %10.1f %8.2f %6s\n", "bare decode, 250 frames", g_Decode_Ms, 1.0, "");
  std::printf("%-40s %10.1f %8.2f %6.1f\n", "Auto_Detect, 500 fields", g_Detect_Ms,
              g_Decode_Ms > 0 ? g_Detect_Ms / g_Decode_Ms : 0.0, kAim);
  return 0;
}
