#pragma once
// The viewer tests' common ground: the stand-in main window, the program's recording handler
// on a recording built for the test in a temporary folder, the settings file in that folder,
// scripted dialogs, and the error reports collected instead of shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "viewer/viewer.h"

namespace zv::test {

struct Error_Seen {
  int32_t number;
  std::string procedure;
  std::string extra;
};

// The viewer's program-wide values back to their start.
inline void Reset_Viewer_State() {
  Lane_All_Heats_Array = {};
  Lane_Active_Heat_Array = {};
  g_Heat_Start_Correction = 0;
  g_Lanes.clear();
  g_Lane_Count = 0;
  m_Timed_Boats = 0;
  m_Delta_Reference_Mill = 0;
  m_Frame_Time = {};
  m_Current_Time_Mill = 0;
  m_Current_Field_Timed = true;
  m_Current_Field_Past_End = false;
  g_Marathon_File = false;
  g_Beep_Count = 0;
  g_Main_Activated = false;
}

class Viewer_Test : public ::testing::Test {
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
    Reset_Viewer_State();
    Create_Video_File_Handler("obj_QV3_Player");
  }

  void TearDown() override {
    if (g_Video_File) g_Video_File->Close_File();
    Reset_Viewer_State();
    Set_Error_Report_Sink({});
    g_Ini_File.clear();
    g_Compiled = was_compiled_;
    Reset_Kernels_Binding();
  }

  // Writes the recording into the test's folder and opens it with the program's handler; the
  // slider spans its fields and shows field 1, as the open path leaves it.
  std::string Open(const Recording_Builder& rec, const std::string& name = "Heat7_1030.qv3") {
    const std::string path = folder_ / name;
    rec.Write(path);
    g_Video_File->File_name(path);
    g_Video_File->Open_RGB_File();
    EXPECT_TRUE(g_Video_File->File_open());
    window_.Set_slider_range(1, g_Video_File->File_open() ? g_Video_File->Num_fields() : 1);
    window_.slider_value = 1;
    return path;
  }
  std::string Open(const Recording_Plan& plan, const std::string& name = "Heat7_1030.qv3") {
    return Open(Make_Recording(plan), name);
  }

  // Shows field n as every caller does: slider value, then the display.
  void Show(int32_t field) {
    window_.slider_value = field;
    Slider_play_Scroll();
  }

  std::vector<int32_t> Error_Numbers() const {
    std::vector<int32_t> numbers;
    for (const auto& e : errors_) numbers.push_back(e.number);
    return numbers;
  }

  Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  Fake_Viewer_Window window_;
  std::vector<Error_Seen> errors_;
  bool was_compiled_ = false;
};

}  // namespace zv::test
