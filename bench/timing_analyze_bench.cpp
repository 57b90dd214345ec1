// "File timing analyze" on a recording of 16383 frames: its slot reads beside the bare pread of
// the slots' fixed parts, and its drawing beside the 5 ms aim.
//
// The recording is made with the test recording builder: one 160 x 120 JPEG frame repeated in
// every slot (the analysis never reads the pictures, so their content does not matter, only the
// slots' size), capture intervals around 40 ms. The reference reads the 44-byte fixed part of
// each slot with one pread on a descriptor of its own. The pairs are timed one beside the other
// (bench/step_times.h), so the ratio holds on a machine busy with other work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/step_times.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "viewer/canvas_box.h"
#include "viewer/form_qv3_timing.h"
#include "viewer/timing_analysis.h"

namespace {

using namespace zv;

constexpr int kFrames = 16383;
constexpr double kRead_Aim = 2.0;
constexpr double kDraw_Aim_Ms = 5.0;

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() /
         ("timing_analyze_bench." + std::to_string(getpid()));
}

std::string Make_Recording() {
  test::Recording_Plan plan;
  plan.width = 160;
  plan.height = 120;
  plan.frames = 1;
  test::Recording_Builder rec = test::Make_Recording(plan);
  const test::Slot_Plan first = rec.frame_slots.front();
  rec.frame_slots.assign(kFrames, first);
  for (int k = 0; k < kFrames; ++k) {
    test::Slot_Plan& slot = rec.frame_slots[static_cast<size_t>(k)];
    slot.capture_delta = 38 + k % 5;
    slot.capture_time = plan.first_capture_time + 40 * k;
    slot.event_counter = plan.first_event_counter + k;
  }
  plan.header.num_frames = std::to_string(kFrames);
  plan.header.sample_size = std::to_string(rec.Sample_Size());
  plan.header.image_size = std::to_string(rec.area_size);
  plan.header.rgb_x = "160";
  plan.header.rgb_y = "120";
  rec.Set_Header(plan.header);
  std::filesystem::create_directories(Folder());
  const std::string path = (Folder() / "heat.qv3").string();
  rec.Write(path);
  return path;
}

// The fixed parts of every slot, one pread each.
bool Bare_Fixed_Parts(int fd, int32_t sample_size) {
  uint8_t fixed[44];
  int64_t sum = 0;
  for (int k = 0; k < kFrames; ++k) {
    const off_t offset = 32016 + static_cast<off_t>(k) * sample_size;
    if (pread(fd, fixed, sizeof fixed, offset) != static_cast<ssize_t>(sizeof fixed)) return false;
    sum += fixed[12];
  }
  benchmark::DoNotOptimize(sum);
  return true;
}

double g_Read_Ratio = 0;
double g_Read_Ms = 0;
double g_Draw_Ms = 0;

void Slot_Reads(benchmark::State& state) {
  const int fd = open(g_Video_File->File_name().c_str(), O_RDONLY);
  const int32_t sample_size = static_cast<int32_t>(
      (std::filesystem::file_size(g_Video_File->File_name()) - 32016) / kFrames);
  bench::Paired_Timer timer(state);
  int32_t counted = 0;
  for (auto _ : state) {
    timer.Pair([&] { return Bare_Fixed_Parts(fd, sample_size); },
               [&] {
                 const Timing_Histogram histogram = Count_Capture_Deltas(*g_Video_File);
                 counted = histogram.Slots - histogram.Odd_Slots;
               });
  }
  close(fd);
  if (counted != kFrames) state.SkipWithError("not every slot was counted");
}

void Drawing(benchmark::State& state) {
  const Timing_Histogram histogram = Count_Capture_Deltas(*g_Video_File);
  Form_QV3_Timing& form = Timing_Form();
  form.show();
  Canvas_Box& picture = form.Picture_timing();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Draw_Timing_Histogram(picture.Painter(), picture.Scale_Size(), histogram);
    picture.Refresh();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  form.hide();
}

class Report final : public bench::Step_Times_Reporter {
 public:
  // The table of the steps beside their aims, once the runs are done.
  void Print_Table() const {
    g_Read_Ms = 1000 * Time_Of("slot reads");
    g_Read_Ratio = Ratio_Of("slot reads");
    g_Draw_Ms = 1000 * Time_Of("drawing");
    std::printf("\n%-44s %10s %8s %6s\n", "step", "ms", "ratio", "aim");
    std::printf("%-44s %10.2f %8.2f %6.1f\n", "slot reads of 16383 frames (x bare pread)",
                g_Read_Ms, g_Read_Ratio, kRead_Aim);
    std::printf("%-44s %10.3f %8.2f %6.1f\n", "drawing (ms, aim in ms)", g_Draw_Ms,
                g_Draw_Ms / kDraw_Aim_Ms, kDraw_Aim_Ms);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::Viewer_Bench_Program program(argc, argv);
  Create_Video_File_Handler("obj_QV3_Player");
  test::Fake_Viewer_Window window(160, 120);
  g_Video_File->File_name(Make_Recording());
  g_Video_File->Open_RGB_File();

  benchmark::RegisterBenchmark("slot reads", Slot_Reads)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(21);
  benchmark::RegisterBenchmark("drawing", Drawing)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(50);
  Report report;
  if (!bench::Viewer_Bench_Program::Run(argc, argv, &report)) return 1;
  report.Print_Table();

  g_Video_File->Close_File();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
