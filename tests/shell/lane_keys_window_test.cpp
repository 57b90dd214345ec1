// The keys on the field slider of the real main window on the offscreen platform: a recording
// made by the test builder is opened through the window's own open path, and the operator
// presses the keys on the slider.
#include <gtest/gtest.h>

#include <QAction>
#include <QSlider>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/lane_result.h"
#include "viewer/time_taking.h"

namespace zv::test {
namespace {

class Lane_Keys_Window : public Shell_Test {
 protected:
  // A 160 x 120 recording of `frames` frames whose heat has `num_lanes` lanes from
  // `start_lane`, opened in the shown window, with the slider found.
  Frm_kanot_2& Open_Heat(const std::string& num_lanes, const std::string& start_lane,
                         int frames = 4, const std::function<void(std::string&)>& edit = {}) {
    Recording_Plan plan;
    plan.width = 160;
    plan.height = 120;
    plan.frames = frames;
    plan.first_capture_time = 1000000 + 580;
    plan.header.num_lanes = num_lanes;
    Recording_Builder rec = Make_Recording(plan);
    const std::string from = "<start_lane>1</start_lane>";
    const size_t at = rec.xml.find(from);
    EXPECT_NE(at, std::string::npos);
    rec.xml.replace(at, from.size(), "<start_lane>" + start_lane + "</start_lane>");
    if (edit) edit(rec.xml);
    path_ = folder_ / "Heat7_1030.qv3";
    rec.Write(path_);
    Frm_kanot_2& w = window ? *window : Load_Shown();
    w.Handle_Open_File(path_);
    EXPECT_TRUE(g_Video_File->File_open());
    slider_ = w.findChild<QSlider*>("Slider_play");
    EXPECT_NE(slider_, nullptr);
    return w;
  }

  std::string path_;
  QSlider* slider_ = nullptr;
};

// A lane key for a lane the heat has takes the time at once; one for a lane outside the heat's
// lanes asks first, Cancel being the default: Cancel leaves the file as it was and the results
// window empty, OK stores the time.
TEST_F(Lane_Keys_Window, AKeyForALaneOutsideTheHeatAsksFirst) {
  struct Case {
    const char* num_lanes;
    const char* start_lane;
    Qt::Key key;
    int16_t lane;
    const char* heat_lanes;  // nullptr: a lane of the heat, nothing asked
    Msg_Result answer;
  };
  const Case cases[] = {
      {"8", "1", Qt::Key_5, 5, nullptr, vbOK},
      {"8", "1", Qt::Key_8, 8, nullptr, vbOK},
      {"8", "1", Qt::Key_9, 9, "1 to 8", vbCancel},
      {"8", "1", Qt::Key_0, 0, "1 to 8", vbCancel},
      {"8", "1", Qt::Key_F10, 10, "1 to 8", vbCancel},
      {"8", "1", Qt::Key_F12, 12, "1 to 8", vbCancel},
      {"8", "1", Qt::Key_F10, 10, "1 to 8", vbOK},
      {"8", "0", Qt::Key_0, 0, nullptr, vbOK},
      {"8", "0", Qt::Key_8, 8, "0 to 7", vbCancel},
      {"1", "3", Qt::Key_3, 3, nullptr, vbOK},
      {"1", "3", Qt::Key_4, 4, "lane 3", vbCancel},
      // A lane count never set keeps no lane out.
      {"0", "1", Qt::Key_3, 3, nullptr, vbOK},
      {"0", "1", Qt::Key_0, 0, nullptr, vbOK},
      {"0", "1", Qt::Key_F12, 12, nullptr, vbOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lane) + " of " + c.num_lanes + " from " + c.start_lane);
    Frm_kanot_2& w = Open_Heat(c.num_lanes, c.start_lane);
    w.Set_slider_value(3);
    Slider_play_Scroll();
    const std::string before = Read_Bytes(path_);
    dialogs.Reset();
    if (c.heat_lanes) {
      const std::string lane = std::to_string(c.lane);
      dialogs.Expect_Message("Lane " + lane + " is not one of this heat's lanes (" + c.heat_lanes +
                                 "). Store a result for lane " + lane + " all the same?",
                             c.answer);
    }
    QTest::keyClick(slider_, c.key);
    dialogs.Verify();
    if (c.heat_lanes) {
      ASSERT_EQ(dialogs.Prompts().size(), 1u);
      EXPECT_EQ(Default_Button_Result(dialogs.Prompts()[0].buttons), vbCancel);
    }
    const std::string first_row = Form<Frm_results>().Cell(0, Results_rows::Column::Lane);
    if (c.answer == vbCancel) {
      EXPECT_EQ(Read_Bytes(path_), before);
      EXPECT_EQ(first_row, "");
    } else {
      const std::optional<LaneResult> stored = Lane_Record_In_File(path_, c.lane);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->GoalField, 3);
      EXPECT_EQ(first_row, std::to_string(c.lane));
    }
    g_Video_File->Close_File();
  }
  EXPECT_TRUE(errors.empty());
}

// On a read-only recording a key for a lane outside the heat says only that the file is
// read-only; on a lane with a result, the question about the lane comes before the one about
// overriding.
TEST_F(Lane_Keys_Window, ReadOnlyFirstThenTheLaneThenTheOverride) {
  Frm_kanot_2& w = Open_Heat("8", "1");
  w.Set_slider_value(3);
  Slider_play_Scroll();
  const std::string question =
      "Lane 10 is not one of this heat's lanes (1 to 8). Store a result for lane 10 all the same?";
  dialogs.Expect_Message(question, vbOK);
  QTest::keyClick(slider_, Qt::Key_F10);
  w.Set_slider_value(4);
  Slider_play_Scroll();
  dialogs.Expect_Message(question, vbOK);
  dialogs.Expect_Message("Override existing result?", vbOK);
  QTest::keyClick(slider_, Qt::Key_F10);
  dialogs.Verify();
  EXPECT_EQ(Lane_Record_In_File(path_, 10)->GoalField, 4);

  g_Video_File->Read_only(true);
  const std::string before = Read_Bytes(path_);
  dialogs.Expect_Message("File is read-only!");
  QTest::keyClick(slider_, Qt::Key_F10);
  dialogs.Verify();
  EXPECT_EQ(Read_Bytes(path_), before);
  EXPECT_TRUE(errors.empty());
}

// Every time taken writes all sixteen lane records back with its own, so it is taken only over
// records that all read. With one that cannot be read (the header in memory damaged after the
// opening checked it: a finish field beyond the fields shown, a time the results cannot rank), a
// lane key and a popup item each say so in one message and write nothing: every lane keeps what
// the file holds, the results window too.
TEST_F(Lane_Keys_Window, NoTimeIsTakenOverLaneRecordsThatCannotBeRead) {
  Frm_kanot_2& w = Open_Heat("8", "1");
  for (const auto& [field, key] : {std::pair{2, Qt::Key_2}, std::pair{3, Qt::Key_8}}) {
    w.Set_slider_value(field);
    Slider_play_Scroll();
    QTest::keyClick(slider_, key);
  }
  ASSERT_EQ(Lane_Record_In_File(path_, 8)->GoalField, 3);
  struct Damage {
    std::function<void(cls_VideoFile_handler&)> make, undo;
    std::string problem;
  };
  const Damage damages[] = {
      {[](cls_VideoFile_handler& f) { f.Heat_Goalfield(1, 6, 40000); },
       [](cls_VideoFile_handler& f) { f.Heat_Goalfield(1, 6, 0); },
       "The finish field of lane 6 (goal_field) is out of range!"},
      {[](cls_VideoFile_handler& f) { f.Heat_result(1, 6, INT32_MIN); },
       [](cls_VideoFile_handler& f) { f.Heat_result(1, 6, 0); },
       "The time of lane 6 (heat_time_mill) is out of range!"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.problem);
    damage.make(*g_Video_File);
    const std::string before = Read_Bytes(path_);
    const std::string said = path_ + "\r\n" + damage.problem +
                             "\r\nThe results this recording holds cannot be read, so nothing "
                             "was stored for lane ";
    dialogs.Reset();
    dialogs.Expect_Message(said + "4.");
    dialogs.Expect_Message(said + "5.");
    QTest::keyClick(slider_, Qt::Key_4);
    g_Popup_Lane = 5;
    w.findChild<QAction*>("item_set_did_not_start")->trigger();
    g_Popup_Lane = -1;
    dialogs.Verify();
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_TRUE(Read_Bytes(path_) == before);
    EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "2");
    EXPECT_EQ(Form<Frm_results>().Cell(1, Results_rows::Column::Lane), "8");
    EXPECT_EQ(Form<Frm_results>().Cell(2, Results_rows::Column::Lane), "");
    EXPECT_TRUE(errors.empty()) << errors[0].description;
    damage.undo(*g_Video_File);
  }
}

// A heat holding one time far before the start (a damaged record's, the lowest there is) opens and
// shows it; a lane key whose time could not be ranked beside it says so and stores nothing, and
// the operator who takes that lane's time again replaces it.
TEST_F(Lane_Keys_Window, NoTimeIsTakenThatCannotBeRankedBesideAnother) {
  Frm_kanot_2& w = Open_Heat("8", "1", 4, [](std::string& x) {
    const size_t lane_3 = x.find("<lane_record id=\"3\">");
    ASSERT_NE(lane_3, std::string::npos);
    const std::string none = "<heat_time_mill>000</heat_time_mill>";
    x.replace(x.find(none, lane_3), none.size(), "<heat_time_mill>-2147483648</heat_time_mill>");
  });
  ASSERT_TRUE(g_Video_File->File_open());
  ASSERT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "3");
  const std::string before = Read_Bytes(path_);
  w.Set_slider_value(3);
  Slider_play_Scroll();
  dialogs.Expect_Message(path_ +
                         "\r\nThe time of lane 3 (heat_time_mill) is out of range!\r\nThe results "
                         "cannot rank a time for lane 4 beside it, so nothing was stored for lane "
                         "4.");
  QTest::keyClick(slider_, Qt::Key_4);
  dialogs.Verify();
  EXPECT_TRUE(Read_Bytes(path_) == before);
  EXPECT_EQ(Form<Frm_results>().Cell(1, Results_rows::Column::Lane), "");

  dialogs.Expect_Message("Override existing result?", vbOK);
  QTest::keyClick(slider_, Qt::Key_3);
  dialogs.Verify();
  EXPECT_EQ(Lane_Record_In_File(path_, 3).value_or(LaneResult{}).GoalField, 3);
  QTest::keyClick(slider_, Qt::Key_4);
  EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "3");
  EXPECT_EQ(Form<Frm_results>().Cell(1, Results_rows::Column::Lane), "4");
  EXPECT_TRUE(errors.empty()) << errors[0].description;
}

// The slider's keys are a trackbar's: Down and PageDown go toward the end of the recording, Up
// and PageUp back; Left, Right, Home and End as before. Every move shows its field.
TEST_F(Lane_Keys_Window, SliderKeysMoveAsATrackbarDoes) {
  Frm_kanot_2& w = Open_Heat("8", "1", 20);
  w.Set_slider_value(20);
  Slider_play_Scroll();
  struct Step {
    Qt::Key key;
    int32_t field;
  };
  const Step steps[] = {
      {Qt::Key_PageDown, 30}, {Qt::Key_PageDown, 40}, {Qt::Key_PageDown, 40}, {Qt::Key_PageUp, 30},
      {Qt::Key_Down, 31},     {Qt::Key_Down, 32},     {Qt::Key_Up, 31},       {Qt::Key_Right, 32},
      {Qt::Key_Left, 31},     {Qt::Key_Home, 1},      {Qt::Key_PageUp, 1},    {Qt::Key_Up, 1},
      {Qt::Key_PageDown, 11}, {Qt::Key_End, 40},
  };
  for (const Step& step : steps) {
    QTest::keyClick(slider_, step.key);
    SCOPED_TRACE(step.field);
    EXPECT_EQ(w.Slider_value(), step.field);
    const std::string digits = std::to_string(step.field);
    EXPECT_EQ(w.Text("Lbl_frameno"), std::string(4 - digits.size(), '0') + digits);
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
