// The results window's "Start correction" frame on the offscreen platform: its controls where
// the design puts them, the three times in their boxes, and the unit picked and dropped by
// clicks.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>

#include "platform/twips.h"
#include "tests/results/results_env.h"

namespace zv {
namespace {

class Correction_Frame_Test : public ::testing::Test {
 protected:
  // Joins the boxes name_0 to name_3, hours down to hundredths, with single spaces, so that one
  // string such as 00 01 05 00 checks a whole time.
  std::string Boxes(const std::string& name) const {
    std::string text;
    for (int k = 0; k < 4; ++k) {
      if (k) text += ' ';
      text += env_.Text(name + "_" + std::to_string(k));
    }
    return text;
  }
  // The colours are read from the label's palette, not from drawn pixels, so nothing has to be
  // painted before a check.
  QColor Text_Colour(const std::string& name) const {
    return env_.Control<QLabel>(name)->palette().color(QPalette::WindowText);
  }
  QColor Background(const std::string& name) const {
    return env_.Control<QLabel>(name)->palette().color(QPalette::Window);
  }

  test::Results_Env env_;
};

TEST_F(Correction_Frame_Test, ControlsCaptionsAndTipsAsDesigned) {
  env_.Load();
  struct Place {
    const char* name;
    int left, top, width, height;  // twips, from the enclosing frame's corner
  };
  const Place places[] = {
      {"Lbl_time", 480, 360, 1695, 255},
      {"Frm_orig_time", 120, 680, 2055, 700},
      {"Lbl_hms_0", 240, 250, 345, 345},
      {"Lbl_hms_3", 1320, 250, 345, 345},
      {"Frm_correction", 120, 1400, 2055, 735},
      {"Lbl_Minus", 60, 240, 135, 360},
      {"Lbl_hms_correction_1", 600, 240, 345, 345},
      {"Cmd_time_0", 1680, 240, 255, 180},
      {"Cmd_time_1", 1680, 390, 255, 180},
      {"Frm_Corrected_time", 120, 2200, 2055, 700},
      {"Lbl_hms_corrected_2", 960, 250, 345, 345},
  };
  // geometry() is relative to the parent widget, so a control placed in the wrong frame is
  // measured from the wrong corner. Width and height are converted on their own, not as
  // differences of converted edges, which could come out a pixel apart through rounding.
  for (const Place& p : places) {
    QWidget* control = env_.Control(p.name);
    ASSERT_NE(control, nullptr) << p.name;
    EXPECT_EQ(control->geometry(), QRect(Twips_To_Pixels(p.left), Twips_To_Pixels(p.top),
                                         Twips_To_Pixels(p.width), Twips_To_Pixels(p.height)))
        << p.name;
  }
  EXPECT_EQ(env_.Text("Lbl_time"), "h  m  s  1/100");
  EXPECT_EQ(env_.Control<QGroupBox>("Frm_orig_time")->title().toStdString(), "Original start time");
  EXPECT_EQ(env_.Control<QGroupBox>("Frm_correction")->title().toStdString(), "Correction");
  EXPECT_EQ(env_.Control<QGroupBox>("Frm_Corrected_time")->title().toStdString(),
            "Corr. start time");
  EXPECT_EQ(env_.Text("Lbl_Minus"), "-");
  // isVisibleTo tells whether the control would show once the window does, so the check does not
  // depend on the window being on screen.
  EXPECT_FALSE(env_.Control("Lbl_Minus")->isVisibleTo(env_.window));
  EXPECT_EQ(Text_Colour("Lbl_Minus"), QColor(192, 0, 0));
  ASSERT_NE(env_.Control("Lbl_correction_beyond"), nullptr);
  EXPECT_FALSE(env_.Control("Lbl_correction_beyond")->isVisibleTo(env_.window));
  const char* tips[] = {"Hours", "Minutes", "Seconds", "Seconds/100"};
  for (const char* boxes : {"Lbl_hms", "Lbl_hms_correction", "Lbl_hms_corrected"}) {
    for (int k = 0; k < 4; ++k) {
      const std::string name = std::string(boxes) + "_" + std::to_string(k);
      EXPECT_EQ(env_.Control(name)->toolTip().toStdString(), tips[k]) << name;
      EXPECT_EQ(env_.Text(name), "00") << name;
    }
  }
  for (const char* name : {"Cmd_time_0", "Cmd_time_1"}) {
    EXPECT_EQ(env_.Control<QPushButton>(name)->iconSize(), QSize(7, 4));
    EXPECT_EQ(env_.Control<QPushButton>(name)->text(), QString());
  }
}

TEST_F(Correction_Frame_Test, TheThreeTimesInTheirBoxes) {
  Frm_results& w = env_.Load();
  struct Case {
    int32_t start;
    int32_t correction;
    bool minus;
    const char* correction_boxes;
    const char* corrected_boxes;
  };
  // Times are milliseconds and the corrected start wraps around a day of 86400000. A start of 0
  // with -65000 gives 86335000, which is 23 58 55 00. In the last but one case the sum is
  // 2233883646, too large for 32 bits; less 25 days it leaves 73883646, shown as 20 31 23 64 with
  // the last 6 ms cut off. The last case is the lowest 32-bit value, whose magnitude does not fit
  // in the same type, so neither the sum nor the sign change may be done in 32 bits.
  const Case cases[] = {
      {0, -65000, true, "00 01 05 00", "23 58 55 00"},
      {36000000, 0, false, "00 00 00 00", "10 00 00 00"},
      {180000, -300000, true, "00 05 00 00", "23 58 00 00"},
      {86340000, 120000, false, "00 02 00 00", "00 01 00 00"},
      {45296780, 10, false, "00 00 00 01", "12 34 56 79"},
      {0, -Frm_results::Correction_Limit, true, "23 59 59 99", "00 00 00 01"},
      // A stored correction beyond what the buttons set shows the limit, marked; the corrected
      // start is that of the stored correction.
      {0, 90000000, false, "23 59 59 99", "01 00 00 00"},
      {86399999, 2147483647, false, "23 59 59 99", "20 31 23 64"},
      {0, -2147483647 - 1, true, "23 59 59 99", "03 28 36 35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.correction));
    // Both inputs must be in place before Display_Compensate_Mill, which takes no arguments: the
    // start is handed to the window, the correction is left in the global.
    w.orig_Start_Local_Time(c.start);
    w.Display_Original_Start_Time();
    g_Heat_Start_Correction = c.correction;
    w.Display_Compensate_Mill();
    EXPECT_EQ(env_.Control("Lbl_Minus")->isVisibleTo(env_.window), c.minus);
    EXPECT_EQ(Boxes("Lbl_hms_correction"), c.correction_boxes);
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), c.corrected_boxes);
    const bool beyond = c.correction > Frm_results::Correction_Limit ||
                        c.correction < -Frm_results::Correction_Limit;
    const QWidget* mark = env_.Control("Lbl_correction_beyond");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->isVisibleTo(env_.window), beyond);
    // The colour follows the sign alone: a negative correction is red, and zero is blue like the
    // positive ones. A correction beyond the limit keeps the colour of its sign.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Text_Colour("Lbl_hms_correction_" + std::to_string(k)),
                c.minus ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
  }
  w.orig_Start_Local_Time(45296780);
  w.Display_Original_Start_Time();
  EXPECT_EQ(Boxes("Lbl_hms"), "12 34 56 78");

  // The last case left a negative correction on show with its minus sign, and the original start
  // was just set to 12 34 56 78, so clearing has something to undo in all three rows and in the
  // sign.
  w.Clear_Heat_Data();
  for (const char* boxes : {"Lbl_hms", "Lbl_hms_correction", "Lbl_hms_corrected"}) {
    EXPECT_EQ(Boxes(boxes), "00 00 00 00") << boxes;
  }
  EXPECT_FALSE(env_.Control("Lbl_Minus")->isVisibleTo(env_.window));
}

TEST_F(Correction_Frame_Test, AClickPicksTheUnitAndClicksElsewhereDropIt) {
  Frm_results& w = env_.Load();
  // Taken before any click, this is the plain background that a box must return to when its unit
  // is dropped.
  const QColor face = Background("Lbl_hms_correction_0");
  // Without a recording a click picks nothing.
  QTest::mouseClick(env_.Control("Lbl_hms_correction_1"), Qt::LeftButton);
  EXPECT_EQ(w.m_Correction_Step(), 0);
  env_.Open_Recording("heat.qv3");

  // The step is the picked unit in milliseconds, from an hour down to a hundredth of a second, and
  // 0 means that no unit is picked. Each click moves the pick straight from the previous box, so
  // exactly one box may be orange at a time.
  const int32_t steps[] = {3600000, 60000, 1000, 10};
  for (int k = 0; k < 4; ++k) {
    QTest::mouseClick(env_.Control("Lbl_hms_correction_" + std::to_string(k)), Qt::LeftButton);
    EXPECT_EQ(w.m_Correction_Step(), steps[k]);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(Background("Lbl_hms_correction_" + std::to_string(j)),
                j == k ? QColor(255, 128, 0) : face);
    }
  }
  // Each of these drops it: a click on a box of the other two times, a mouse-up on the frames,
  // a mouse-down on the free area of the correction frame.
  const std::pair<const char*, bool> droppers[] = {
      {"Lbl_hms_2", false},          {"Lbl_hms_corrected_0", false}, {"Frm_orig_time", false},
      {"Frm_Corrected_time", false}, {"Frm_time_select", false},     {"Frm_correction", true},
  };
  for (const auto& [name, press_only] : droppers) {
    // The unit is picked anew for each target, since the one before has dropped it; without this
    // the later checks would pass on a step that was already 0.
    QTest::mouseClick(env_.Control("Lbl_hms_correction_3"), Qt::LeftButton);
    ASSERT_EQ(w.m_Correction_Step(), 10);
    QWidget* target = env_.Control(name);
    // Two pixels in from the left and near the bottom edge, this point lies clear of the controls
    // inside the correction frame, so the frame itself gets the press.
    const QPoint free_spot(2, target->height() - 3);
    // A full click could not tell which half of it dropped the unit. For the correction frame the
    // step is therefore checked between press and release, and the release follows so that no
    // button stays down for what comes next.
    if (press_only) {
      QTest::mousePress(target, Qt::LeftButton, {}, free_spot);
      EXPECT_EQ(w.m_Correction_Step(), 0) << name;
      QTest::mouseRelease(target, Qt::LeftButton, {}, free_spot);
    } else {
      QTest::mouseClick(target, Qt::LeftButton, {}, free_spot);
    }
    EXPECT_EQ(w.m_Correction_Step(), 0) << name;
    EXPECT_EQ(Background("Lbl_hms_correction_3"), face) << name;
  }
}

}  // namespace
}  // namespace zv
