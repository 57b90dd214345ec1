#pragma once
// Common ground of the overlay and time-taking tests: the viewer tests' ground (stand-in main
// window, recording in a temporary folder, settings file, scripted dialogs, error reports
// collected), with the overlay, lane and key values put back around each test and the overlay
// made at the picture's size on open.

#include <gtest/gtest.h>

#include <string>

#include "platform/key_state.h"
#include "recording/cdibsection.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/overlay.h"
#include "viewer/time_taking.h"

namespace zv::test {

class Overlay_Test : public Viewer_Test {
 protected:
  void SetUp() override {
    Viewer_Test::SetUp();
    Reset_State();
  }

  void TearDown() override {
    if (g_Video_File) g_Video_File->Close_File();
    // No overlay left for the tests that follow.
    g_Overlay().ClearUp();
    Overlay_Changed();
    Reset_State();
    Viewer_Test::TearDown();
  }

  static void Reset_State() {
    Lane_All_Heats_Array = {};
    Lane_Active_Heat_Array = {};
    g_Lanes.clear();
    g_Lane_Count = 0;
    m_Timed_Boats = 0;
    m_Delta_Reference_Mill = 0;
    m_Zoom_Mode = false;
    m_Display_Scale = 1;
    m_Current_X_stretch = 1;
    g_Show_Goalline = true;
    g_Show_Lanes = true;
    g_Flip_Lanes = false;
    g_Invert_Goalline = false;
    g_Run_Mode = 0;
    g_File_Goal_Line = {};
    g_Goal_Line = {100, 100, 505, 100};
    g_Key_Colour = 0x808080;
    g_Lane_Line_Length = 200;
    g_Pict_Width = 400;
    g_Pict_Height = 800;
    g_Beep_Count = 0;
    g_Current_Lane = -1;
    g_Popup_Lane = -1;
    Release_All_Vk();
  }

  // Writes the recording into the test's folder and opens it with the program's handler, the
  // overlay made at the picture's size as the open path does.
  std::string Open(const Recording_Plan& plan, const std::string& name = "Heat7_1030.qv3") {
    const std::string path = Viewer_Test::Open(plan, name);
    g_Pict_Width = static_cast<int16_t>(plan.width);
    g_Pict_Height = static_cast<int16_t>(plan.height);
    Create_obj_Graphics();
    Clear_Graphics();
    return path;
  }

  // A small recording: 2 frames of 720 x 576.
  static Recording_Plan Small_Plan() {
    Recording_Plan plan;
    plan.frames = 2;
    return plan;
  }

  // Lane marks 0 to count - 1 at (100 + 60 i, 60 + 60 i), the way the open path builds them.
  static void Add_Lanes(int count) {
    g_Lanes.clear();
    for (int i = 0; i < count; ++i) {
      Cls_lane lane;
      lane.Lane_number(static_cast<int16_t>(i));
      lane.Lane_pos_X(100 + 60 * i);
      lane.Lane_pos_Y(60 + 60 * i);
      g_Lanes.push_back(lane);
    }
    g_Lane_Count = static_cast<int16_t>(count);
  }

  // The picture box's pixel as a colour value (0x00BBGGRR).
  int32_t Box_Pixel(int x, int y) {
    const QRgb p = window_.Box().Picture().pixel(x, y);
    return qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
  }
  void Fill_Box(const QColor& colour) {
    QPainter& painter = window_.Box().Painter();
    painter.fillRect(QRectF(QPointF(0, 0), window_.Box().Scale_Size()), colour);
  }
};

}  // namespace zv::test
