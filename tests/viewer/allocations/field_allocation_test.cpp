// Showing a field allocates nothing once the display has seen the recording: the second field of
// the frame on screen and a new frame, through Slider_play_Scroll with the overlay and labels,
// counted by a global operator new of this program's own. The header's values are still read
// from the document on every field, so a changed start shows at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "core/formatting.h"
#include "tests/support/allocation_counter.h"
#include "tests/viewer/viewer_fixture.h"

namespace zv {
namespace {

constexpr int kFrames = 6;

class Field_Allocations : public test::Viewer_Test {
 protected:
  // A recording with the overlay of a heat over it (goal line, eight lane marks), every field
  // shown once with either timing method, so the surfaces and the labels have their sizes.
  void Open_Heat() {
    test::Recording_Plan plan;
    plan.width = 160;
    plan.height = 120;
    plan.frames = kFrames;
    plan.first_capture_time = 1000000 + 580;
    Open(plan);
    g_Pict_Width = 160;
    g_Pict_Height = 120;
    g_File_Goal_Line = {80, 0, 80, 119};
    g_Lanes.assign(8, Cls_lane{});
    for (int16_t lane = 1; lane <= 8; ++lane) {
      Cls_lane& mark = g_Lanes[static_cast<size_t>(lane - 1)];
      mark.Lane_number(lane);
      mark.Lane_pos_X(20);
      mark.Lane_pos_Y(static_cast<int16_t>(12 * lane));
    }
    g_Lane_Count = 8;
    Create_obj_Graphics();
    Clear_Graphics();
    Draw_Graphics(true, false);
    for (bool frame_count : {true, false}) {
      window_.Set_checked("item_timing_framecount", frame_count);
      for (int32_t field = 1; field <= 2 * kFrames; ++field) Show(field);
    }
  }

  // The allocations made while field n is shown.
  int64_t Allocations_Showing(int32_t field) {
    window_.slider_value = field;
    const int64_t before = zv::test::g_Allocations.load();
    Slider_play_Scroll();
    return zv::test::g_Allocations.load() - before;
  }
};

TEST_F(Field_Allocations, NeitherTheSecondFieldNorANewFrameAllocates) {
  Open_Heat();
  for (bool frame_count : {true, false}) {
    SCOPED_TRACE(frame_count ? "frame count" : "frame timestamp");
    window_.Set_checked("item_timing_framecount", frame_count);
    for (int32_t frame = 1; frame <= kFrames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      // A new frame from the other end of the recording, then its second field.
      Show(frame == 1 ? 2 * kFrames : 1);
      EXPECT_EQ(Allocations_Showing(2 * frame - 1), 0);
      EXPECT_EQ(Allocations_Showing(2 * frame), 0);
      EXPECT_EQ(g_Video_File->QV3_Displayed_Frame(), frame);
    }
  }
  EXPECT_EQ(window_.Text("Lbl_frameno"), Frame_Number_Text(2 * kFrames));
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(800 + 20, false));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Field_Allocations, TheTimeFollowsTheHeaderAsItIsNow) {
  Open_Heat();
  window_.Set_checked("item_timing_framecount", false);
  Show(2);
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(580, false));
  g_Video_File->Start_PC_mill(1, 1000000 + 80);
  Show(2);
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(480 + 20, false));
  window_.Set_checked("item_timing_framecount", true);
  g_Video_File->Start_HDMI_events(1, 98);
  Show(4);
  EXPECT_EQ(window_.Text("lbl_elapsed_time"), Display_Mill_Time(3 * 40 + 20, false));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace zv
