// A field of a PAL DV25 recording (.dv) on screen, beside the bare libavcodec decoder call for
// the same frames.
//
// The frames are the demo heat's first frames (tools/demo_heat_scene.h), each made into a DV25
// frame by the DV decoding layer's encoder, written one after the other into a raw .dv file.
// The handler steps through it drawing every field into a picture box of the frame's size:
//   new frame     the first field of the next frame: frame read, decode, line doubling, draw
//   second field  the second field of the frame on screen: frame read, line doubling, draw
// with the line-doubled field (Draw_field_3) and the row-copied one (Draw_Field), and for
// comparison the decoding layer's decode alone (decode and colour conversion). The bare decode
// sends the same frames, already in memory, to a dvvideo decoder of its own, one thread, as the
// layer's is. A table at the end gives each as a multiple of the bare decode with the aim
// beside it; with --benchmark_repetitions it takes each step's median, a single run its best.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/step_times.h"
#include "recording/cdibsection.h"
#include "recording/cls_videofile_handler.h"
#include "recording/draw_box.h"
#include "recording/dv_decode.h"
#include "tools/demo_heat_scene.h"

namespace {

using namespace zv;

constexpr int kFrames = 25;
constexpr int32_t kStride = 3 * demo::Width;

struct Recording {
  std::vector<std::vector<uint8_t>> frames;
  std::string path;
};

Recording& The_Recording() {
  static Recording recording = [] {
    Recording r;
    demo::Scene scene;
    std::vector<uint8_t> pixels(static_cast<size_t>(kStride) * demo::Height);
    std::vector<uint8_t> file;
    for (int frame = 1; frame <= kFrames; ++frame) {
      scene.Render_Frame(frame, pixels.data(), kStride);
      r.frames.push_back(
          DV_Encode_Frame(Bgr_Picture{pixels.data(), demo::Width, demo::Height, kStride}));
      file.insert(file.end(), r.frames.back().begin(), r.frames.back().end());
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dv_field_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    r.path = (folder / "heat.dv").string();
    std::FILE* out = std::fopen(r.path.c_str(), "wb");
    if (out) {
      std::fwrite(file.data(), 1, file.size(), out);
      std::fclose(out);
    }
    return r;
  }();
  return recording;
}

void Remove_Recording() {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(The_Recording().path).parent_path(), ec);
}

// A dvvideo decoder of its own, one thread as the layer's, with every frame of the recording in
// a packet ready to send.
struct Bare_Decoder {
  AVCodecContext* context = nullptr;
  AVFrame* frame = av_frame_alloc();
  std::vector<AVPacket*> packets;
  bool ready = false;
  Bare_Decoder() {
    const AVCodec* dv = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    context = avcodec_alloc_context3(dv);
    context->thread_count = 1;
    for (const auto& bytes : The_Recording().frames) {
      AVPacket* packet = av_packet_alloc();
      av_new_packet(packet, static_cast<int>(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), packet->data);
      packets.push_back(packet);
    }
    ready = avcodec_open2(context, dv, nullptr) == 0;
  }
  ~Bare_Decoder() {
    for (AVPacket*& packet : packets) av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
  // Frame k (0-based) of the recording.
  bool Decode(size_t k) {
    if (avcodec_send_packet(context, packets[k % packets.size()]) < 0 ||
        avcodec_receive_frame(context, frame) < 0) {
      return false;
    }
    benchmark::DoNotOptimize(frame->data[0][0]);
    av_frame_unref(frame);
    return true;
  }
};

void Bare_Decode(benchmark::State& state) {
  Bare_Decoder bare;
  if (!bare.ready) state.SkipWithError("no DV decoder");
  size_t k = 0;
  for (auto _ : state) {
    if (!bare.Decode(k++)) {
      state.SkipWithError("the decoder refused a frame");
      break;
    }
  }
}

void Layer_Decode(benchmark::State& state) {
  const Recording& r = The_Recording();
  DV_Decoder decoder;
  cDIBSection surface;
  size_t k = 0;
  for (auto _ : state) {
    const auto& bytes = r.frames[k++ % r.frames.size()];
    if (!decoder.Decode(bytes.data(), bytes.size(), surface)) {
      state.SkipWithError("the layer refused a frame");
      break;
    }
    benchmark::ClobberMemory();
  }
}

// One way of drawing a field: the line-doubled one or the row copies.
struct Drawing {
  const char* new_frame;
  const char* second_field;
  bool row_copies;
};

const Drawing kDrawings[] = {
    {"new frame", "second field", false},
    {"new frame, row copies", "second field, row copies", true},
};

// A handler on the recording, every field drawn once, so its surfaces have the frame's size
// and the kernels library is bound.
struct Viewer {
  cls_VideoFile_handler handler;
  Image_Box box{demo::Width, demo::Height};
  const Drawing& drawing;
  explicit Viewer(const Drawing& d) : drawing(d) {
    handler.Open_File(The_Recording().path);
    for (int32_t field = 1; field <= 2 * kFrames; ++field) Draw(field);
  }
  ~Viewer() { handler.Close_File(); }
  void Draw(int32_t field) {
    if (drawing.row_copies) {
      handler.Draw_Field(field, box, 0, 1);
    } else {
      handler.Draw_field_3(field, box, 0, 1, 0);
    }
  }
};

void New_Frame(benchmark::State& state, const Drawing* drawing) {
  Viewer v(*drawing);
  int32_t field = -1;
  const int64_t decodes = v.handler.DV_Decodes();
  for (auto _ : state) {
    field = (field + 2) % (2 * kFrames);
    v.Draw(field);
  }
  if (v.handler.DV_Decodes() - decodes != static_cast<int64_t>(state.iterations())) {
    state.SkipWithError("a frame was not decoded once");
  }
}

void Second_Field(benchmark::State& state, const Drawing* drawing) {
  Viewer v(*drawing);
  int32_t field = -1;
  const int64_t decodes = v.handler.DV_Decodes();
  for (auto _ : state) {
    state.PauseTiming();
    field = (field + 2) % (2 * kFrames);
    v.Draw(field);
    state.ResumeTiming();
    v.Draw(field + 1);
  }
  if (v.handler.DV_Decodes() - decodes != static_cast<int64_t>(state.iterations())) {
    state.SkipWithError("a frame was not decoded once");
  }
}

// The same steps, each timed beside the bare decode of the same frame made just before it, with
// the median ratio of the pairs.
void Paired(benchmark::State& state, const Drawing* drawing, bool second_field) {
  Viewer v(*drawing);
  Bare_Decoder bare;
  bench::Paired_Timer pairs(state);
  int32_t field = -1;
  for (auto _ : state) {
    field = (field + 2) % (2 * kFrames);
    if (second_field) v.Draw(field);
    if (!pairs.Pair([&] { return bare.Decode(static_cast<size_t>(field / 2)); },
                    [&] { v.Draw(second_field ? field + 1 : field); })) {
      state.SkipWithError("the decoder refused a frame");
      break;
    }
  }
}

void Paired_New_Frame(benchmark::State& state, const Drawing* drawing) {
  Paired(state, drawing, false);
}
void Paired_Second_Field(benchmark::State& state, const Drawing* drawing) {
  Paired(state, drawing, true);
}

std::string Paired_Name(const char* step) { return std::string(step) + ", paired"; }

struct Row {
  const char* name;
  double aim;  // as a multiple of the bare decode; 0: for comparison only
};

const Row kRows[] = {
    {"layer decode", 0},
    {kDrawings[0].new_frame, 1.3},
    {kDrawings[0].second_field, 0.2},
    {kDrawings[1].new_frame, 1.3},
    {kDrawings[1].second_field, 0.2},
};

// The console report as usual, then every step against the bare decode in one table: its
// time over the bare decode's, and the ratio measured beside the decode (paired).
class Side_By_Side : public bench::Step_Times_Reporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::map<std::string, double> times = Times();
    const std::map<std::string, double> paired = Ratios();
    const auto bare = times.find("bare decode");
    if (bare == times.end()) return;
    std::printf("\n%-26s %10s %10s %7s %7s %5s\n", "per field", "ms", "decode ms", "ratio",
                "paired", "aim");
    for (const Row& row : kRows) {
      const auto it = times.find(row.name);
      if (it == times.end()) continue;
      char aim[16] = "-";
      if (row.aim > 0) std::snprintf(aim, sizeof aim, "%.2f", row.aim);
      char pair[16] = "-";
      const auto p = paired.find(Paired_Name(row.name));
      if (p != paired.end()) std::snprintf(pair, sizeof pair, "%.2f", p->second);
      std::printf("%-26s %10.3f %10.3f %7.2f %7s %5s\n", row.name, it->second * 1e3,
                  bare->second * 1e3, it->second / bare->second, pair, aim);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The demo scene draws its bow numbers with a font: the painting side of Qt, no screen.
  bench::Viewer_Bench_Program program(argc, argv);
  if (The_Recording().frames.back().size() != 144000) {
    std::fprintf(stderr, "The DV encoder made no frames.\n");
    Remove_Recording();
    return 1;
  }

  benchmark::RegisterBenchmark("bare decode", Bare_Decode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layer decode", Layer_Decode)->Unit(benchmark::kMillisecond);
  for (const Drawing& d : kDrawings) {
    benchmark::RegisterBenchmark(d.new_frame, New_Frame, &d)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(d.second_field, Second_Field, &d)->Unit(benchmark::kMillisecond);
  }
  for (const Drawing& d : kDrawings) {
    benchmark::RegisterBenchmark(Paired_Name(d.new_frame).c_str(), Paired_New_Frame, &d)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Paired_Name(d.second_field).c_str(), Paired_Second_Field, &d)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    Remove_Recording();
    return 1;
  }
  Side_By_Side reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Remove_Recording();
  return 0;
}
