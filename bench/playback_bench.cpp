// Playback of a 720 x 576 interlaced JPEG recording with the overlay on: the time each played
// frame takes (slot read, decode, whole-frame draw, time labels, overlay, slider, the window's
// events), its mean and 99th percentile beside the 40 ms frame period it must keep.
//
// The recording is the demo heat's first frames (tools/demo_heat_scene.h) at JPEG quality 80,
// put into a .qv3 file by the test recording builder, with the demo's eight lane marks and goal
// line over it. Playback runs against the viewer's stand-in window on a clock whose waits take
// no time, so the frames follow one another as fast as they can be played and each gap between
// two frames is the work of one frame.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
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
#include "viewer/playback.h"
#include "viewer/viewer.h"

namespace {

using namespace zv;

constexpr int kFrames = 50;
constexpr double kPeriod_Ms = 40;

// The overlay as the open path leaves it for the demo heat: its lanes and goal line, shown.
void Overlay_On() {
  g_Pict_Width = demo::Width;
  g_Pict_Height = demo::Height;
  Create_obj_Graphics();
  bench::Demo_Lane_Marks();
  g_File_Goal_Line = {demo::Goal_Top().x, demo::Goal_Top().y, demo::Goal_Bottom().x,
                      demo::Goal_Bottom().y};
  g_Show_Lanes = true;
  g_Show_Goalline = true;
  Clear_Graphics();
  Draw_Graphics(true, false);
}

std::vector<double>& Frame_Ms() {
  static std::vector<double> ms;
  return ms;
}

void Playback(benchmark::State& state) {
  bench::No_Wait_Clock clock;
  test::Fake_Viewer_Window window(demo::Width, demo::Height);
  window.Set_slider_range(1, 2 * kFrames);
  Overlay_On();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;
  window.on_slider_value = [&](int32_t) {
    const Clock::time_point now = Clock::now();
    Frame_Ms().push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  for (auto _ : state) {
    last = Clock::now();
    Cmd_play_Click();
  }
  if (g_Sample_Read_Error) state.SkipWithError("a slot read failed");
  state.counters["frames"] = static_cast<double>(Frame_Ms().size());
}

}  // namespace

int main(int argc, char** argv) {
  bench::Viewer_Bench_Program program(argc, argv);
  const bench::Open_Demo_Heat heat("playback_bench", kFrames);

  benchmark::RegisterBenchmark("playback, 720 x 576, overlay on", Playback)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(6);
  if (!program.Run(argc, argv)) return 1;

  std::vector<double> ms = Frame_Ms();
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    const size_t p99 = std::min(ms.size() - 1, (ms.size() * 99 + 99) / 100 - 1);
    std::printf("\n%-24s %8s %8s %8s %10s\n", "per played frame", "frames", "mean ms", "p99 ms",
                "period ms");
    std::printf("%-24s %8zu %8.2f %8.2f %10.0f\n", "720 x 576, overlay on", ms.size(),
                sum / static_cast<double>(ms.size()), ms[p99], kPeriod_Ms);
  }
  return 0;
}
