// What the handler tells the rest of the program about the open recording: header facts with
// their fallbacks, which recordings keep a rewritable header, and the facts of the frame read
// last.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/formatting.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Builds small recordings on disk, points a cls_VideoFile_handler at them and checks what its
// getters report. A Recording_Plan becomes a Recording_Builder, whose header text may be edited as
// a string before Write puts it in a scratch folder; the handler is then given the name first and
// told to open second. Setters that must fail are checked twice, by the error number Error_Of
// returns and by comparing the file's bytes before and after. No test shares a folder or a handler
// with another, so they can run in any order.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

test::Recording_Plan Small_Plan() {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 3;
  return plan;
}

// The name has to be set before the open, which takes no path of its own. ASSERT_TRUE returns from
// this helper alone, so after a failed open the calling test still runs on and may report further
// failures.
void Open(cls_VideoFile_handler& handler, const std::string& path) {
  handler.File_name(path);
  handler.Open_RGB_File();
  ASSERT_TRUE(handler.File_open()) << path;
}

TEST(HandlerProperties, HeaderFactsOfBuilderRecording) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan = Small_Plan();
  // Sixty frames give a running time that is not a whole number of seconds, so the Seconds check
  // below shows that the fraction is dropped. Each frame counts as two fields, hence 120.
  plan.frames = 60;
  plan.rotated = true;
  plan.header.show_goalline = "True";
  test::Make_Recording(plan).Write(dir / "heat.qv3");

  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  EXPECT_EQ(h.QV3_Num_Frames(), 60);
  EXPECT_EQ(h.QV3_Num_fields(), 120);
  EXPECT_EQ(h.Seconds(), 2);  // 60 / 25 = 2.4
  EXPECT_TRUE(h.RGB_Rotated());
  EXPECT_EQ(h.Computer_name(), "FINISH-PC");
  EXPECT_EQ(h.Computer_CPUInfo(), "Test CPU");
  EXPECT_EQ(h.OS_version(), "Test OS");
  EXPECT_EQ(h.OS_bitness(), "64");
  EXPECT_EQ(h.CPU_bitness(), "64");
  EXPECT_EQ(h.Program_ID(), "Capture program");
  EXPECT_EQ(h.Program_Major() + "." + h.Program_Minor() + "." + h.Program_Revision(), "5.1.13");
  EXPECT_EQ(h.Event_name(), "Test regatta");
  EXPECT_EQ(h.Creation_date(), "24-05-18 10:15:30");
  EXPECT_EQ(h.Start_lane(), 1);
  EXPECT_FALSE(h.Start_Lane_Zero());
  EXPECT_TRUE(h.Lanes_Visible());
  EXPECT_FALSE(h.Lanes_flipped());
  EXPECT_FALSE(h.Lanes_reversed());
  // Get_Goalline hands its results back through these references. Starting them at zero makes a
  // call that fills nothing fail the checks.
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  h.Get_Goalline(x1, y1, x2, y2);
  EXPECT_EQ(x1, 360);
  EXPECT_EQ(y2, 575);

  // The start lane and the zero flag are two views of one setting: the lane read 1 above, and
  // switching the flag on makes it 0.
  h.Start_Lane_Zero(true);
  EXPECT_EQ(h.Start_lane(), 0);
  h.Lanes_flipped(true);
  h.Lanes_reversed(true);
  h.Lanes_Visible(false);
  h.Running_Fps(50);
  h.Num_Lanes(9);
  h.Set_Goal_Line(1, 2, 3, 4);
  h.Capture_Info("two cameras");
  EXPECT_TRUE(h.Lanes_flipped());
  EXPECT_TRUE(h.Lanes_reversed());
  EXPECT_FALSE(h.Lanes_Visible());
  EXPECT_EQ(h.Lane_count(), 9);
  EXPECT_EQ(h.Capture_Info(), "two cameras");
  // The four variables still hold the builder's goal line, so reading 3 for the third value proves
  // that Set_Goal_Line replaced it.
  h.Get_Goalline(x1, y1, x2, y2);
  EXPECT_EQ(x2, 3);
}

TEST(HandlerProperties, FallbacksOfHeaderWithoutTheElements) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan = Small_Plan();
  // Leaves the race section out of the header, which is what the event name and lane checks below
  // depend on.
  plan.header.race_section = false;
  test::Recording_Builder rec = test::Make_Recording(plan);
  for (const char* element :
       {"last_capture_time", "comp_name", "comp_cpuinfo", "os_version", "comp_osbitness",
        "comp_cpubitness", "comp_captureinfo", "phidget_serial"}) {
    const std::string name = element;
    const size_t from = rec.xml.find("<" + name + ">");
    const size_t to = rec.xml.find("</" + name + ">");
    ASSERT_NE(from, std::string::npos) << name;
    // The length runs from the opening tag to the end of the closing tag. The 3 covers the
    // characters "</" and ">" around the name: for comp_name that is 9 + 3 = 12, the length of
    // "</comp_name>".
    rec.xml.erase(from, to + name.size() + 3 - from);
  }
  rec.Write(dir / "heat.qv3");

  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  // With its own element gone, the last capture time reads the same text the first test gets as
  // the creation date.
  EXPECT_EQ(h.Last_Capture_time(), "24-05-18 10:15:30");
  EXPECT_EQ(h.Computer_name(), "Unknown computer name");
  EXPECT_EQ(h.Computer_CPUInfo(), "Not known!");
  EXPECT_EQ(h.OS_version(), "");
  EXPECT_EQ(h.OS_bitness(), "Not known!");
  EXPECT_EQ(h.CPU_bitness(), "Not known!");
  EXPECT_EQ(h.Capture_Info(), "Unknown Capture Info!");
  EXPECT_EQ(h.Phidget_serial(), "Not known!");
  EXPECT_EQ(h.Event_name(), "Unknown");
  // The lane flags differ without a race section: visibility falls back to true, while reading the
  // flipped flag raises an error.
  EXPECT_TRUE(h.Lanes_Visible());
  EXPECT_EQ(Error_Of([&] { h.Lanes_flipped(); }), vberr::Object_Variable_Not_Set);
  // No event_name anywhere: the Let fails and writes nothing.
  const auto before = test::File_Bytes(dir / "heat.qv3");
  EXPECT_EQ(Error_Of([&] { h.Event_name("x"); }), vberr::Object_Variable_Not_Set);
  // Event_name is a setter that writes the file at once, so a failed call must be shown to have
  // left the bytes alone.
  EXPECT_EQ(test::File_Bytes(dir / "heat.qv3"), before);
}

TEST(HandlerProperties, FieldCountOfHeaderBeyondSixteenBits) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = test::Make_Recording(Small_Plan());
  // Two fields per frame make 16384 * 2 = 32768, one more than a signed 16-bit integer can hold.
  // Only the header text is changed; the file still has three frames, so the counts checked below
  // come from the header.
  Replace(rec.xml, "<num_frames>3</num_frames>", "<num_frames>16384</num_frames>");
  rec.Write(dir / "heat.qv3");
  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  EXPECT_EQ(h.Num_Frames(), 16384);
  EXPECT_EQ(h.QV3_Num_Frames(), 16384);
  EXPECT_EQ(h.QV3_Num_fields(), 32768);
}

TEST(HandlerProperties, WhichRecordingsKeepARewritableHeader) {
  // The suffix comes back in the case it was written in. qv3 counts in any mix of capitals, while
  // qv1 counts in small letters and QV1 does not. A dot in a folder name is no suffix, with either
  // kind of slash.
  const struct {
    const char* path;
    bool has_header;
    const char* suffix;
  } cases[] = {
      {"/r/heat.qv3", true, "qv3"},  {"/r/heat.QV3", true, "QV3"},    {"/r/heat.Qv3", true, "Qv3"},
      {"/r/heat.qv1", true, "qv1"},  {"/r/heat.qv2", true, "qv2"},    {"/r/heat.QV1", false, "QV1"},
      {"/r/heat.avi", false, "avi"}, {"/r/heat.dv", false, "dv"},     {"/r.b/heat", false, ""},
      {"C:\\r.b\\heat", false, ""},  {"/r/heat.qv3x", false, "qv3x"},
  };
  for (const auto& c : cases) {
    cls_VideoFile_handler h;
    // Only the name is set and nothing is opened, so these paths need not exist and the answers
    // rest on the name alone.
    h.File_name(c.path);
    EXPECT_EQ(h.Has_XML_header(), c.has_header) << c.path;
    EXPECT_EQ(h.Current_File_Suffix(), c.suffix) << c.path;
  }
}

TEST(HandlerProperties, FileSize) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = test::Make_Recording(Small_Plan());
  rec.Write(dir / "heat.qv3");
  cls_VideoFile_handler h;
  // The size is available from the name without opening the recording, and it follows the name
  // when that changes, as the missing file shows.
  h.File_name(dir / "heat.qv3");
  EXPECT_EQ(h.File_size(), static_cast<int32_t>(rec.Bytes().size()));
  h.File_name(dir / "missing.qv3");
  EXPECT_EQ(Error_Of([&] { h.File_size(); }), vberr::File_Not_Found);
}

TEST(HandlerProperties, FactsOfTheFrameReadLast) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan = Small_Plan();
  // Four frames occupy slots 0 to 3, so the last one has event counter 700 + 3 = 703 and, at 40 ms
  // a frame, time 5000000 + 3 * 40 = 5000120.
  plan.frames = 4;
  plan.first_capture_time = 5000000;
  plan.first_event_counter = 700;
  test::Make_Recording(plan).Write(dir / "heat.qv3");
  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  // The open reads the last slot, so its facts are the ones the viewer would see first.
  EXPECT_EQ(h.Capture_HDMI_events(), 703);
  EXPECT_EQ(h.Timestamp_long(), 5000120);
  EXPECT_EQ(h.Timestamp_formatted(), Display_Mill_Time(5000120, false));
  // The legacy extra data is never filled for a .qv3.
  EXPECT_EQ(h.Capture_mill_time(), 0);
  EXPECT_EQ(h.Frame_time(), 0);
  EXPECT_EQ(h.Timestamp_string(), "\r\nDV frame timestamp = 0");
  EXPECT_EQ(h.Frame_in_store(), 0);

  // Giving the handler a new name is enough to drop the facts of the old frame. The .dv file is
  // not opened and does not exist, yet the time reads 0 and the formatted time is an empty
  // optional instead of an error.
  h.File_name(dir / "other.dv");
  EXPECT_EQ(h.Timestamp_long(), 0);
  EXPECT_FALSE(h.Timestamp_formatted().has_value());
}

TEST(HandlerProperties, RotationOfStreamOnePersistsOrFailsWithoutWriting) {
  test::Scratch_Folder dir;
  test::Recording_Builder with_stream = test::Make_Recording(Small_Plan());
  // Puts a stream header with id 1 just inside the end of the root element, stored as not rotated,
  // so that the setter has an element to change.
  Replace(with_stream.xml, "</QVK_header>",
          "<stream_header id=\"1\"><b_stream_rotated>f</b_stream_rotated></stream_header>"
          "</QVK_header>");
  with_stream.Write(dir / "streams.qv3");
  test::Make_Recording(Small_Plan()).Write(dir / "plain.qv3");

  cls_VideoFile_handler h;
  Open(h, dir / "streams.qv3");
  EXPECT_FALSE(h.rotated());  // not the .qv3 rotation
  h.rotated(true);
  h.Close_File();
  // A fresh handler has to take the value from disk, which proves that the rotated setter saved it
  // without a call to Write_XML_Header.
  cls_VideoFile_handler second;
  Open(second, dir / "streams.qv3");
  EXPECT_TRUE(second.Stream_rotated(1));

  const auto before = test::File_Bytes(dir / "plain.qv3");
  cls_VideoFile_handler plain;
  Open(plain, dir / "plain.qv3");
  EXPECT_EQ(Error_Of([&] { plain.rotated(true); }), vberr::Object_Variable_Not_Set);
  // Closing before the comparison means that a write made during the close would be noticed too.
  plain.Close_File();
  EXPECT_EQ(test::File_Bytes(dir / "plain.qv3"), before);
}

}  // namespace
}  // namespace zv
