// make_demo_recording [--marathon] <recording.qv3>: writes the demo heat (tools/demo_heat_scene.h)
// with the program's own capture-side writer: a new header with the goal line, the lane marks
// locked for the heat, the heat ID and the heat start, the slot size chosen from sample frames,
// then 250 interlaced JPEG frames with their capture clocks, and the last capture time. Prints
// the boats' finish moments, which a timekeeper should find.
//
// make_demo_recording [--marathon] --file-name prints the name the demo goes by, as a capture
// program names a heat's recording: "Heat", the heat ID and "_" lead it, which is where the
// program reads the heat number of its exports and frame pictures from. ./run.sh asks for it.
//
// With --marathon the header marks a marathon recording: the program opens it with the heat
// registration and set-time windows, and each field shows its capture time of day. The boats
// are then competitors crossing the line; their times of day are printed.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/frame_buffer_rgb.h"
#include "recording/jpeg_encode.h"
#include "tools/demo_heat_scene.h"

namespace {

using namespace zv;
namespace demo = zv::demo;

constexpr int16_t Quality = 80;
constexpr int32_t Stride = (3 * demo::Width + 3) & ~3;
constexpr int32_t Frame_Bytes = Stride * demo::Height;

int32_t Capture_Mill(int frame) { return demo::Capture_Mill_Base + (frame - 1) * demo::Frame_Mill; }
int32_t Capture_Local(int frame) { return demo::Local_Mill_Base + (frame - 1) * demo::Frame_Mill; }
int32_t Capture_Events(int frame) { return demo::Events_Base + frame - 1; }

bool g_Demo_Marathon = false;

// The heat as the capture program records it: its ID in the header, and in the file name after
// "Heat" and before the next "_" (here the start's hour and minute follow), so that the results
// window's exports are named "ZQ_Result_Heat1" whichever of the two they are named from.
constexpr const char* Heat_ID = "1";
std::string Demo_File_Name() {
  return g_Demo_Marathon ? "marathon_demo.qv3" : std::string("Demo_Heat") + Heat_ID + "_1429.qv3";
}

void Store_Race_Facts(cls_VideoFile_handler& handler) {
  Cls_XML_header& hdr = handler.Header();
  if (g_Demo_Marathon) {
    hdr.Event_name("Demo marathon, K1 10 km");
    hdr.File_comment1("Demo marathon: eight kayaks, times of day printed by make_demo_recording");
  } else {
    hdr.Event_name("Demo regatta, K1 200 m");
    hdr.File_comment1("Demo heat: eight kayaks, finish moments printed by make_demo_recording");
  }
  const demo::Point top = demo::Goal_Top();
  const demo::Point bottom = demo::Goal_Bottom();
  hdr.Set_Goalline(top.x, top.y, bottom.x, bottom.y);
  hdr.Show_goalline(true);
  hdr.Num_Lanes(demo::Lanes);
  hdr.Start_lane(1);
  // A marathon has no lanes to mark; the marks stay in the header but are not shown.
  hdr.Lanes_Visible(!g_Demo_Marathon);
  // The capture program locks the marks once they are set for the heat; only on locked marks
  // does a click take a lane's time or open its popup (did not start, did not finish,
  // disqualified). The marathon's hidden marks stay unlocked: a click on one does neither.
  hdr.Lanes_locked(!g_Demo_Marathon);
  for (int lane = 1; lane <= demo::Lanes; ++lane) {
    const demo::Point mark = demo::Lane_Mark(lane);
    hdr.Lane_pos(static_cast<int16_t>(lane), mark.x, mark.y);
  }
  hdr.heat_id(1, Heat_ID);
  // The heat started First_Frame_Elapsed_Mill before frame 1, on every clock the slots carry.
  hdr.Start_PC_mill(1, Capture_Mill(1) - demo::First_Frame_Elapsed_Mill);
  hdr.Start_HDMI_events(1, Capture_Events(1) - demo::First_Frame_Elapsed_Mill / demo::Frame_Mill);
  hdr.Start_local_mill(1, Capture_Local(1) - demo::First_Frame_Elapsed_Mill);
  handler.Measured_fps(25);
}

std::string Seconds(int32_t mill) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", mill / 1000, mill % 1000);
  return text;
}

void Make(const std::string& path) {
  demo::Scene scene;
  cls_VideoFile_handler handler;
  handler.File_name(path);
  handler.Cropped_X(demo::Width);
  handler.Cropped_Y(demo::Height);
  handler.RGB_interlaced(true);
  handler.RGB_Rotated(false);
  handler.Initial_Quality(Quality);
  // The top delimiter at the water's edge, where the goal line begins.
  handler.RGB_Topdelim_Y(static_cast<int16_t>(demo::Goal_Top().y));
  handler.Initiate_QV3_File(path);
  Store_Race_Facts(handler);

  // The slot size comes from three captured frames, as the capture program chose it.
  g_Video_Buffers.Clear();
  for (int frame = 1; frame <= demo::Frames; ++frame) {
    auto buffer = std::make_unique<CVideobuff_RGB>();
    buffer->PutTimestamp(Capture_Mill(frame), Capture_Local(frame),
                         frame == 1 ? 0 : demo::Frame_Mill);
    g_Video_Buffers.Add(std::move(buffer));
  }
  for (int frame : {demo::Frames - 1, int{CInt(demo::Frames / 2.0)}, 2}) {
    CVideobuff_RGB& buffer = g_Video_Buffers.Item(frame);
    buffer.RGB_Length(Frame_Bytes);
    scene.Render_Frame(frame, buffer.RGB_Buffer_Address(), Stride);
  }
  handler.Calculate_Compressed_Size(g_Video_Buffers);
  g_Video_Buffers.Clear();

  // The frames, compressed as they come (the way a capture card with its own encoder delivers
  // them) and appended with their clocks and event counters.
  handler.Open_qv3_for_Append();
  std::vector<uint8_t> pixels(Frame_Bytes);
  std::vector<uint8_t> jpeg(1000000);
  for (int frame = 1; frame <= demo::Frames; ++frame) {
    scene.Render_Frame(frame, pixels.data(), Stride);
    const Bgr_Picture picture{pixels.data(), demo::Width, demo::Height, Stride};
    int16_t quality = Quality;
    std::vector<uint8_t> encoded = Encode_JPEG(picture, quality);
    while (static_cast<int32_t>(encoded.size()) > handler.Area_Size() &&
           Lowered_JPEG_Quality(quality) != quality) {
      quality = Lowered_JPEG_Quality(quality);
      encoded = Encode_JPEG(picture, quality);
    }
    handler.Append_Compressed_RGB_Frame(
        Capture_Local(frame), Capture_Mill(frame), frame == 1 ? 0 : demo::Frame_Mill, quality,
        static_cast<int32_t>(encoded.size()), encoded.data(), Capture_Events(frame));
    if (handler.RGB_frames_appended() != frame) {
      Raise(vberr::Subscript_Out_Of_Range, "frame " + std::to_string(frame) + " not written");
    }
  }
  // The capture program notes when its last frame came in; the exports show it as a time of day.
  handler.Header().Last_Capture_time(std::to_string(Capture_Local(demo::Frames)));
  handler.Close_File();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--marathon") {
    g_Demo_Marathon = true;
    args.erase(args.begin());
  }
  if (args.size() == 1 && args.front() == "--file-name") {
    std::printf("%s\n", Demo_File_Name().c_str());
    return 0;
  }
  // An option it does not know (--help among them) is no file name to write a recording to.
  if (args.size() != 1 || args.front().rfind("-", 0) == 0) {
    std::fprintf(stderr,
                 "usage: make_demo_recording [--marathon] <recording.qv3>\n"
                 "       make_demo_recording [--marathon] --file-name\n");
    return 2;
  }
  // The bow numbers are drawn with a font, which needs the painting side of Qt but no screen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);

  // As start-up sets them: new headers carry the race section, new recordings quality 80.
  g_Race_Header = true;
  g_JPEG_Quality = 80;
  // The header of a recording made in marathon mode says so.
  g_Marathon_Mode = g_Demo_Marathon;
  // Errors are not trapped here: the first one ends the tool with its message.
  g_Compiled = false;

  const std::filesystem::path target = args.front();
  // Written beside the target and renamed over it when complete, so that an interrupted run
  // never leaves a half recording that ./run.sh would take for a finished one.
  // The writer keeps a header up to date only for a .qv3 name, so the part file keeps it.
  std::filesystem::path part = target;
  part.replace_filename(target.stem().string() + ".part.qv3");
  try {
    Make(part.string());
    std::filesystem::rename(part, target);
  } catch (const VbError& e) {
    std::fprintf(stderr, "make_demo_recording: error %d: %s\n", e.number(),
                 e.description().c_str());
    std::filesystem::remove(part);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_demo_recording: %s\n", e.what());
    std::filesystem::remove(part);
    return 1;
  }

  std::printf("%s: %d frames, 720 x 576 interlaced, elapsed %s s to %s s\n",
              target.string().c_str(), demo::Frames, Seconds(demo::Field_Elapsed_Mill(1)).c_str(),
              Seconds(demo::Field_Elapsed_Mill(2 * demo::Frames)).c_str());
  if (g_Demo_Marathon) {
    // The competitors' crossings as the set-time window shows them: the first field with the
    // bow on the line and its capture time of day (the heat started 35 s before frame 1, at
    // 14:29:25 by the capture computer's clock).
    std::printf("boat  colour   first field there  time of day\n");
    for (const demo::Boat& boat : demo::Boats()) {
      const int field = demo::Finish_Field(boat);
      const int32_t day =
          demo::Local_Mill_Base - demo::First_Frame_Elapsed_Mill + demo::Field_Elapsed_Mill(field);
      std::printf("%4d  %-7s  %17d  %02d:%02d:%02d.%03d\n", boat.lane, boat.colour, field,
                  day / 3600000, day / 60000 % 60, day / 1000 % 60, day % 1000);
    }
    return 0;
  }
  std::printf("lane  colour   bow on the line  first field there  its time\n");
  for (const demo::Boat& boat : demo::Boats()) {
    const int field = demo::Finish_Field(boat);
    std::printf("%4d  %-7s  %13s s  %17d  %6s s\n", boat.lane, boat.colour,
                Seconds(boat.finish_mill).c_str(), field,
                Seconds(demo::Field_Elapsed_Mill(field)).c_str());
  }
  return 0;
}
