// The overlay and the lane popup in the real main window on the offscreen platform: a recording
// made by the test builder is opened through the window's open path; the goal line follows the
// "Invert goalline" check box at once, and a lane picked by a right click takes its status from
// the popup menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <string>

#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/overlay.h"
#include "viewer/time_taking.h"

namespace zv::test {
namespace {

using Overlay_Window = Shell_Test;

Recording_Plan Heat_Plan() {
  Recording_Plan plan;
  plan.width = 160;
  plan.height = 120;
  plan.frames = 2;
  plan.header.show_goalline = "True";
  plan.header.goal_x_1 = "80";
  plan.header.goal_y_1 = "1";
  plan.header.goal_x_2 = "80";
  plan.header.goal_y_2 = "119";
  return plan;
}

// How many pixels of a row near the picture's top (above the lane marks) have the colour.
int Count_In_Top_Row(Frm_kanot_2& w, QRgb colour) {
  QPainter& painter = w.Picture_large().Painter();
  EXPECT_EQ(painter.device()->devType(), QInternal::Image);
  const auto* image = static_cast<const QImage*>(painter.device());
  const int y = image->height() / 8;
  int count = 0;
  for (int x = 0; x < image->width(); ++x) count += image->pixel(x, y) == (colour | 0xFF000000u);
  return count;
}

TEST_F(Overlay_Window, InvertGoallineRedrawsTheGoalLineAtOnce) {
  const std::string path = folder_ / "Heat7_1030.qv3";
  Make_Recording(Heat_Plan()).Write(path);
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  EXPECT_GT(Count_In_Top_Row(w, qRgb(255, 255, 255)), 0);
  EXPECT_EQ(Count_In_Top_Row(w, qRgb(25, 25, 25)), 0);

  auto* invert = w.findChild<QCheckBox*>("Chk_invert_goalline");
  ASSERT_NE(invert, nullptr);
  QTest::mouseClick(invert, Qt::LeftButton);
  EXPECT_TRUE(g_Invert_Goalline);
  EXPECT_GT(Count_In_Top_Row(w, qRgb(25, 25, 25)), 0);
  EXPECT_EQ(Count_In_Top_Row(w, qRgb(255, 255, 255)), 0);
}

TEST_F(Overlay_Window, RightClickOnALaneMarkThenDisqualifiedFromThePopup) {
  const std::string path = folder_ / "Heat7_1030.qv3";
  Make_Recording(Heat_Plan()).Write(path);
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  g_Video_File->Lanes_locked(true);
  ASSERT_FALSE(g_Lanes.empty());
  const Cls_lane& mark = g_Lanes[0];
  QWidget* picture = w.findChild<QWidget*>("Picture_large");
  ASSERT_NE(picture, nullptr);
  const QPoint at(static_cast<int>(mark.X() * m_Display_Scale * m_Current_X_stretch),
                  static_cast<int>(mark.Y() * m_Display_Scale));
  QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(picture, Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(g_Popup_Lane, mark.Lane_number());
  EXPECT_EQ(g_Current_Lane, -1);

  auto* disq = w.findChild<QAction*>("item_set_disq");
  ASSERT_NE(disq, nullptr);
  disq->trigger();
  const std::optional<LaneResult> stored = Lane_Record_In_File(path, mark.Lane_number());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Time, Time_DSQ);
  EXPECT_EQ(stored->GoalField, 0);
  EXPECT_EQ(Lane_All_Heats_Array[static_cast<size_t>(mark.Lane_number())].Time, Time_DSQ);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
