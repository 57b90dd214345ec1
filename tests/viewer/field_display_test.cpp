// The field display through the program's recording handler and the stand-in main window: the
// field-number and time labels as the operator steps, both timing methods, the delta label, a
// slider at 0, an overflowing counter, the wheel, the timing menu, the diagnostic text and a
// display entered again from inside itself.
#include <gtest/gtest.h>

#include <QImage>
#include <regex>
#include <string>

#include "core/event_log.h"
#include "core/formatting.h"
#include "core/settings.h"
#include "platform/key_state.h"
#include "platform/vb_error.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/time_taking.h"
#include "viewer/viewer_events.h"

namespace zv {
namespace {

using test::Recording_Plan;

// Four frames whose capture stamps lie 580, 620, 660 and 700 ms after the heat start (the
// halves round to the even frame: 560, 640, 640, 720), with event counters 1250 to 1253
// against a start counter of 1000 once the test sets it.
Recording_Plan Heat_Plan() {
  Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 4;
  plan.first_capture_time = 1000000 + 580;
  plan.first_event_counter = 1250;
  return plan;
}

class Field_Display : public test::Viewer_Test {};

struct Step_Case {
  bool frame_count;
  int32_t field;
  int32_t elapsed;
};

TEST_F(Field_Display, LabelsFollowEveryFieldWithEitherMethod) {
  Open(Heat_Plan());
  g_Video_File->Start_HDMI_events(1, 1000);
  const Step_Case cases[] = {
      {false, 1, 560},  {false, 2, 580},  {false, 3, 640},  {false, 4, 660},  {false, 5, 640},
      {false, 6, 660},  {false, 7, 720},  {false, 8, 740},  {true, 1, 10000}, {true, 2, 10020},
      {true, 3, 10040}, {true, 4, 10060}, {true, 7, 10120}, {true, 8, 10140},
  };
  for (const Step_Case& c : cases) {
    window_.Set_checked("item_timing_framecount", c.frame_count);
    Show(c.field);
    SCOPED_TRACE("field " + std::to_string(c.field));
    EXPECT_EQ(window_.Text("Lbl_frameno"), Frame_Number_Text(c.field));
    EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(c.elapsed, false));
    EXPECT_EQ(m_Current_Time_Mill, c.elapsed);
    EXPECT_EQ(window_.Text("Lbl_delta_time"), Display_Mill_Time(c.elapsed, false));
  }
  EXPECT_EQ(Get_Elapsed_HDMI_events_mill(), 10120);
  EXPECT_EQ(Get_Elapsed_Rounded_mill(), 720);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Field_Display, TheFieldIsDrawnIntoThePicture) {
  Open(Heat_Plan());
  const QImage before = window_.Box().Picture().copy();
  Show(3);
  EXPECT_NE(window_.Box().Picture(), before);
  EXPECT_EQ(g_Video_File->QV3_Displayed_Frame(), 2);
  EXPECT_GE(window_.refreshes, 1);
}

TEST_F(Field_Display, NothingHappensWithoutARecording) {
  Show(3);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "");
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), "");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Field_Display, SliderAtZeroShowsFieldOneAndIsLogged) {
  const std::string path = Open(Heat_Plan());
  Show(0);
  EXPECT_EQ(window_.slider_value, 1);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "0001");
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(560, false));
  const std::string log = test::Read_Bytes(Log_Folder() + "/" + Event_Log_File_Name);
  EXPECT_NE(log.find("!!! Slider_play.value = 0" + path), std::string::npos);
}

TEST_F(Field_Display, DeltaCountsFromTheReference) {
  Open(Heat_Plan());
  Show(3);  // 640
  Lbl_delta_time_Click();
  EXPECT_EQ(m_Delta_Reference_Mill, 640);
  EXPECT_EQ(window_.Text("Lbl_delta_time"), Display_Mill_Time(0, false));
  Show(1);  // 560, before the reference
  EXPECT_EQ(window_.Text("Lbl_delta_time"), "---");
  Show(8);  // 740
  EXPECT_EQ(window_.Text("Lbl_delta_time"), Display_Mill_Time(100, false));
}

// A slot whose capture fields give no time is a damaged slot: its fields show the corrupt-frame
// picture, with no error report, and no time (the previous field's would read as its own); a
// lane key there takes no time.
TEST_F(Field_Display, ACaptureFieldThatOverflowsShowsTheCorruptFrameAndNoTimeAndTakesNone) {
  const QRgb blue = qRgb(0, 0, 255);
  const auto middle = [this] {
    const QImage& picture = window_.Box().Picture();
    return picture.pixel(picture.width() / 2, picture.height() / 2);
  };
  for (bool frame_count : {false, true}) {
    SCOPED_TRACE(frame_count ? "frame count" : "frame timestamp");
    Recording_Plan plan = Heat_Plan();
    plan.first_event_counter = 53687090;  // frame 3 on passes 53,687,091: x 40 overflows
    Open(plan, frame_count ? "Heat7_count.qv3" : "Heat7_stamp.qv3");
    window_.Set_checked("item_timing_framecount", frame_count);
    Show(2);
    const std::string elapsed = window_.Text("lbl_elapsed_time");
    ASSERT_FALSE(elapsed.empty());
    EXPECT_NE(middle(), blue);
    Show(5);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(window_.Text("Lbl_frameno"), "0005");
    EXPECT_EQ(window_.Text("lbl_elapsed_time"), "");
    EXPECT_EQ(window_.Text("Lbl_delta_time"), "");
    EXPECT_EQ(middle(), blue);
    Show(6);  // the other field of the same frame
    EXPECT_EQ(middle(), blue);
    // The time left from the previous field is no lane's.
    const std::string bytes = test::Read_Bytes(g_Video_File->File_name());
    const int16_t lane = frame_count ? 4 : 3;
    const int32_t lane_time = Lane_All_Heats_Array[lane].Time;
    dialogs_.Expect_Message_Containing("Field 0006 is damaged");
    Attach_Time(lane, 0, false);
    dialogs_.Verify();
    EXPECT_EQ(test::Read_Bytes(g_Video_File->File_name()), bytes);
    EXPECT_EQ(Lane_All_Heats_Array[lane].Time, lane_time);
    // Nor does that time become the delta's reference.
    const int32_t reference = m_Delta_Reference_Mill;
    Lbl_delta_time_Click();
    EXPECT_EQ(m_Delta_Reference_Mill, reference);
    EXPECT_EQ(window_.Text("Lbl_delta_time"), "");
    // The next good frame shows as ever, and times are taken on it.
    Show(1);
    EXPECT_EQ(window_.Text("Lbl_frameno"), "0001");
    EXPECT_NE(middle(), blue);
    Attach_Time(lane, 0, false);
    EXPECT_EQ(Lane_All_Heats_Array[lane].Time, m_Current_Time_Mill);
    EXPECT_NE(test::Read_Bytes(g_Video_File->File_name()), bytes);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(Field_Display, TimingMenuSelectsTheMethodWritesTheSettingAndRedraws) {
  Open(Heat_Plan());
  g_Video_File->Start_HDMI_events(1, 1000);
  Show(2);
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(580, false));

  ASSERT_TRUE(Viewer_menu_command("item_timing_framecount"));
  EXPECT_TRUE(window_.Checked("item_timing_framecount"));
  EXPECT_FALSE(window_.Checked("item_timing_frametimestamp"));
  EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), "framecount");
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(10020, false));

  ASSERT_TRUE(Viewer_menu_command("item_timing_frametimestamp"));
  EXPECT_FALSE(window_.Checked("item_timing_framecount"));
  EXPECT_TRUE(window_.Checked("item_timing_frametimestamp"));
  EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), "frametimestamp");
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(580, false));
}

TEST_F(Field_Display, WheelStepsOnlyWhileTheSliderHasTheFocus) {
  Open(Heat_Plan());
  Show(3);
  MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(window_.slider_value, 3);
  window_.slider_focus = true;
  MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "0004");
  MouseWheel(0, 120, 0, 0);
  MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "0002");
  MouseWheel(0, 0, 0, 0);
  EXPECT_EQ(window_.slider_value, 2);
}

TEST_F(Field_Display, CtrlMakesTheArrowStepFourFields) {
  Open(Heat_Plan());
  Release_All_Vk();
  Show(1);
  EXPECT_EQ(window_.slider_small_change, 1);
  Set_Vk_Down(vk::CONTROL, true);
  Show(2);
  EXPECT_EQ(window_.slider_small_change, 4);
  Release_All_Vk();
}

TEST_F(Field_Display, SampleDataBeepsBelowQuality80AndDrawsItsText) {
  test::Recording_Builder rec = test::Make_Recording(Heat_Plan());
  rec.frame_slots[1].jpeg_quality = 79;
  Open(rec);
  Show(1);
  EXPECT_EQ(g_Beep_Count, 0);  // the check item is off
  window_.Set_checked("item_display_sample_data", true);
  Show(2);  // frame 1, quality 80
  EXPECT_EQ(g_Beep_Count, 0);
  Show(3);  // frame 2, quality 79
  EXPECT_EQ(g_Beep_Count, 1);
  // The text sits on a blue box at the top left, 1 % of the height down (576: row 6).
  const QImage& picture = window_.Box().Picture();
  EXPECT_NE(picture.pixel(0, 5), qRgb(0, 0, 255));
  EXPECT_EQ(picture.pixel(0, 6), qRgb(0, 0, 255));
  EXPECT_EQ(picture.pixel(100, 6), qRgb(0, 0, 255));
  EXPECT_TRUE(errors_.empty());
}

// A capture field of the frame or a value of the header that the diagnostic text cannot read
// shows as nothing in its line; the others still show, nothing is reported, and a quality that
// cannot be read does not beep. Times are taken there as ever.
TEST_F(Field_Display, SampleDataShowsAnUnreadableValueAsNothing) {
  test::Recording_Builder rec = test::Make_Recording(Heat_Plan());
  rec.frame_slots[1].capture_delta = 40000;  // beyond 16 bits
  rec.frame_slots[1].jpeg_quality = 100000;  // beyond 16 bits
  rec.xml = std::regex_replace(rec.xml, std::regex("<creation_date>[^<]*</creation_date>"), "");
  rec.xml =
      std::regex_replace(rec.xml, std::regex("<last_capture_time>[^<]*</last_capture_time>"), "");
  rec.xml = std::regex_replace(rec.xml, std::regex("<start_local_mill>[^<]*</start_local_mill>"),
                               "<start_local_mill>morning</start_local_mill>");
  const std::string path = Open(rec);
  window_.Set_checked("item_display_sample_data", true);
  for (const int field : {3, 4}) {
    Show(field);
    EXPECT_EQ(window_.Box().Picture().pixel(0, 6), qRgb(0, 0, 255));
    EXPECT_EQ(window_.Text("Lbl_frameno"), Frame_Number_Text(field));
  }
  Attach_Time(3, 0, false);
  EXPECT_EQ(Lane_Record_In_File(path, 3).value_or(LaneResult{}).Time, 660);
  EXPECT_EQ(g_Beep_Count, 0);
  EXPECT_TRUE(errors_.empty()) << errors_[0].procedure;
}

TEST_F(Field_Display, AFailedDisplayIsReportedAndBlocksNoLaterOne) {
  Open(Heat_Plan());
  bool fail = true;
  window_.on_set_text = [&](std::string_view control) {
    if (fail && control == "Lbl_frameno") Raise(vberr::Overflow);
  };
  Show(3);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].number, 6);
  EXPECT_EQ(errors_[0].procedure, "Slider_play_Scroll of Form frm_kanot_2");
  fail = false;
  Show(1);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "0001");
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(Field_Display, ADisplayEnteredFromInsideItselfReturnsAtOnce) {
  Open(Heat_Plan());
  int nested = 0;
  window_.on_set_text = [&](std::string_view control) {
    if (control != "Lbl_frameno" || nested++ > 0) return;
    window_.slider_value = 7;
    Slider_play_Scroll();  // returns at once: the field half shown is not drawn over
  };
  Show(3);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(g_Video_File->QV3_Displayed_Frame(), 2);
  window_.on_set_text = nullptr;
  Show(7);
  EXPECT_EQ(g_Video_File->QV3_Displayed_Frame(), 4);
}

TEST_F(Field_Display, SetFocusWaitsForTheFirstActivation) {
  Set_Focus();
  EXPECT_FALSE(window_.slider_focus);
  g_Main_Activated = true;
  Set_Focus();
  EXPECT_TRUE(window_.slider_focus);
}

TEST_F(Field_Display, RedrawFieldDrawsTheCurrentFieldAgain) {
  Open(Heat_Plan());
  Show(3);
  const QImage shown = window_.Box().Picture().copy();
  window_.Box().Painter().fillRect(0, 0, 64, 48, Qt::red);
  const int refreshes = window_.refreshes;
  Redraw_Field();
  EXPECT_EQ(window_.Box().Picture(), shown);
  EXPECT_EQ(window_.refreshes, refreshes + 1);
}

}  // namespace
}  // namespace zv
