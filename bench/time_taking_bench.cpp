// A lane key on a 720 x 576 recording, from the key to the time flushed in the file and the
// results refilled: Slider_play_KeyDown through Attach_Time (the override question answered OK),
// the header written at offset 0 and flushed to the disk, the file asked whether it holds the
// time, the heat reloaded, ranked and its rows refilled, and the overlay and field redrawn. The
// recording lies in a temporary folder on the disk (TMPDIR, else /tmp). Beside it, the header
// write and flush alone. A table at the end gives the medians beside the 5 ms aim: the aim is
// the time to the rows refilled; the whole key, with the redraw that follows, is shown beside.
// The release of a start correction button in the real results window goes the same road to
// the disk: from the mouse-up to the correction flushed, checked in the file and the window's
// rows refilled.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_dialogs.h"
#include "bench/bench_program.h"
#include "bench/step_medians.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace {

using namespace zv;
using bench::Keep_Median;
using bench::Medians;
using bench::Timed;

constexpr double kAim_Ms = 5.0;

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zv-time-taking-bench-" + std::to_string(::getpid()));
  return folder;
}

// The results window's rows; notes when a fill ends (the heat label is its last write).
class Timed_Rows final : public Results_rows {
 public:
  void Set_cell(int, Column, const std::string&) override {}
  std::string Cell(int, Column) const override { return {}; }
  void Set_heat(const std::string&) override { filled = std::chrono::steady_clock::now(); }
  std::string Heat() const override { return {}; }
  void Set_capture_time(const std::string&) override {}
  std::string Capture_time() const override { return {}; }
  void Display_Compensate_Mill() override {}
  void Clear_Results() override {}
  std::chrono::steady_clock::time_point filled;
};
Timed_Rows g_Rows;

void Lane_Key(benchmark::State& state) {
  std::vector<double> whole, refilled;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Slider_play_KeyDown('4', 0);
    const auto end = std::chrono::steady_clock::now();
    whole.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    refilled.push_back(std::chrono::duration<double, std::milli>(g_Rows.filled - start).count());
  }
  if (Lane_All_Heats_Array[4].Time != 62000) state.SkipWithError("the time was not stored");
  Keep_Median(state, "lane key to rows refilled", refilled);
  Keep_Median(state, "lane key, whole (redrawn)", whole);
}

Frm_results* g_Results_Window = nullptr;

// Seconds picked; each pass presses a button (untimed) and times its release, up and down in
// turn so the correction stays near 0.
void Correction_Release(benchmark::State& state) {
  Frm_results& w = *g_Results_Window;
  w.Lbl_hms_correction_Click(2);
  std::vector<double> ms;
  int button = 0;
  for (auto _ : state) {
    w.Cmd_time_MouseDown(button);
    const auto start = std::chrono::steady_clock::now();
    w.Cmd_time_MouseUp(button);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    button = 1 - button;
  }
  if (g_Video_File->Heat_Start_Correction(1) != g_Heat_Start_Correction ||
      w.Cell(0, Results_rows::Column::Lane) != "4") {
    state.SkipWithError("the correction was not stored or the rows not refilled");
  }
  Keep_Median(state, "correction release to rows", ms);
}

void Header_Write(benchmark::State& state) {
  Timed(state, "header write and flush", [] { g_Video_File->Write_XML_Header(); });
}

}  // namespace

int main(int argc, char** argv) {
  bench::Viewer_Bench_Program program(argc, argv);
  bench::Bench_Dialogs answers(vbOK);
  Dialog_Provider* previous = Set_Dialog_Provider(&answers);

  test::Recording_Plan plan;  // 720 x 576, interlaced JPEG frames
  plan.frames = 8;
  plan.first_capture_time = 1000000 + 61960;  // field 3 is at 62,000 ms
  std::filesystem::create_directories(Folder());
  const std::string path = (Folder() / "Heat1_0900.qv3").string();
  test::Make_Recording(plan).Write(path);
  Create_Video_File_Handler("obj_QV3_Player");
  g_Video_File->File_name(path);
  g_Video_File->Open_RGB_File();

  {
    test::Fake_Viewer_Window window(plan.width, plan.height);
    window.Set_slider_range(1, 2 * plan.frames);
    window.results_window = &g_Rows;
    g_Pict_Width = static_cast<int16_t>(plan.width);
    g_Pict_Height = static_cast<int16_t>(plan.height);
    Create_obj_Graphics();
    g_Lanes.clear();
    for (int16_t lane = 0; lane < 8; ++lane) {
      Cls_lane mark;
      mark.Lane_number(lane);
      mark.Lane_pos_X(100 + 60 * lane);
      mark.Lane_pos_Y(60 + 60 * lane);
      g_Lanes.push_back(mark);
    }
    g_Lane_Count = 8;
    g_File_Goal_Line = {360, 0, 360, 575};
    Complete_Result_Array();
    window.slider_value = 3;
    Slider_play_Scroll();

    benchmark::RegisterBenchmark("lane key, 720 x 576 (key to time flushed, rows refilled)",
                                 Lane_Key)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    benchmark::RegisterBenchmark("header write and flush alone", Header_Write)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    // The real results window, filled by the viewer for the release.
    Frm_results results;
    g_Results_Window = &results;
    benchmark::RegisterBenchmark(
        "start correction release (mouse-up to correction flushed, rows refilled)",
        [&](benchmark::State& state) {
          window.results_window = &results;
          Correction_Release(state);
          window.results_window = &g_Rows;
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    if (!program.Run(argc, argv)) return 1;

    std::printf("\n%-28s %10s %8s\n", "median", "ms", "aim ms");
    for (const auto& [name, ms] : Medians()) {
      std::printf("%-28s %10.3f %8.1f\n", name.c_str(), ms, kAim_Ms);
    }
    std::printf("(recording in %s)\n", Folder().c_str());
  }
  g_Video_File->Close_File();
  Release_Video_File_Handler();
  Set_Dialog_Provider(previous);
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
