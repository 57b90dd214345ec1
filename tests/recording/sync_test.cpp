// Time and percentage to field conversions, the model-frame clamp, and the read-ahead with its
// progress events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"

namespace zv {
namespace {

// A failed ASSERT_TRUE returns from this helper only, so the calling test carries on with the
// handler still closed.
void Open(cls_VideoFile_handler& handler, const std::string& path) {
  handler.File_name(path);
  handler.Open_RGB_File();
  ASSERT_TRUE(handler.File_open()) << path;
}

// num_frames replaces just the count in the xml text; the file still holds the given number of
// frames, so a test can claim a long recording without writing one. The exact tag must be in the
// xml: if find missed it, replace would throw std::out_of_range.
std::string Small_Recording(const test::Scratch_Folder& dir, int frames,
                            const std::string& num_frames = {}) {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = frames;
  test::Recording_Builder rec = test::Make_Recording(plan);
  if (!num_frames.empty()) {
    const std::string from = "<num_frames>" + std::to_string(frames) + "</num_frames>";
    rec.xml.replace(rec.xml.find(from), from.size(), "<num_frames>" + num_frames + "</num_frames>");
  }
  rec.Write(dir / "heat.qv3");
  return dir / "heat.qv3";
}

// Error trapping on, with the reports collected, for the life of the object.
class Trapping_On {
 public:
  Trapping_On() {
    g_Compiled = true;
    Set_Error_Report_Sink(
        [this](const std::string&, int32_t errnum, int32_t, const std::string& errproc,
               const std::string&) { reports.push_back(errproc + " #" + std::to_string(errnum)); });
  }
  // The sink captures this, so it is taken out before reports is destroyed. g_Compiled is set to
  // false, not back to its earlier value, so two of these objects must not overlap.
  ~Trapping_On() {
    Set_Error_Report_Sink({});
    g_Compiled = false;
  }
  std::vector<std::string> reports;
};

TEST(HandlerSync, TimeToFieldOfInterlacedRecording) {
  test::Scratch_Folder dir;
  cls_VideoFile_handler h;
  Open(h, Small_Recording(dir, 3));
  // The expected fields fit time / 20 + 1, rounded half to even after the 1 is added: 10 gives 1.5
  // and so 2, 30 gives 2.5 and also 2, 50 gives 3.5 and so 4. A negative time is not raised to
  // field 1, and 35001 lies above the 16-bit maximum of 32767.
  const struct {
    float time;
    int32_t field;
  } cases[] = {{1000, 51}, {0, 1},   {10, 2},         {30, 2},
               {50, 4},    {-20, 0}, {655000, 32751}, {700000, 35001}};
  for (const auto& c : cases) EXPECT_EQ(h.Synch_time(c.time), c.field) << c.time;
}

TEST(HandlerSync, TimeConversionFailuresAreReported) {
  cls_VideoFile_handler h;  // nothing opened: no field period
  {
    // With trapping on, the error goes to the sink and the call returns 0. In Visual Basic, error
    // 11 is division by zero.
    Trapping_On trapping;
    EXPECT_EQ(h.Synch_time(1000), 0);
    EXPECT_EQ(trapping.reports,
              std::vector<std::string>{"Synch_time of Class Module cls_AVI_handler #11"});
  }
}

TEST(HandlerSync, PercentageOfTheFields) {
  test::Scratch_Folder dir;
  cls_VideoFile_handler h;
  Open(h, Small_Recording(dir, 5));  // 10 fields
  EXPECT_EQ(h.Synch_percentage(50), 5);
  EXPECT_EQ(h.Synch_percentage(25), 2);  // 2.5 rounds to even
  EXPECT_EQ(h.Synch_percentage(35), 4);  // 3.5 rounds to even
  EXPECT_EQ(h.Synch_percentage(100), 10);
}

TEST(HandlerSync, ModelFrameStaysWithinTheRecording) {
  test::Scratch_Folder dir;
  cls_VideoFile_handler h;
  // The header says 300 while two frames are written, so the upper clamp follows the header's
  // count.
  Open(h, Small_Recording(dir, 2, "300"));
  EXPECT_EQ(h.Synch_model(-5), 1);
  EXPECT_EQ(h.Synch_model(500), 300);
  EXPECT_EQ(h.Synch_model(120), 120);
  h.Video_Offset(-10);
  EXPECT_EQ(h.Video_Offset(), -10);
  EXPECT_EQ(h.Synch_model(120), 110);
  // 1 + 32767 = 32768 is one more than a signed 16-bit integer holds. This must raise an error
  // rather than be clamped to 300, and with trapping off the error reaches the caller.
  h.Video_Offset(32767);
  try {
    h.Synch_model(1);
    ADD_FAILURE() << "no overflow";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), vberr::Overflow);
  }
}

TEST(HandlerSync, PrereadReadsToTheEndWithProgress) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 2;
  plan.area_size = 1000000;  // 32016 + 2 x 1000058 = 2032132 bytes
  test::Make_Recording(plan).Write(dir / "heat.qv3");

  cls_VideoFile_handler h;
  std::vector<int16_t> progress;
  h.On_Preread_Progress = [&](int16_t& percent) { progress.push_back(percent); };
  h.Preread_File();  // nothing open: nothing read, no event
  EXPECT_TRUE(progress.empty());

  Open(h, dir / "heat.qv3");
  // The file is longer than one step of 1048576 bytes, so there is a report midway, then 100 at
  // the end, and -1 as the closing event.
  h.Preread_File();
  // 1048576 of 2032132 bytes is 51.6 %.
  EXPECT_EQ(progress, (std::vector<int16_t>{52, 100, -1}));
}

TEST(HandlerSync, ReadIntoMemoryAnnouncesStartAndEnd) {
  test::Scratch_Folder dir;
  cls_VideoFile_handler h;
  std::vector<std::string> events;
  h.On_Read_To_Memory_Start = [&] { events.push_back("start"); };
  h.On_Read_To_Memory_End = [&] { events.push_back("end"); };
  Open(h, Small_Recording(dir, 2));
  h.Read_File_to_Memory();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST(HandlerSync, TimeOfPictureBeforeAnyDrawing) {
  cls_VideoFile_handler h;
  EXPECT_EQ(h.Effective_time(), 0);
  EXPECT_EQ(h.Formatted_Time(), "0.00");
  h.set_Synchtype(3);
  EXPECT_EQ(h.Synch_type(), 3);
}

}  // namespace
}  // namespace zv
