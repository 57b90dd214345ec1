// A field of a 720 x 576 interlaced JPEG recording on screen, beside the bare libturbojpeg
// decode of the same frames.
//
// The recording is the demo heat's first frames (tools/demo_heat_scene.h), each compressed as
// the capture side compresses (quality 80), put into a .qv3 file by the test recording builder.
// The handler steps through it as the viewer does, drawing every field scaled into a picture box
// of the frame's size:
//   new frame     the first field of the next frame: slot read, decode, line doubling, draw
//   second field  the second field of the frame on screen: line doubling and draw, no decode
// and, for comparison, the slot read with decoding alone and the same steps of a recording
// captured rotated. The same two steps also run whole, as the operator sees them: through the
// viewer's field display (Slider_play_Scroll) into a main window's picture box, with the overlay
// copied over the field and the field-number and time labels written. A table at the end gives
// each as a multiple of the bare decode, with the aim beside it, and the heap allocations per
// field made by the program's own code. Each step is also timed beside the bare decode of the
// same frame made just before it; the "paired" column gives the ratio of those pairs, which
// holds up on a machine busy with other work. With --benchmark_repetitions the table takes each
// step's median; a single run its best. Last, the two header reads of every field alone.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_program.h"
#include "bench/step_times.h"
#include "core/globals.h"
#include "recording/cls_videofile_handler.h"
#include "recording/draw_box.h"
#include "recording/jpeg_encode.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tools/demo_heat_scene.h"
#include "viewer/viewer.h"

// Every allocation through operator new is counted, so the table can say what a field costs in
// allocations once the surfaces have the frame's size.
namespace {
std::atomic<int64_t> g_Allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zv;

constexpr int kWidth = demo::Width;
constexpr int kHeight = demo::Height;
constexpr int kFrames = 50;
constexpr int32_t kStride = (3 * kWidth + 3) & ~3;

struct Recording {
  std::vector<std::vector<uint8_t>> jpegs;
  std::string plain_path;
  std::string rotated_path;
};

Recording& The_Recording() {
  static Recording recording = [] {
    Recording r;
    demo::Scene scene;
    std::vector<uint8_t> pixels(static_cast<size_t>(kStride) * kHeight);
    for (int frame = 1; frame <= kFrames; ++frame) {
      scene.Render_Frame(frame, pixels.data(), kStride);
      r.jpegs.push_back(Encode_JPEG(Bgr_Picture{pixels.data(), kWidth, kHeight, kStride}, 80));
    }
    size_t largest = 0;
    for (const auto& j : r.jpegs) largest = std::max(largest, j.size());

    test::Recording_Builder rec;
    rec.area_size = static_cast<int32_t>((largest + 5500) / 1000 * 1000);
    for (int frame = 1; frame <= kFrames; ++frame) {
      test::Slot_Plan slot;
      slot.capture_time = 1000000 + 40 * (frame - 1);
      slot.jpeg_quality = 80;
      slot.capture_x = kWidth;
      slot.capture_y = kHeight;
      slot.payload = r.jpegs[static_cast<size_t>(frame - 1)];
      rec.frame_slots.push_back(std::move(slot));
    }
    test::Header_Facts facts;
    facts.rgb_x = std::to_string(kWidth);
    facts.rgb_y = std::to_string(kHeight);
    facts.interlaced = "True";
    facts.sample_size = std::to_string(rec.Sample_Size());
    facts.image_size = std::to_string(rec.area_size);
    facts.num_frames = std::to_string(kFrames);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("frame_display_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    r.plain_path = (folder / "heat.qv3").string();
    r.rotated_path = (folder / "rotated.qv3").string();
    rec.Set_Header(facts);
    rec.Write(r.plain_path);
    facts.rotated = "t";
    rec.Set_Header(facts);
    rec.Write(r.rotated_path);
    return r;
  }();
  return recording;
}

void Remove_Recording() {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(The_Recording().plain_path).parent_path(), ec);
}

// The per-field allocations of each benchmark, for the table.
std::map<std::string, double>& Allocations_Per_Field() {
  static std::map<std::string, double> per_field;
  return per_field;
}

// libturbojpeg on its own, decoding the recording's frames into a buffer of the frame's size.
struct Bare_Decoder {
  tjhandle handle = tjInitDecompress();
  std::vector<uint8_t> target = std::vector<uint8_t>(static_cast<size_t>(kStride) * kHeight);
  ~Bare_Decoder() { tjDestroy(handle); }
  // Frame k (0-based) of the recording.
  bool Decode(size_t k) {
    const auto& jpeg = The_Recording().jpegs[k % The_Recording().jpegs.size()];
    const bool done = tjDecompress2(handle, jpeg.data(), jpeg.size(), target.data(), kWidth,
                                    kStride, kHeight, TJPF_BGR, TJFLAG_BOTTOMUP) == 0;
    benchmark::ClobberMemory();
    return done;
  }
};

void Bare_Decode(benchmark::State& state) {
  Bare_Decoder bare;
  size_t k = 0;
  for (auto _ : state) {
    if (!bare.Decode(k++)) {
      state.SkipWithError(tjGetErrorStr2(bare.handle));
      break;
    }
  }
}

// One row of the table: a step of the viewer, on the plain or the rotated recording, drawn into
// a box of the frame's size or into a larger one (scaled, as a window shows it).
struct Step {
  const char* name;
  double aim;  // as a multiple of the bare decode; 0: for comparison only
  bool rotated;
  bool larger_box;
};

// A handler on the recording, with every field of it drawn once, so its surfaces have the
// frame's size and the kernels library is bound.
struct Viewer {
  cls_VideoFile_handler handler;
  Image_Box box;
  explicit Viewer(const Step& step)
      : box(step.larger_box ? 1080 : (step.rotated ? kHeight : kWidth),
            step.larger_box ? 864 : (step.rotated ? kWidth : kHeight)) {
    handler.File_name(step.rotated ? The_Recording().rotated_path : The_Recording().plain_path);
    handler.Open_RGB_File();
    for (int32_t field = 1; field <= 2 * kFrames; ++field) handler.Draw_RGB_Field(field, box);
  }
};

void Note_Allocations(benchmark::State& state, const Step& step, int64_t allocations) {
  if (state.iterations() == 0) return;
  Allocations_Per_Field()[step.name] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void Slot_Read_And_Decode(benchmark::State& state, const Step* step) {
  Viewer v(*step);
  int16_t frame = 0;
  const int64_t before = g_Allocations.load();
  for (auto _ : state) {
    frame = static_cast<int16_t>(frame % kFrames + 1);
    v.handler.Read_RGB_sample(frame, true);
  }
  Note_Allocations(state, *step, g_Allocations.load() - before);
}

void New_Frame(benchmark::State& state, const Step* step) {
  Viewer v(*step);
  int32_t field = -1;
  const int64_t before = g_Allocations.load();
  for (auto _ : state) {
    field = (field + 2) % (2 * kFrames);
    v.handler.Draw_RGB_Field(field, v.box);
  }
  Note_Allocations(state, *step, g_Allocations.load() - before);
  if (g_Sample_Read_Error) state.SkipWithError("the slot read failed");
}

void Second_Field(benchmark::State& state, const Step* step) {
  Viewer v(*step);
  int32_t field = -1;
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field = (field + 2) % (2 * kFrames);
    v.handler.Draw_RGB_Field(field, v.box);
    state.ResumeTiming();
    const int64_t before = g_Allocations.load();
    v.handler.Draw_RGB_Field(field + 1, v.box);
    allocations += g_Allocations.load() - before;
  }
  Note_Allocations(state, *step, allocations);
}

// The header reads every field makes (the heat's start time and start counter), looked up in the
// document as it is now.
void Heat_Start_Reads(benchmark::State& state, const Step* step) {
  Viewer v(*step);
  int64_t sum = 0;
  const int64_t before = g_Allocations.load();
  for (auto _ : state) {
    sum += v.handler.RGB_startmill();
    sum += v.handler.Start_HDMI_events(1);
    benchmark::DoNotOptimize(sum);
  }
  Note_Allocations(state, *step, g_Allocations.load() - before);
}

// A main window as the field display sees it, keeping its labels in texts of their own that are
// long enough from the start, so the window itself costs a field no allocation.
class Bench_Window final : public Viewer_window {
 public:
  Bench_Window() : box_(kWidth, kHeight) {
    for (Label& label : labels_) label.text.reserve(64);
    g_Viewer_window = this;
  }
  ~Bench_Window() override { g_Viewer_window = nullptr; }

  void Set_text(std::string_view control, const std::string& text) override {
    if (Label* label = Find(control)) label->text.assign(text);
  }
  std::string Text(std::string_view control) const override {
    for (const Label& label : labels_) {
      if (label.name == control) return label.text;
    }
    return {};
  }
  int32_t Text_colour(std::string_view) const override { return 0; }
  bool Checked(std::string_view) const override { return false; }
  void Set_checked(std::string_view, bool) override {}
  void Set_enabled(std::string_view, bool) override {}
  void Set_visible(std::string_view, bool) override {}
  int32_t Slider_value() const override { return value_; }
  void Set_slider_value(int32_t value) override { value_ = value; }
  int32_t Slider_min() const override { return 1; }
  int32_t Slider_max() const override { return 2 * kFrames; }
  void Set_slider_range(int32_t, int32_t) override {}
  bool Slider_has_focus() const override { return true; }
  bool Slider_visible() const override { return true; }
  void Slider_set_focus() override {}
  Draw_Box& Picture_large() override { return box_; }
  void Picture_refresh() override {}
  Results_rows* Results() override { return nullptr; }
  void Popup_menu_Result() override {}
  bool Visible() const override { return true; }
  void Print_Place_string(const std::string&) override {}
  void Handle_Print_results() override {}
  void Handle_Print_Single() override {}
  void Handle_Print_Series() override {}
  void Print_Series_HD() override {}
  void Set_slider_small_change(int32_t) override {}
  void Set_picture_pointer(bool) override {}
  void Arrange_Layout(bool) override {}

 private:
  struct Label {
    std::string_view name;
    std::string text;
  };
  Label* Find(std::string_view control) {
    for (Label& label : labels_) {
      if (label.name == control) return &label;
    }
    return nullptr;
  }
  Label labels_[3] = {{"Lbl_frameno", {}}, {"lbl_elapsed_time", {}}, {"Lbl_delta_time", {}}};
  Image_Box box_;
  int32_t value_ = 1;
};

// The program's handler on the plain recording, the window, and the overlay made for the
// recording's picture (goal line and eight lane marks), every field shown once.
struct Shown_Viewer {
  Bench_Window window;
  Shown_Viewer() {
    if (!g_Video_File) Create_Video_File_Handler("obj_QV3_Player");
    g_Video_File->File_name(The_Recording().plain_path);
    g_Video_File->Open_RGB_File();
    g_Pict_Width = static_cast<int16_t>(kWidth);
    g_Pict_Height = static_cast<int16_t>(kHeight);
    g_File_Goal_Line = {kWidth / 2, 0, kWidth / 2, kHeight - 1};
    g_Lanes.assign(8, Cls_lane{});
    for (int16_t lane = 1; lane <= 8; ++lane) {
      Cls_lane& mark = g_Lanes[static_cast<size_t>(lane - 1)];
      mark.Lane_number(lane);
      mark.Lane_pos_X(40);
      mark.Lane_pos_Y(60 * lane);
    }
    g_Lane_Count = 8;
    Create_obj_Graphics();
    Clear_Graphics();
    Draw_Graphics(true, false);
    Show(1);
    for (int32_t field = 1; field <= 2 * kFrames; ++field) Show(field);
  }
  ~Shown_Viewer() {
    g_Video_File->Close_File();
    g_Lanes.clear();
    g_Lane_Count = 0;
  }
  void Show(int32_t field) {
    window.Set_slider_value(field);
    Slider_play_Scroll();
  }
};

void Shown_New_Frame(benchmark::State& state, const Step* step) {
  Shown_Viewer v;
  int32_t field = -1;
  const int64_t before = g_Allocations.load();
  for (auto _ : state) {
    field = (field + 2) % (2 * kFrames);
    v.Show(field);
  }
  Note_Allocations(state, *step, g_Allocations.load() - before);
  if (g_Sample_Read_Error) state.SkipWithError("the slot read failed");
}

void Shown_Second_Field(benchmark::State& state, const Step* step) {
  Shown_Viewer v;
  int32_t field = -1;
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field = (field + 2) % (2 * kFrames);
    v.Show(field);
    state.ResumeTiming();
    const int64_t before = g_Allocations.load();
    v.Show(field + 1);
    allocations += g_Allocations.load() - before;
  }
  Note_Allocations(state, *step, allocations);
}

// The steps again, each timed beside the bare decode of the frame it shows, made just before it,
// with the ratio of the pair: the figure that holds up while other programs share the machine.

// The 0-based frame of a 1-based field number.
size_t Frame_Of(int32_t field) { return static_cast<size_t>((field - 1) / 2); }

void Paired_Slot_Read(benchmark::State& state, const Step* step) {
  Viewer v(*step);
  Bare_Decoder bare;
  bench::Paired_Timer pairs(state);
  int16_t frame = 0;
  for (auto _ : state) {
    frame = static_cast<int16_t>(frame % kFrames + 1);
    if (!pairs.Pair([&] { return bare.Decode(static_cast<size_t>(frame - 1)); },
                    [&] { v.handler.Read_RGB_sample(frame, true); })) {
      state.SkipWithError(tjGetErrorStr2(bare.handle));
      break;
    }
  }
}

// Each field shown by `shown`: the handler's draw or the viewer's display.
template <class Shown>
void Paired_Fields(benchmark::State& state, Shown& shown, bool second_field) {
  Bare_Decoder bare;
  bench::Paired_Timer pairs(state);
  int32_t field = -1;
  for (auto _ : state) {
    field = (field + 2) % (2 * kFrames);
    if (second_field) shown(field);
    const int32_t drawn = second_field ? field + 1 : field;
    if (!pairs.Pair([&] { return bare.Decode(Frame_Of(field)); }, [&] { shown(drawn); })) {
      state.SkipWithError(tjGetErrorStr2(bare.handle));
      break;
    }
  }
  if (g_Sample_Read_Error) state.SkipWithError("the slot read failed");
}

void Paired_Drawn(benchmark::State& state, const Step* step, bool second_field) {
  Viewer v(*step);
  auto draw = [&v](int32_t field) { v.handler.Draw_RGB_Field(field, v.box); };
  Paired_Fields(state, draw, second_field);
}

void Paired_New_Frame(benchmark::State& state, const Step* step) {
  Paired_Drawn(state, step, false);
}
void Paired_Second_Field(benchmark::State& state, const Step* step) {
  Paired_Drawn(state, step, true);
}

void Paired_Shown(benchmark::State& state, bool second_field) {
  Shown_Viewer v;
  auto show = [&v](int32_t field) { v.Show(field); };
  Paired_Fields(state, show, second_field);
}

void Paired_Shown_New_Frame(benchmark::State& state) { Paired_Shown(state, false); }
void Paired_Shown_Second_Field(benchmark::State& state) { Paired_Shown(state, true); }

std::string Paired_Name(const char* step) { return std::string(step) + ", paired"; }

// The new frame, the second field and the slot read, as the table lists them. The box of the
// frame's size shows a field pixel for pixel (the turned one, for the rotated recording); the
// larger box, 1080 x 864, scales it as a window does.
const Step kSlot_Read = {"slot read + decode", 0, false, false};
const Step kNew_Frames[] = {
    {"new frame", 1.25, false, false},
    {"new frame, larger box", 1.25, false, true},
    {"rotated new frame", 0, true, false},
};
const Step kSecond_Fields[] = {
    {"second field", 0.25, false, false},
    {"second field, larger box", 0.25, false, true},
    {"rotated second field", 0, true, false},
};
// The whole display of a field: handler, overlay and labels.
const Step kShown_New_Frame = {"new frame, shown", 1.2, false, false};
const Step kShown_Second_Field = {"second field, shown", 0.15, false, false};
const Step kHeat_Start_Reads = {"heat start reads", 0, false, false};

// The console report as usual, then every step against the bare decode in one table.
class Side_By_Side : public zv::bench::Step_Times_Reporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::map<std::string, double> times = Times();
    const std::map<std::string, double> paired = Ratios();
    const auto bare = times.find("bare decode");
    if (bare == times.end()) return;
    std::printf("\n%-26s %10s %10s %7s %7s %5s %12s\n", "per field", "ms", "decode ms", "ratio",
                "paired", "aim", "allocations");
    std::vector<const Step*> rows = {&kSlot_Read};
    for (size_t i = 0; i < std::size(kNew_Frames); ++i) {
      rows.push_back(&kNew_Frames[i]);
      rows.push_back(&kSecond_Fields[i]);
    }
    rows.push_back(&kShown_New_Frame);
    rows.push_back(&kShown_Second_Field);
    rows.push_back(&kHeat_Start_Reads);
    // A step run only alone or only paired (a filter) shows "-" for what it lacks.
    const auto figure = [](bool known, double value, const char* format) {
      char text[32] = "-";
      if (known) std::snprintf(text, sizeof text, format, value);
      return std::string(text);
    };
    for (const Step* row : rows) {
      const auto it = times.find(row->name);
      const auto p = paired.find(Paired_Name(row->name));
      if (it == times.end() && p == paired.end()) continue;
      const bool alone = it != times.end();
      const double seconds = alone ? it->second : 0;
      const auto allocs = Allocations_Per_Field().find(row->name);
      const bool counted = allocs != Allocations_Per_Field().end();
      std::printf("%-26s %10s %10.3f %7s %7s %5s %12s\n", row->name,
                  figure(alone, seconds * 1e3, "%.3f").c_str(), bare->second * 1e3,
                  figure(alone, seconds / bare->second, "%.2f").c_str(),
                  figure(p != paired.end(), p == paired.end() ? 0 : p->second, "%.2f").c_str(),
                  figure(row->aim > 0, row->aim, "%.2f").c_str(),
                  figure(counted, counted ? allocs->second : 0, "%.2f").c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The demo scene draws its bow numbers with a font: the painting side of Qt, no screen.
  bench::Viewer_Bench_Program program(argc, argv);
  The_Recording();

  benchmark::RegisterBenchmark("bare decode", Bare_Decode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kSlot_Read.name, Slot_Read_And_Decode, &kSlot_Read)
      ->Unit(benchmark::kMillisecond);
  for (const Step& step : kNew_Frames) {
    benchmark::RegisterBenchmark(step.name, New_Frame, &step)->Unit(benchmark::kMillisecond);
  }
  for (const Step& step : kSecond_Fields) {
    benchmark::RegisterBenchmark(step.name, Second_Field, &step)->Unit(benchmark::kMillisecond);
  }

  benchmark::RegisterBenchmark(kShown_New_Frame.name, Shown_New_Frame, &kShown_New_Frame)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kShown_Second_Field.name, Shown_Second_Field, &kShown_Second_Field)
      ->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark(kHeat_Start_Reads.name, Heat_Start_Reads, &kHeat_Start_Reads)
      ->Unit(benchmark::kMicrosecond);

  const auto paired = [](const Step& step, auto function, auto... step_argument) {
    benchmark::RegisterBenchmark(Paired_Name(step.name).c_str(), function, step_argument...)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  paired(kSlot_Read, Paired_Slot_Read, &kSlot_Read);
  for (const Step& step : kNew_Frames) paired(step, Paired_New_Frame, &step);
  for (const Step& step : kSecond_Fields) paired(step, Paired_Second_Field, &step);
  paired(kShown_New_Frame, Paired_Shown_New_Frame);
  paired(kShown_Second_Field, Paired_Shown_Second_Field);

  Side_By_Side reporter;
  if (!bench::Viewer_Bench_Program::Run(argc, argv, &reporter)) return 1;
  Release_Video_File_Handler();
  Remove_Recording();
  return 0;
}
