// The race data a recording keeps in its header: lane results that survive a reopen, the
// setters that write the file at once and those that leave it to their caller, and the edge
// cases of heats, lanes and starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "core/formatting.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Checks the race data kept in a recording's header by writing it through one handler and reading
// it through a second, which can know the values only from the file. Make_File builds the
// recording, with an optional edit of its header text, and Open names and opens it. Some setters
// change the header in memory and need Write_XML_Header afterwards; others save at once, and the
// tests tell the two apart by comparing file bytes or by opening a second handler. The remaining
// tests cover missing records, values out of range and handlers with no open recording.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A small interlaced JPEG recording from the builder, written to path; edit changes its header
// text first.
void Make_File(const std::string& path, const std::function<void(std::string&)>& edit = {}) {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 3;
  test::Recording_Builder rec = test::Make_Recording(plan);
  // An empty std::function converts to false, so a caller that passes no edit gets the builder's
  // header unchanged. Calling it without this check would throw.
  if (edit) edit(rec.xml);
  rec.Write(path);
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it, so later checks in
// that test still run.
void Open(cls_VideoFile_handler& handler, const std::string& path) {
  handler.File_name(path);
  handler.Open_RGB_File();
  ASSERT_TRUE(handler.File_open()) << path;
}

// The member order matters, because the results are filled from brace lists in the order time,
// click, field.
struct Lane_Result {
  int32_t time, click, field;
};

TEST(HandlerRaceResults, LaneResultsWrittenAreReadBackBySecondHandler) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  // Times, the status codes, the no-time code, click ticks near the ends of the 32-bit range.
  Lane_Result results[16];
  for (int16_t lane = 0; lane < 16; ++lane) {
    // Each lane gets values of its own, so a result stored under the wrong lane or in the wrong
    // field shows up. Lane 15 has time 61230 + 17 * 15 = 61485, click 2147483015 and field 115.
    results[lane] = {61230 + 17 * lane, 2147483000 + lane, 100 + lane};
  }
  results[2].time = 100000001;
  results[3].time = 100000002;
  results[4].time = 100000003;
  results[5].time = 999999999;
  // This is the smallest 32-bit value. It is written as a subtraction because 2147483648 is too
  // large for an int literal.
  results[6].click = -2147483647 - 1;

  cls_VideoFile_handler writer;
  Open(writer, path);
  const auto before = test::File_Bytes(path);
  for (int16_t lane = 0; lane < 16; ++lane) {
    writer.Heat_result(1, lane, results[lane].time);
    writer.Heat_Clicktime(1, lane, results[lane].click);
    writer.Heat_Goalfield(1, lane, results[lane].field);
  }
  // The result setters leave the file to their caller.
  EXPECT_EQ(test::File_Bytes(path), before);
  // Saves all the results in one go; up to this call they exist only in the writer's header in
  // memory.
  writer.Write_XML_Header();

  cls_VideoFile_handler reader;
  Open(reader, path);
  for (int16_t lane = 0; lane < 16; ++lane) {
    SCOPED_TRACE(lane);
    EXPECT_EQ(reader.Heat_result(1, lane), results[lane].time);
    // Heat_time must give the same number as Heat_result, also for the lanes that hold a status
    // code instead of a time.
    EXPECT_EQ(reader.Heat_time(1, lane), results[lane].time);
    EXPECT_EQ(reader.Heat_Clicktime(1, lane), results[lane].click);
    EXPECT_EQ(reader.Heat_Goalfield(1, lane), results[lane].field);
  }
  // The frames behind the header are untouched.
  const auto after = test::File_Bytes(path);
  // The sizes must match before the comparison below, since std::equal takes its length from the
  // first range and would otherwise read past the end of a shorter second one.
  ASSERT_EQ(after.size(), before.size());
  // The bytes before offset 32016 are left out because rewriting the header may change them.
  EXPECT_TRUE(std::equal(before.begin() + 32016, before.end(), after.begin() + 32016));
}

TEST(HandlerRaceResults, UpperCaseSuffixAndDottedFolderKeepTheirResults) {
  test::Scratch_Folder dir;
  std::filesystem::create_directories(dir.path() / "regatta.2024");
  for (const std::string name : {"heat.QV3", "regatta.2024/heat.qv3", "regatta.2024/heat.Qv3"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    Make_File(path);
    {
      // The inner block destroys this handler before the reader opens the file, so nothing it
      // still held can influence the result.
      cls_VideoFile_handler handler;
      Open(handler, path);
      handler.Heat_result(1, 3, 75010);
      handler.Write_XML_Header();
    }
    cls_VideoFile_handler reader;
    Open(reader, path);
    EXPECT_EQ(reader.Heat_result(1, 3), 75010);
  }
}

TEST(HandlerRaceResults, PersistingSettersWriteTheFileAtOnce) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  Fake_Clock clock;
  // Set_Multi_Start takes its times from the clock, so both are fixed first. Ten o'clock is 10 *
  // 3600 * 1000 = 36000000 ms since midnight, and the tick becomes the PC time.
  clock.Set_Now(2024, 5, 18, 10, 0, 0, 0);
  clock.Set_Tick(123456789);

  cls_VideoFile_handler handler;
  Open(handler, path);
  // No header write follows these six calls. The reader below sees the values only if each setter
  // has saved its own change.
  handler.Lane_count(6);
  handler.Update_Heat_ID(1, "A-Final");
  handler.Heat_Start_Correction(1, -340);
  handler.Fix_Goal_Line(100, 5, 110, 470);
  handler.Event_name("Spring regatta");
  handler.Set_Multi_Start(1);

  cls_VideoFile_handler reader;
  Open(reader, path);
  EXPECT_EQ(reader.Lane_count(), 6);
  EXPECT_EQ(reader.heat_id(1), "A-Final");
  EXPECT_EQ(reader.Heat_Start_Correction(1), -340);
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  reader.Get_Goalline(x1, y1, x2, y2);
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ((std::array<int16_t, 4>{x1, y1, x2, y2}), (std::array<int16_t, 4>{100, 5, 110, 470}));
  EXPECT_EQ(reader.Event_name(), "Spring regatta");
  EXPECT_EQ(reader.Start_local_Mill_Time(1), 36000000);
  EXPECT_EQ(Display_Mill_Time(reader.Start_local_Mill_Time(1), true), "10:00:00,00");
  EXPECT_EQ(reader.Start_PC_Mill_time(1), 123456789);

  // Clearing saves at once as well, and it resets both the local time and the PC time to 0.
  handler.Clear_Multi_Start(1);
  cls_VideoFile_handler cleared;
  Open(cleared, path);
  EXPECT_EQ(cleared.Start_local_Mill_Time(1), 0);
  EXPECT_EQ(cleared.Start_PC_Mill_time(1), 0);
}

TEST(HandlerRaceResults, DocumentOnlySettersLeaveTheFileAlone) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  cls_VideoFile_handler handler;
  Open(handler, path);
  const auto before = test::File_Bytes(path);
  handler.heat_id(1, "B-Final");
  handler.Heat_comment(1, "wind");
  handler.Start_local_mill(1, 1);
  handler.Start_PC_mill(1, 2);
  handler.Start_PC_Mill_time(1, 3);
  handler.Start_HDMI_events(1, 4);
  handler.File_Lane_Pos(2, 5, 6);
  // Comes after the setters on purpose: it resets the local start time of heat 1, while the heat's
  // name, comment, PC time and event count survive, as the reads below show.
  handler.Clear_Heats();
  handler.Capture_source("cam");
  handler.Capture_property("prop");
  handler.Capture_sample_size("big");
  EXPECT_EQ(test::File_Bytes(path), before);
  EXPECT_EQ(handler.heat_id(1), "B-Final");
  EXPECT_EQ(handler.Heat_comment(1), "wind");
  EXPECT_EQ(handler.Start_local_Mill_Time(1), 0);  // cleared by Clear_Heats
  // Two setters for the PC start were called, with 2 and then 3, and the later value is the one
  // read.
  EXPECT_EQ(handler.Start_PC_Mill_time(1), 3);
  EXPECT_EQ(handler.Start_HDMI_events(1), 4);
  EXPECT_EQ(handler.LaneX(2), 5);
  EXPECT_EQ(handler.LaneY(2), 6);
  EXPECT_EQ(handler.Capture_source(), "cam");
  EXPECT_EQ(handler.Capture_property(), "prop");
  EXPECT_EQ(handler.Capture_sample_size(), "big");
}

TEST(HandlerRaceResults, HeatIdOfOneBlankReadsEmpty) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  cls_VideoFile_handler handler;
  Open(handler, path);
  // Exactly one blank reads as empty. Two blanks and a leading blank come back as stored, so this
  // is no general trimming. The first pair spells out its type because the plain brace lists after
  // it cannot supply one.
  for (const auto& [stored, read] :
       {std::pair<std::string, std::string>{" ", ""}, {"  ", "  "}, {"", ""}, {" 7", " 7"}}) {
    handler.heat_id(1, stored);
    EXPECT_EQ(handler.heat_id(1), read) << "[" << stored << "]";
  }
}

TEST(HandlerRaceResults, WithoutRecordingHeatTimeIsZeroButClickTimeFails) {
  cls_VideoFile_handler handler;
  EXPECT_EQ(handler.Heat_time(1, 0), 0);
  EXPECT_EQ(handler.Start_local_Mill_Time(1), 0);
  EXPECT_EQ(handler.Start_PC_Mill_time(1), 0);
  // The click time and goal field have no fallback when no header is loaded, unlike the heat time
  // and start times above, which read 0.
  EXPECT_EQ(Error_Of([&] { handler.Heat_Clicktime(1, 0); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { handler.Heat_Goalfield(1, 0); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(handler.Start_HDMI_events(1), 0);
  EXPECT_EQ(handler.Capture_source(), "");
  EXPECT_EQ(handler.Capture_property(), "");
}

TEST(HandlerRaceResults, HeaderEdgeCases) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path, [](std::string& xml) {
    // 40000 does not fit the signed 16-bit lane position, whose limit is 32767. The recording
    // still opens, and the overflow appears when lane 3 is read, while lane 2 is unaffected.
    Replace(xml, "<lane_x_3>160</lane_x_3>", "<lane_x_3>40000</lane_x_3>");
    Replace(xml, "<start_hdmi_events>000000</start_hdmi_events>", "");
  });
  cls_VideoFile_handler handler;
  Open(handler, path);
  EXPECT_EQ(Error_Of([&] { handler.LaneX(3); }), vberr::Overflow);
  EXPECT_EQ(handler.LaneX(2), 120);
  EXPECT_EQ(handler.Start_HDMI_events(1), 0);
  EXPECT_EQ(Error_Of([&] { handler.Zevarine_Marathon_Class_Name(1); }),
            vberr::Object_Variable_Not_Set);
}

TEST(HandlerRaceResults, MissingHeatRecordFailsTheStartTime) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path, [](std::string& xml) {
    // Renumbers the heat record, so heat 1 has no record although the file still contains one.
    // Records are found by their id, not their position, so heat 2 returns the start time. A
    // loaded header without the record raises an error, whereas a handler without a recording
    // reads 0.
    Replace(xml, "<heat_record id=\"1\">", "<heat_record id=\"2\">");
  });
  cls_VideoFile_handler handler;
  Open(handler, path);
  EXPECT_EQ(Error_Of([&] { handler.Start_local_Mill_Time(1); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(handler.Start_local_Mill_Time(2), 36000000);
}

TEST(HandlerRaceResults, FailedPersistingSetterWritesNothing) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  cls_VideoFile_handler handler;
  Open(handler, path);
  const auto before = test::File_Bytes(path);
  // The third value exceeds the 16-bit limit of 32767 while the first two are valid, so the
  // unchanged bytes show that no part of the goal line was saved. Heat 9 in the next call fails
  // because it has no record.
  EXPECT_EQ(Error_Of([&] { handler.Fix_Goal_Line(1, 2, 70000, 4); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([&] { handler.Update_Heat_ID(9, "x"); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(test::File_Bytes(path), before);
}

TEST(HandlerRaceResults, PersistingOnClosedRecordingWritesAndStaysClosed) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  Make_File(path);
  cls_VideoFile_handler handler;
  Open(handler, path);
  handler.Close_File();
  ASSERT_FALSE(handler.File_open());
  // The header stays in memory after the close, so the setter can still change it. Saving opens
  // the file for the write and leaves the handler closed, as it was before.
  handler.Lane_count(4);
  EXPECT_FALSE(handler.File_open());

  cls_VideoFile_handler reader;
  Open(reader, path);
  EXPECT_EQ(reader.Lane_count(), 4);
}

}  // namespace
}  // namespace zv
