// The colour trigger of Form_Auto_detect and automatic detection on recordings built for the
// test: raw frames, so every pixel on the goal line is exactly the colour painted.
#include "viewer/auto_detect.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "tests/viewer/overlay_fixture.h"
#include "viewer/canvas_box.h"
#include "viewer/form_auto_detect.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

constexpr Rgb Water{80, 80, 90};
constexpr Rgb Bow{200, 200, 0};

int32_t Colour(int r, int g, int b) { return r | g << 8 | b << 16; }

class AutoDetect : public Overlay_Test {
 protected:
  void SetUp() override {
    Overlay_Test::SetUp();
    Fresh_Form();
    m_Auto_Lane_Count = 0;
    m_Auto_Lane_Bands.clear();
    m_Auto_Detect_Field = 0;
    m_Auto_Test_Mode = false;
    g_Topdelim_Y = 0;
    m_Goal_HSL_Avg = m_Goal_HSL_Max = m_Goal_HSL_Min = {};
  }
  void TearDown() override {
    Fresh_Form();
    m_Auto_Lane_Count = 0;
    m_Auto_Lane_Bands.clear();
    g_Topdelim_Y = 0;
    Overlay_Test::TearDown();
  }
  // No window left from an earlier test: the next use loads a new one from this test's settings.
  static void Fresh_Form() { delete Auto_Detect_Form_If_Loaded(); }

  static QLabel* Label(const char* name) {
    auto* label = Auto_Detect_Form().findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label;
  }
  static std::string Caption(const char* name) { return Label(name)->text().toStdString(); }
  static void Check(const char* name, bool on) {
    Auto_Detect_Form().findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on);
  }
  static void Click(const char* name) {
    Auto_Detect_Form().findChild<QPushButton*>(QString::fromLatin1(name))->click();
  }
  static void Limit(const char* spinner, int value) {
    auto* widget = Auto_Detect_Form().findChild<QWidget*>(QString::fromLatin1(spinner));
    auto* up_down = dynamic_cast<Up_Down*>(widget);
    ASSERT_NE(up_down, nullptr) << spinner;
    up_down->Set_Value(value);
  }

  // A 160 x 120 recording of 25 raw frames: water everywhere, the goal line down column 80.
  // From frame `from` on, the bow's colour lies across the line on the picture rows given.
  // A field shows every other picture row twice: field 2k - 1 the even rows (row y also on
  // y - 1), field 2k the odd ones.
  std::string Open_Heat(std::vector<int> bow_rows, int from = 19, std::vector<int> second_rows = {},
                        int second_from = 21) {
    Recording_Plan plan;
    plan.width = 160;
    plan.height = 120;
    plan.frames = 25;
    plan.jpeg = false;
    plan.header.goal_x_1 = "80";
    plan.header.goal_y_1 = "0";
    plan.header.goal_x_2 = goal_x2_;
    plan.header.goal_y_2 = "119";
    plan.picture = [=](int k) {
      Rgb_Picture picture(160, 120, Water);
      const auto paint = [&](const std::vector<int>& rows) {
        for (int y : rows) {
          for (int x = 70; x <= 90; ++x) picture.Set(x, y, Bow);
        }
      };
      if (k >= from) paint(bow_rows);
      if (k >= second_from) paint(second_rows);
      return picture;
    };
    const std::string path = Open(plan);
    Initialize_Obj_Line();
    Complete_Result_Array();
    return path;
  }

  // The goal line's lower end.
  std::string goal_x2_ = "80";

  // Four lane marks at rows 20, 40, 60 and 80, numbered from `first`, the heat's start lane
  // as the open path numbers its marks.
  static void Marks(int first, std::vector<int> rows = {20, 40, 60, 80}) {
    if (g_Video_File && g_Video_File->File_open()) {
      g_Video_File->Header().Start_lane(static_cast<int16_t>(first));
    }
    g_Lanes.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      Cls_lane lane;
      lane.Lane_number(static_cast<int16_t>(first + static_cast<int>(i)));
      lane.Lane_pos_X(30);
      lane.Lane_pos_Y(rows[i]);
      g_Lanes.push_back(lane);
    }
    g_Lane_Count = static_cast<int16_t>(rows.size());
  }
};

// ---- The trigger

TEST_F(AutoDetect, TriggerTable) {
  struct Case {
    const char* what;
    int32_t colour;
    int hue_min, hue_max, sat_min, lum_min;
    bool tot, h, s, l;
  };
  const Case cases[] = {
      {"yellow, default limits", Colour(200, 200, 0), 40, 88, 40, 50, true, true, true, true},
      {"blue", Colour(0, 0, 200), 40, 88, 40, 50, false, false, true, true},
      {"hue equal to hue_min", Colour(200, 200, 0), 60, 88, 40, 50, false, false, true, true},
      {"hue equal to hue_max", Colour(200, 200, 0), 40, 60, 40, 50, false, false, true, true},
      {"saturation equal", Colour(200, 200, 0), 40, 88, 100, 50, false, true, false, true},
      {"luminance equal", Colour(200, 200, 0), 40, 88, 40, 78, false, true, true, false},
      {"luminance above lum_max", Colour(255, 255, 0), 40, 88, 40, 50, true, true, true, true},
      {"grey", Colour(150, 150, 150), 0, 360, 0, 0, false, false, false, true},
      {"wrapping hue range", Colour(255, 0, 0), 150, 20, 40, 50, false, false, true, true},
  };
  Form_Auto_detect& form = Auto_Detect_Form();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // hue_max first: hue_min's spinner stops at 150, and the order keeps both in range.
    Limit("UpDownHue_max", c.hue_max);
    Limit("UpDown_hue_min", c.hue_min);
    Limit("UpDown_sat", c.sat_min);
    Limit("UpDown_lum_min", c.lum_min);
    Limit("UpDownLum_max", 0);
    EXPECT_EQ(form.Test_pixel_for_Trigger(c.colour, false), c.tot);
    EXPECT_EQ(form.trig_Tot, c.tot);
    EXPECT_EQ(form.trig_H, c.h);
    EXPECT_EQ(form.trig_S, c.s);
    EXPECT_EQ(form.trig_L, c.l);
    const QColor fill =
        form.findChild<Shape_Circle*>(QStringLiteral("Shape_Trigger_Circle"))->Fill_Color();
    EXPECT_EQ(fill, c.tot ? QColor(255, 0, 0) : QColor(0, 255, 0));
  }
  // hue_min 300 is beyond its spinner; with the widest wrap the spinners allow nothing
  // triggers either way round.
  Limit("UpDownHue_max", 20);
  Limit("UpDown_hue_min", 150);
  for (int hue : {0, 10, 170, 200, 300, 350}) {
    const QColor c = QColor::fromHsv(hue % 360, 255, 255);
    EXPECT_FALSE(form.Test_pixel_for_Trigger(Colour(c.red(), c.green(), c.blue()), false)) << hue;
  }
}

TEST_F(AutoDetect, CursorPixelShowsItsColourValuesAndPlace) {
  Form_Auto_detect& form = Auto_Detect_Form();
  form.Test_pixel_for_Trigger(Colour(200, 200, 0), true);
  EXPECT_EQ(Caption("Label_hsl_0"), "H= 60");
  EXPECT_EQ(Caption("Label_hsl_1"), "S= 100");
  EXPECT_EQ(Caption("Label_hsl_2"), "L= 78");
  EXPECT_EQ(Label("Picture_test")->palette().color(QPalette::Window), QColor(200, 200, 0));
  // Hue 60 at radius 100: right of and above the centre.
  const QWidget* marker = form.findChild<QWidget*>(QStringLiteral("Shape_color"));
  const QPoint centre = marker->geometry().center() - form.Picture_HSL().contentsRect().topLeft();
  EXPECT_NEAR(centre.x(), form.m_Circle_X + 87, 2);
  EXPECT_NEAR(centre.y(), form.m_Circle_Y - 50, 2);
  EXPECT_EQ(Form_Auto_detect::Convert_Angle(30), 300);
  EXPECT_EQ(Form_Auto_detect::Convert_Angle(90), 0);
  EXPECT_EQ(Form_Auto_detect::Convert_Angle(200), 110);
  EXPECT_EQ(Form_Auto_detect::HSL_to_Polar(200), 0);
  EXPECT_EQ(Form_Auto_detect::HSL_to_Polar(120), 330);
}

TEST_F(AutoDetect, TriggerLevelsRoundTripAndOddItemsAreLeftOut) {
  Limit("UpDown_hue_min", 35);
  Limit("UpDownLum_max", 140);
  // A change is stored at once, in the order hue_min, hue_max, lum_min, lum_max, sat_min.
  EXPECT_EQ(Read_Ini("settings", "trigger_levels", g_Ini_File, ""), "35,88,50,140,40");
  Fresh_Form();
  EXPECT_EQ(Caption("Label_hue_min"), "35");
  EXPECT_EQ(Caption("Label_lum_max"), "140");

  Write_Ini("settings", "trigger_levels", "10,50,20,90", g_Ini_File);
  Fresh_Form();
  EXPECT_EQ(Caption("Label_hue_min"), "10");
  EXPECT_EQ(Caption("Label_hue_max"), "50");
  EXPECT_EQ(Caption("Label_lum_min"), "20");
  EXPECT_EQ(Caption("Label_lum_max"), "90");
  EXPECT_EQ(Caption("Label_Sat_min"), "40");

  Write_Ini("settings", "trigger_levels", "abc,400,20,90,55", g_Ini_File);
  Fresh_Form();
  EXPECT_EQ(Caption("Label_hue_min"), "40");
  EXPECT_EQ(Caption("Label_hue_max"), "88");
  EXPECT_EQ(Caption("Label_Sat_min"), "55");
  EXPECT_TRUE(Auto_Detect_Form().Test_pixel_for_Trigger(Colour(200, 200, 0), false));
  EXPECT_TRUE(errors_.empty());
}

// ---- Detection

TEST_F(AutoDetect, RunHaltsOnTheBowAndTimesThatMarksLane) {
  for (int first : {1, 0}) {
    SCOPED_TRACE(first);
    Lane_All_Heats_Array = {};
    Open_Heat({40, 42}, 19, {10, 12}, 21);
    Marks(first);
    Check("Check_halt_on_hit", true);
    Check("Check_set_times_auto", true);
    const int beeps = g_Beep_Count;
    Click("Command_start_Auto");
    EXPECT_EQ(m_Auto_Detect_Field, 37);
    EXPECT_EQ(window_.slider_value, 37);
    EXPECT_EQ(g_Beep_Count, beeps + 1);
    const int16_t third = static_cast<int16_t>(first + 2);
    EXPECT_EQ(Lane_All_Heats_Array[third].GoalField, 37);
    EXPECT_EQ(Lane_All_Heats_Array[third].Time, m_Current_Time_Mill);
    EXPECT_EQ(Caption("Label_lane_trigger_3"), "3");
    EXPECT_EQ(Caption("Label_Left_hits_3"), "3");
    EXPECT_EQ(Caption("Label_Right_hits_3"), "3");
    EXPECT_EQ(Caption("Label_lane_trigger_2"), "2");
    EXPECT_TRUE(m_Auto_Lane_Bands[2].Detected);

    // Continue goes on at 38; the first lane's bow comes at field 41.
    Click("Command_Continue_Auto");
    EXPECT_EQ(m_Auto_Detect_Field, 41);
    EXPECT_EQ(Lane_All_Heats_Array[first].GoalField, 41);
    EXPECT_EQ(Lane_All_Heats_Array[third].GoalField, 37);
    // To the end: nothing more, the run stops at the last field.
    Click("Command_Continue_Auto");
    EXPECT_EQ(m_Auto_Detect_Field, 50);
    g_Video_File->Close_File();
  }
  EXPECT_TRUE(errors_.empty());
}

// A run times only the heat's own lanes and asks nothing: the marks of lanes 3 and 4, left
// from before the heat was set to two lanes, detect their bows and take no time.
TEST_F(AutoDetect, RunTimesOnlyTheHeatsLanesAndAsksNothing) {
  Open_Heat({40, 42}, 19, {10, 12}, 21);
  Marks(1);
  g_Video_File->Num_Lanes(2);
  Check("Check_set_times_auto", true);
  Click("Command_start_Auto");
  dialogs_.Verify();
  EXPECT_TRUE(dialogs_.Prompts().empty());
  EXPECT_EQ(m_Auto_Detect_Field, 50);
  EXPECT_TRUE(m_Auto_Lane_Bands[2].Detected);
  EXPECT_EQ(Lane_All_Heats_Array[3].Time, Time_None);
  EXPECT_EQ(Lane_All_Heats_Array[1].GoalField, 41);
  EXPECT_EQ(Lane_Record_In_File(g_Video_File->File_name(), 3)->Time, Time_None);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, ContinueWithNothingRunYetStartsAtFieldOneWithTheLanesSetUp) {
  Open_Heat({40, 42}, 19, {10, 12}, 21);
  Auto_Detect_Recording_Opened();
  Marks(1);
  Check("Check_set_times_auto", true);
  Click("Command_Continue_Auto");
  // Through the whole recording: each bow's lane gets the field where its bow met the line.
  EXPECT_EQ(m_Auto_Detect_Field, 50);
  EXPECT_EQ(m_Auto_Lane_Count, 4);
  EXPECT_EQ(Lane_All_Heats_Array[3].GoalField, 37);
  EXPECT_EQ(Lane_All_Heats_Array[1].GoalField, 41);
  EXPECT_EQ(Lane_All_Heats_Array[2].GoalField, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, ClosingTheWindowTakesTheMarkAndTheDelimiterAway) {
  Open_Heat({40, 42});
  g_Video_File->Hdr_spare1("50");
  g_Video_File->Read_Top_Delimiter();
  g_Show_Goalline = false;
  const int32_t blue = Colour(0, 0, 255);
  // The delimiter's picture row 50, on the 720 x 576 picture box: row 240.
  const auto delimiter = [this] { return Box_Pixel(360, 240); };
  ASSERT_TRUE(Viewer_menu_command("item_auto_detect"));
  ASSERT_NE(Auto_Detect_Form_If_Loaded(), nullptr);
  EXPECT_TRUE(Auto_Detect_Form().isVisible());
  EXPECT_TRUE(window_.Checked("item_auto_detect"));
  EXPECT_EQ(delimiter(), blue);

  // The window's close box.
  EXPECT_TRUE(Auto_Detect_Form().close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Auto_Detect_Form_If_Loaded(), nullptr);
  EXPECT_FALSE(window_.Checked("item_auto_detect"));
  EXPECT_NE(delimiter(), blue);

  // The next click shows it again, with the delimiter.
  ASSERT_TRUE(Viewer_menu_command("item_auto_detect"));
  EXPECT_TRUE(Auto_Detect_Form().isVisible());
  EXPECT_TRUE(window_.Checked("item_auto_detect"));
  EXPECT_EQ(delimiter(), blue);
  EXPECT_TRUE(errors_.empty());
}

// A recording whose file ends after frame 20 of its 25: the run stops at field 40, the last
// whole one. The bow that meets the line at field 41 lies past the end and takes no time.
TEST_F(AutoDetect, ARunStopsWhereARecordingCutShortEnds) {
  const std::string path = Open_Heat({40, 42}, 19, {10, 12}, 21);
  g_Video_File->Close_File();
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, Qv3_Header_Size + (size - Qv3_Header_Size) / 25 * 20);
  g_Video_File->Open_RGB_File();
  ASSERT_TRUE(g_Video_File->File_open());
  Marks(1);
  Check("Check_set_times_auto", true);
  Click("Command_start_Auto");
  EXPECT_EQ(m_Auto_Detect_Field, 40);
  EXPECT_EQ(Lane_All_Heats_Array[3].GoalField, 37);
  EXPECT_EQ(Lane_All_Heats_Array[1].GoalField, 0);
  EXPECT_TRUE(dialogs_.Prompts().empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, TwoRowsDetectNothingAndTestModeAttachesNothing) {
  Open_Heat({42});
  Marks(1);
  Check("Check_halt_on_hit", true);
  Check("Check_set_times_auto", true);
  Click("Command_start_Auto");
  EXPECT_EQ(m_Auto_Detect_Field, 50);
  EXPECT_FALSE(m_Auto_Lane_Bands[2].Detected);
  EXPECT_EQ(Lane_All_Heats_Array[3].GoalField, 0);
  Show(37);
  Click("Command_test_auto");
  EXPECT_EQ(Caption("Label_lane_trigger_3"), "2");
  g_Video_File->Close_File();

  Open_Heat({40, 42});
  Marks(1);
  Show(37);
  ASSERT_TRUE(Viewer_menu_command("item_test_auto_lanes"));
  EXPECT_TRUE(m_Auto_Hit);
  EXPECT_FALSE(m_Auto_Test_Mode);
  EXPECT_EQ(Lane_All_Heats_Array[3].GoalField, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, FieldsShownLoadNoWindowUntilItIsUsed) {
  Open_Heat({42});
  Marks(1);
  Show(37);
  Show(38);
  EXPECT_EQ(Auto_Detect_Form_If_Loaded(), nullptr);
  // Shown with "Check all frames" on, the window has every field shown tested.
  Check("Check_all", true);
  Auto_Detect_Form().show();
  Show(37);
  EXPECT_EQ(Caption("Label_lane_trigger_3"), "2");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, LineOutOfThePictureAndMarksUpsideDownGiveNoReport) {
  goal_x2_ = "30000";
  Open_Heat({40, 42}, 1);
  Marks(1, {80, 60, 40, 20});
  Check("Check_halt_on_hit", true);
  Click("Command_start_Auto");
  EXPECT_EQ(m_Auto_Detect_Field, 50);
  EXPECT_FALSE(m_Auto_Hit);
  Show(1);
  Calculate_Goal_HSL();
  Test_Pixel(5000, 5000);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, NoLaneMarksNoRunAndAKeyStopsIt) {
  Open_Heat({40, 42});
  g_Lanes.clear();
  Click("Command_start_Auto");
  EXPECT_EQ(m_Auto_Detect_Field, 0);
  EXPECT_EQ(window_.slider_value, 1);

  Marks(1);
  Set_Vk_Down(vk::ESCAPE, true);
  Click("Command_start_Auto");
  EXPECT_EQ(m_Auto_Detect_Field, 1);
  Release_All_Vk();
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AutoDetect, GoalStatisticsOfAKnownField) {
  // Rows 20 to 40 (even rows shown twice): 30 and 32 are the bow's, the rest water.
  Open_Heat({30, 32}, 1);
  Marks(1, {20, 40});
  g_Topdelim_Y = 20;
  Calculate_Goal_HSL();
  // 17 water rows and 4 bow rows (60, 100, 78).
  const HSV_Colour water = RGB_To_HSV(Colour(80, 80, 90));
  EXPECT_EQ(Caption("Label_min_0"), "60");
  EXPECT_EQ(Caption("Label_max_0"), std::to_string(water.Hue));
  EXPECT_EQ(m_Goal_HSL_Min.Hue, 60);
  EXPECT_EQ(m_Goal_HSL_Max.Hue, water.Hue);
  EXPECT_EQ(m_Goal_HSL_Avg.Saturation, CLng((17.0 * water.Saturation + 4 * 100) / 21));
  EXPECT_EQ(Caption("Label_avg_2"), std::to_string(m_Goal_HSL_Avg.Value));
  const HSV_Colour avg = m_Goal_HSL_Avg;
  Calculate_Goal_HSL();
  EXPECT_EQ(m_Goal_HSL_Avg.Value, avg.Value);
  EXPECT_EQ(g_Topdelim_Y, 20);

  // Without a top delimiter the rows start at 10; the delimiter stays 0.
  g_Topdelim_Y = 0;
  Calculate_Goal_HSL();
  EXPECT_EQ(g_Topdelim_Y, 0);
  // No row at all: the labels are emptied.
  g_Lanes.clear();
  Calculate_Goal_HSL();
  EXPECT_EQ(Caption("Label_avg_0"), "");
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace zv::test
