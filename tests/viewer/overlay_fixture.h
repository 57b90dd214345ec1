#pragma once
// Common ground of the overlay and time-taking tests: the stand-in main window, the program's
// recording handler on a recording built for the test in a temporary folder, the settings file
// in that folder, scripted dialogs, and the error reports collected instead of shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "platform/key_state.h"
#include "recording/cdibsection.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "viewer/overlay.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv::test {

struct Reported_Error {
  int32_t number;
  std::string procedure;
  std::string extra;
};

class Overlay_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    was_compiled_ = g_Compiled;
    g_Compiled = true;
    g_Ini_File = folder_ / "Zevarine_HDMI.ini";
    Set_Error_Report_Sink([this](const std::string&, int32_t number, int32_t,
                                 const std::string& procedure, const std::string& extra) {
      errors_.push_back({number, procedure, extra});
    });
    Reset_State();
    Create_Video_File_Handler("obj_QV3_Player");
  }

  void TearDown() override {
    if (g_Video_File) g_Video_File->Close_File();
    // No overlay left for the tests that follow.
    g_Overlay().ClearUp();
    Overlay_Changed();
    Reset_State();
    Set_Error_Report_Sink({});
    g_Ini_File.clear();
    g_Compiled = was_compiled_;
    Reset_Kernels_Binding();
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
    const std::string path = folder_ / name;
    Make_Recording(plan).Write(path);
    g_Video_File->File_name(path);
    g_Video_File->Open_RGB_File();
    EXPECT_TRUE(g_Video_File->File_open());
    window_.Set_slider_range(1, g_Video_File->File_open() ? g_Video_File->Num_fields() : 1);
    window_.slider_value = 1;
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

  std::vector<int32_t> Error_Numbers() const {
    std::vector<int32_t> numbers;
    for (const auto& e : errors_) numbers.push_back(e.number);
    return numbers;
  }

  Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  Fake_Viewer_Window window_;
  std::vector<Reported_Error> errors_;
  bool was_compiled_ = false;
};

}  // namespace zv::test
