#pragma once
// What the benchmarks over the demo heat share: a clock whose waits take no time, the plan of a
// .qv3 recording of the heat's first frames, that recording opened as the program's, and the
// heat's lane marks.

#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/globals.h"
#include "platform/clock.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tools/demo_heat_scene.h"
#include "viewer/cls_lane.h"

namespace zv::bench {

// The real monotonic clock, moved on by every wait instead of waiting; the program's clock for
// as long as it lives.
class No_Wait_Clock final : public Clock_Source {
 public:
  No_Wait_Clock() : previous_(Set_Clock_Source(this)) {}
  ~No_Wait_Clock() override { Set_Clock_Source(previous_); }
  No_Wait_Clock(const No_Wait_Clock&) = delete;
  No_Wait_Clock& operator=(const No_Wait_Clock&) = delete;

  uint32_t Tick_Ms() override {
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    return static_cast<uint32_t>(real) + skipped_;
  }
  Local_Date_Time Now() override { return System_Clock_Source().Now(); }
  void Sleep_Ms(uint32_t ms) override { skipped_ += ms; }

 private:
  Clock_Source* previous_;
  uint32_t skipped_ = 0;
};

// The demo heat's first frames at JPEG quality 80, with its goal line in the header.
inline test::Recording_Plan Demo_Heat_Plan(int frames) {
  test::Recording_Plan plan;
  plan.width = demo::Width;
  plan.height = demo::Height;
  plan.frames = frames;
  plan.jpeg_options.quality = 80;
  const demo::Point top = demo::Goal_Top();
  const demo::Point bottom = demo::Goal_Bottom();
  plan.header.goal_x_1 = std::to_string(top.x);
  plan.header.goal_y_1 = std::to_string(top.y);
  plan.header.goal_x_2 = std::to_string(bottom.x);
  plan.header.goal_y_2 = std::to_string(bottom.y);
  plan.picture = [](int k) {
    static demo::Scene scene;
    QImage image(demo::Width, demo::Height, QImage::Format_RGB32);
    scene.Render(demo::First_Frame_Elapsed_Mill + demo::Frame_Mill * (k - 1), image);
    return test::Rgb_Picture::From(demo::Width, demo::Height, [&](int x, int y) {
      const QRgb p = image.pixel(x, y);
      return test::Rgb{static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                       static_cast<uint8_t>(qBlue(p))};
    });
  };
  return plan;
}

// The demo heat's first frames written into a folder of the benchmark's own and opened as the
// program's recording; closed, and the folder removed, when it goes.
class Open_Demo_Heat {
 public:
  Open_Demo_Heat(const std::string& bench_name, int frames)
      : folder_(std::filesystem::temp_directory_path() /
                (bench_name + "." + std::to_string(getpid()))),
        recording_(test::Make_Recording(Demo_Heat_Plan(frames))) {
    std::filesystem::create_directories(folder_);
    const std::string path = (folder_ / "heat.qv3").string();
    recording_.Write(path);
    Create_Video_File_Handler("obj_QV3_Player");
    g_Video_File->File_name(path);
    g_Video_File->Open_RGB_File();
  }
  ~Open_Demo_Heat() {
    g_Video_File->Close_File();
    Release_Video_File_Handler();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  Open_Demo_Heat(const Open_Demo_Heat&) = delete;
  Open_Demo_Heat& operator=(const Open_Demo_Heat&) = delete;

  // What was written, slot by slot.
  const test::Recording_Builder& Recording() const { return recording_; }

 private:
  std::filesystem::path folder_;
  test::Recording_Builder recording_;
};

// The heat's lane marks as the open path leaves them.
inline void Demo_Lane_Marks() {
  g_Lanes.clear();
  for (int lane = 1; lane <= demo::Lanes; ++lane) {
    Cls_lane mark;
    mark.Lane_number(static_cast<int16_t>(lane));
    mark.Lane_pos_X(demo::Lane_Mark(lane).x);
    mark.Lane_pos_Y(demo::Lane_Mark(lane).y);
    g_Lanes.push_back(mark);
  }
  g_Lane_Count = demo::Lanes;
}

}  // namespace zv::bench
