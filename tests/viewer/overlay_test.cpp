// The overlay on the picture: goal line, lane marks and top delimiter drawn on the overlay
// surface and copied over the stand-in window's picture box with the key colour transparent.
#include "viewer/overlay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "recording/cdibsection.h"
#include "tests/viewer/overlay_fixture.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Dark = 0x191919;  // RGB(25, 25, 25)
constexpr int32_t Blue = 0xFF0000;  // RGB(0, 0, 255)
const QColor Field_Colour(10, 20, 30);
constexpr int32_t Field = 10 | 20 << 8 | 30 << 16;

class OverlayTest : public Overlay_Test {
 protected:
  void SetUp() override {
    Overlay_Test::SetUp();
    Open(Small_Plan());
    g_File_Goal_Line = {360, 0, 360, 575};
    Fill_Box(Field_Colour);
  }
};

TEST_F(OverlayTest, GoalLineIsWhiteAndTheKeyColourLetsTheFieldThrough) {
  const int refreshes = window_.refreshes;
  Draw_Graphics(false, false);
  EXPECT_EQ(Box_Pixel(360, 100), White);
  EXPECT_EQ(Box_Pixel(359, 100), White);  // width 2: the upper edge and the centre
  EXPECT_EQ(Box_Pixel(361, 100), Field);
  EXPECT_EQ(Box_Pixel(100, 500), Field);
  // Not zoomed: the picture is refreshed even when the caller did not ask.
  EXPECT_EQ(window_.refreshes, refreshes + 1);
  EXPECT_TRUE(errors_.empty());
}

// The time text lands on the picture in the elapsed-time label's colour, from 30% of the box's
// width and 92% of its height on; black letters, like the canvas, are see-through.
TEST_F(OverlayTest, TimeTextInTheElapsedTimeColour) {
  constexpr int32_t Yellow = 0x00FFFF;  // RGB(255, 255, 0)
  struct Case {
    int32_t colour;
    std::string text;
    bool lands;
  };
  for (const Case& c : {Case{Yellow, "12:34,56", true}, Case{Yellow, "", false},
                        Case{0x000000, "12:34,56", false}}) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.colour));
    Fill_Box(Field_Colour);
    Clear_Graphics();
    window_.text_colours["lbl_elapsed_time"] = c.colour;
    Overlay_Time(c.text);
    Blit_Graphics();
    const QImage& picture = window_.Box().Picture();
    int inside = 0, outside = 0, other = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const int32_t pixel = Box_Pixel(x, y);
        if (pixel == Field) continue;
        if (pixel != Yellow) {
          ++other;
        } else if (x >= 216 && y >= 530) {  // CInt(0.3 * 720), CInt(0.92 * 576)
          ++inside;
        } else {
          ++outside;
        }
      }
    }
    EXPECT_EQ(inside > 100, c.lands) << inside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(other, 0);
  }
  EXPECT_TRUE(errors_.empty());
}

// Each step clears the box and draws the arm from the centre one step further round; after 360
// steps it starts again from the right.
TEST_F(OverlayTest, WaitingArmTurnsOneStepAtEachCall) {
  Canvas_Box box;
  box.resize(104, 84);
  box.show();  // the box takes its size: a 100 x 80 inside within the 2-pixel border
  ASSERT_EQ(box.Scale_Size(), QSizeF(100, 80));
  const QRgb blue = QColor(0, 0, 255).rgb();
  struct Case {
    float step_before;
    float step_after;
    QPoint from, to;  // the arm's pixels run from the centre to here
  };
  // 9.8696 / 6.28318 is a quarter turn: straight down.
  for (const Case& c :
       {Case{360, 0, {50, 40}, {99, 40}}, Case{8.869604f, 9.869604f, {50, 40}, {50, 79}}}) {
    SCOPED_TRACE(c.step_before);
    box.Painter().fillRect(0, 0, 100, 80, Qt::red);
    m_Waiting_Arm_Step = c.step_before;
    Draw_waiting_arm(box);
    EXPECT_FLOAT_EQ(m_Waiting_Arm_Step, c.step_after);
    const QImage& canvas = box.Canvas();
    int arm = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const QRgb pixel = canvas.pixel(x, y);
        EXPECT_NE(pixel, QColor(Qt::red).rgb()) << "not cleared at " << x << "," << y;
        const bool on_arm = x >= c.from.x() && x <= c.to.x() && y >= c.from.y() && y <= c.to.y();
        if (on_arm) {
          EXPECT_EQ(pixel, blue) << x << "," << y;
          ++arm;
        } else if (pixel == blue) {
          ADD_FAILURE() << "arm pixel off the arm at " << x << "," << y;
        }
      }
    }
    EXPECT_GE(arm, 40);
  }
  EXPECT_TRUE(errors_.empty());
}

// Our own interval text: whole seconds in hours, minutes and seconds, so many significant
// digits kept from the largest part on.
TEST(Formatted_Time, SignificantDigitsFromTheLargestPart) {
  struct Case {
    int32_t ms;
    int32_t digits;
    const char* text;
  };
  const Case cases[] = {
      {34000, 3, "34 sec"},
      {34000, 2, "34 sec"},
      {34000, 1, "30 sec"},
      {74000, 3, "1 min 14 sec"},
      {74000, 2, "1 min 10 sec"},
      {74000, 1, "1 min"},
      {3723499, 9, "1 hr 2 min 3 sec"},
      {3723500, 9, "1 hr 2 min 4 sec"},
      {7200000, 3, "2 hr 0 sec"},
      {499, 3, "0 sec"},
      {74000, 0, ""},
      {-1, 4, "1193 hr"},  // the unsigned count: 4294967.295 s
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFormattedTime(c.ms, c.digits), c.text) << c.ms << " " << c.digits;
  }
  EXPECT_EQ(Time_Interval_Text(74000, 3), " 1 min 14 sec");
}

TEST_F(OverlayTest, InvertedGoalLineIsDark) {
  window_.Set_checked("Chk_invert_goalline", true);
  EXPECT_TRUE(Viewer_menu_command("Chk_invert_goalline"));
  EXPECT_TRUE(g_Invert_Goalline);
  EXPECT_EQ(Box_Pixel(360, 100), Dark);
}

TEST_F(OverlayTest, HiddenGoalLineAndZeroLengthLineDrawNothing) {
  g_Show_Goalline = false;
  Draw_Graphics(true, false);
  EXPECT_EQ(Box_Pixel(360, 100), Field);
  g_Show_Goalline = true;
  g_File_Goal_Line = {};
  Draw_Graphics(true, false);
  EXPECT_EQ(Box_Pixel(0, 0), Field);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(OverlayTest, LaneMarksAreColouredByTheirResult) {
  Add_Lanes(3);
  g_Lanes[0].time(0);
  g_Lanes[1].time(52345);
  g_Lanes[2].time(Time_DNF);
  Draw_Graphics(true, false);
  // Left edge of each circle: the pen colour of its class.
  EXPECT_EQ(Box_Pixel(88, 60), 0x787878);
  EXPECT_EQ(Box_Pixel(148, 120), Blue);
  EXPECT_EQ(Box_Pixel(208, 180), 0x0000FF);
  // The lane line runs 200 pixels to the right of the first circle's centre.
  EXPECT_EQ(Box_Pixel(300, 73), 0x0000FF);
  EXPECT_EQ(Box_Pixel(301, 73), Field);
}

TEST_F(OverlayTest, FlippedLaneMarksPointLeft) {
  Add_Lanes(1);
  g_Lanes[0].Lane_pos_X(400);
  window_.Set_checked("Chk_Flip_Lanemarks", true);
  EXPECT_TRUE(Viewer_menu_command("Chk_Flip_Lanemarks"));
  EXPECT_TRUE(g_Flip_Lanes);
  // Redrawn with the field of the slider under it.
  EXPECT_EQ(Box_Pixel(200, 73), 0x0000FF);
  EXPECT_NE(Box_Pixel(450, 73), 0x0000FF);
  EXPECT_NE(Box_Pixel(420, 73), 0x0000FF);
}

TEST_F(OverlayTest, NoLaneMarksWhenHiddenOrCountedZero) {
  Add_Lanes(2);
  g_Lane_Count = 0;
  Draw_Graphics(true, false);
  EXPECT_EQ(Box_Pixel(88, 60), Field);
  g_Lane_Count = 2;
  window_.Set_checked("Chk_Show_lanemarks", false);
  Chk_Show_lanemarks_Click();
  EXPECT_FALSE(g_Show_Lanes);
  EXPECT_NE(Box_Pixel(88, 60), 0x787878);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(OverlayTest, MoreLanesCountedThanMarksIsReportedAndTheOverlayStillCopied) {
  Add_Lanes(1);
  g_Lane_Count = 3;
  Draw_Graphics(true, false);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].procedure, "Draw_lanes of Form Frm_kanot");
  EXPECT_EQ(Box_Pixel(88, 60), 0x787878);
  EXPECT_EQ(Box_Pixel(360, 300), White);
}

TEST_F(OverlayTest, TopDelimiterOnlyWithAutoDetectChecked) {
  g_Video_File->Hdr_spare1("0100");
  g_Video_File->Read_Top_Delimiter();
  g_Show_Goalline = false;
  Draw_Graphics(true, false);
  EXPECT_EQ(Box_Pixel(100, 100), Field);
  window_.Set_checked("item_auto_detect", true);
  Draw_Graphics(true, false);
  // From 5 % to 95 % of the width: columns 36 to 684.
  EXPECT_EQ(Box_Pixel(36, 100), Blue);
  EXPECT_EQ(Box_Pixel(684, 100), Blue);
  EXPECT_EQ(Box_Pixel(35, 100), Field);
  EXPECT_EQ(Box_Pixel(685, 100), Field);
}

TEST_F(OverlayTest, OverlayIsStretchedOverABoxOfAnotherSize) {
  Image_Box half(360, 288);
  half.Painter().fillRect(0, 0, 360, 288, Field_Colour);
  window_.picture_box = &half;
  g_File_Goal_Line = {200, 0, 200, 575};
  Draw_Graphics(true, false);
  const QImage& picture = half.Picture();
  EXPECT_EQ(picture.pixel(99, 50), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(101, 50), qRgb(10, 20, 30));
  EXPECT_EQ(picture.pixel(10, 10), qRgb(10, 20, 30));
}

// A box whose picture the copy cannot write straight into: it paints the keyed overlay.
class Rgb888_Box final : public Draw_Box {
 public:
  Rgb888_Box(int w, int h) : image_(w, h, QImage::Format_RGB888) {
    image_.fill(QColor(10, 20, 30));
  }
  QPainter& Painter() override {
    if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
    return *painter_;
  }
  QSizeF Scale_Size() const override { return QSizeF(image_.width(), image_.height()); }
  void Refresh() override {}
  QImage Picture() {
    painter_.reset();
    return image_.convertToFormat(QImage::Format_RGB32);
  }

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

TEST_F(OverlayTest, PaintedCopyMatchesTheDirectCopy) {
  Add_Lanes(4);
  g_Lanes[1].time(61440);
  g_File_Goal_Line = {300, 10, 420, 570};
  for (const QSize size : {QSize(720, 576), QSize(500, 700)}) {
    Image_Box direct(size.width(), size.height());
    direct.Painter().fillRect(0, 0, size.width(), size.height(), Field_Colour);
    Rgb888_Box painted(size.width(), size.height());
    window_.picture_box = &direct;
    Draw_Graphics(true, false);
    window_.picture_box = &painted;
    Blit_Graphics();
    const QImage a = direct.Picture().convertToFormat(QImage::Format_RGB32);
    const QImage b = painted.Picture();
    int differ = 0, key = 0, drawn = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        differ += a.pixel(x, y) != b.pixel(x, y);
        key += a.pixel(x, y) == qRgb(128, 128, 128) || b.pixel(x, y) == qRgb(128, 128, 128);
        drawn += a.pixel(x, y) != qRgb(10, 20, 30);
      }
    EXPECT_EQ(key, 0) << size.width();
    EXPECT_GT(drawn, 1000);
    // Unstretched both are the overlay itself; stretched, the painter may pick the other
    // neighbour where a box pixel's centre falls between two overlay pixels.
    if (size == QSize(720, 576)) {
      EXPECT_EQ(differ, 0);
    } else {
      EXPECT_LT(differ, drawn / 10);
    }
  }
}

TEST_F(OverlayTest, CheckBoxesRedrawOnAChangeOfState) {
  Draw_Graphics(true, false);
  ASSERT_EQ(Box_Pixel(360, 100), White);
  Fill_Box(Field_Colour);
  window_.Set_checked("Chk_Show_Goalline", false);
  Chk_Show_Goalline_Click();
  EXPECT_FALSE(g_Show_Goalline);
  EXPECT_NE(Box_Pixel(360, 100), White);
  // Setting a box to the state its flag already has redraws nothing.
  const int refreshes = window_.refreshes;
  Chk_Show_Goalline_Click();
  EXPECT_EQ(window_.refreshes, refreshes);
}

TEST_F(OverlayTest, ZoomedRedrawDoesNotRefreshUnasked) {
  m_Zoom_Mode = true;
  const int refreshes = window_.refreshes;
  Draw_Graphics(false, false);
  EXPECT_EQ(window_.refreshes, refreshes);
  EXPECT_EQ(Box_Pixel(360, 100), White);
}

TEST_F(OverlayTest, AfterCloseTheLastGoalLineStaysAndNoLaneMarks) {
  Add_Lanes(1);
  g_Video_File->Close_File();
  Draw_Graphics(true, false);
  EXPECT_EQ(Box_Pixel(360, 100), White);
  EXPECT_EQ(Box_Pixel(88, 60), Field);
}

TEST_F(OverlayTest, GoalLineOfTheRecordingLoadsTheDetectionLine) {
  Initialize_Obj_Line();
  EXPECT_EQ(m_Goal_Line.X1(), 360);
  EXPECT_EQ(m_Goal_Line.Y2(), 575);
  EXPECT_EQ(m_Goal_Line.X_Coord_by_Y(300), 360);
}

// ---- The settings: lane marks, goal line, top delimiter, lane-line length.

using OverlaySettings = Overlay_Test;

TEST_F(OverlaySettings, LanesFromTheSettings) {
  Load_Lanes();
  ASSERT_EQ(g_Lanes.size(), 16u);
  EXPECT_EQ(g_Lanes[0].X(), 0);
  EXPECT_EQ(g_Lanes[15].X(), 225);
  EXPECT_EQ(g_Lanes[15].Y(), 300);
  EXPECT_EQ(g_Lanes[7].Lane_number(), 7);

  Write_Ini("Canoe", "Lanes", "01000200 030", g_Ini_File);
  Load_Lanes();
  ASSERT_EQ(g_Lanes.size(), 16u);
  EXPECT_EQ(g_Lanes[0].X(), 100);
  EXPECT_EQ(g_Lanes[0].Y(), 200);
  EXPECT_EQ(g_Lanes[1].X(), 30);
  EXPECT_EQ(g_Lanes[1].Y(), 30);
  EXPECT_EQ(g_Lanes[2].X(), 20);
  EXPECT_EQ(g_Lanes[15].Y(), 30);
}

// The settings file may have been edited by hand: a lane-mark, goal-line or top-delimiter setting
// that holds something other than the numbers it stands for counts as not set, without a report,
// whenever it is read (a recording closed).
TEST_F(OverlaySettings, UnusableSettingsCountAsNotSet) {
  struct Case {
    const char* key;  // section "Canoe", or "settings" for topdelim
    const char* value;
  };
  const Case cases[] = {
      {"Lanes", "01000200abcd0300"},
      {"Lanes", "0100020003000400    0600"},
      {"Lanes", "9e99"},
      {"Lanes", "1e10"},
      {"Goalline_spri", "120,40,130"},
      {"Goalline_spri", "120,40,130,end"},
      {"Goalline_spri", "120,40,1e10,560"},
      {"Goalline_spri", "120;40;130;560"},
      {"topdelim", "12"},
      {"topdelim", "12,abc"},
      {"topdelim", "40000,345"},
      {"topdelim", ","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    std::filesystem::remove(g_Ini_File);
    const std::string section = std::string(c.key) == "topdelim" ? "settings" : "Canoe";
    Write_Ini(section, c.key, c.value, g_Ini_File);
    g_Goal_Line = {100, 100, 505, 100};
    g_Topdelim_X = g_Topdelim_Y = 9;
    Load_Overlay_Settings();
    EXPECT_TRUE(errors_.empty());
    // As for no setting at all: the lanes' own places, the goal line kept, no top delimiter.
    ASSERT_EQ(g_Lanes.size(), 16u);
    for (int16_t i = 0; i < 16; ++i) {
      EXPECT_EQ(g_Lanes[static_cast<size_t>(i)].X(), 15 * i);
      EXPECT_EQ(g_Lanes[static_cast<size_t>(i)].Y(), 20 * i);
      EXPECT_EQ(g_Lanes[static_cast<size_t>(i)].Lane_number(), i);
    }
    EXPECT_EQ(g_Goal_Line.x1, 100);
    EXPECT_EQ(g_Goal_Line.x2, 505);
    EXPECT_EQ(g_Topdelim_X, 0);
    EXPECT_EQ(g_Topdelim_Y, 0);
    EXPECT_EQ(Read_Ini(section, c.key, g_Ini_File), c.value);
  }
}

TEST_F(OverlaySettings, GoalLineAndTopDelimiterFromTheSettings) {
  Load_Goalline();
  EXPECT_EQ(g_Goal_Line.x2, 505);  // "None" keeps it
  Write_Ini("Canoe", "Goalline_spri", "120,40,130,560", g_Ini_File);
  Load_Goalline();
  EXPECT_EQ(g_Goal_Line.x1, 120);
  EXPECT_EQ(g_Goal_Line.y1, 40);
  EXPECT_EQ(g_Goal_Line.x2, 130);
  EXPECT_EQ(g_Goal_Line.y2, 560);

  g_Topdelim_X = g_Topdelim_Y = 9;
  Load_Topdelim_Setting();
  EXPECT_EQ(g_Topdelim_X, 0);
  EXPECT_EQ(g_Topdelim_Y, 0);
  Write_Ini("settings", "topdelim", "12,345", g_Ini_File);
  Load_Overlay_Settings();
  EXPECT_EQ(g_Topdelim_X, 12);
  EXPECT_EQ(g_Topdelim_Y, 345);
  EXPECT_EQ(g_Lanes.size(), 16u);
}

TEST_F(OverlaySettings, LaneLineLengthTakesOnlyAWholeNumber) {
  struct Case {
    std::optional<std::string> answer;
    int16_t length;
    std::string stored;
  };
  const Case cases[] = {
      {std::nullopt, 200, "N/A"}, {"", 200, "N/A"},      {"abc", 200, "N/A"},
      {"12.5", 200, "N/A"},       {"99999", 200, "N/A"}, {"150", 150, "150"},
  };
  for (const Case& c : cases) {
    g_Lane_Line_Length = 200;
    Scripted_Dialogs dialogs;
    dialogs.Expect_Input("Please give desired Lane line length!", c.answer);
    EXPECT_TRUE(Viewer_menu_command("item_lane_line_length"));
    dialogs.Verify();
    ASSERT_EQ(dialogs.Prompts().size(), 1u);
    EXPECT_EQ(dialogs.Prompts()[0].title, "Lane line length");
    EXPECT_EQ(dialogs.Prompts()[0].default_text, "200");
    EXPECT_EQ(g_Lane_Line_Length, c.length) << c.answer.value_or("(cancel)");
    EXPECT_EQ(Read_Ini("setting", "Lanelinelength", g_Ini_File), c.stored);
  }
}

}  // namespace
}  // namespace zv::test
