#include <gtest/gtest.h>

#include "viewer/viewer.h"

// Without a main window every viewer procedure is a no-op rather than a crash.
TEST(Viewer, ProceduresRunWithoutAWindow) {
  zv::g_Viewer_window = nullptr;
  zv::Slider_play_Scroll();
  zv::Fill_Results();
  zv::Draw_Graphics(true, false);
  EXPECT_EQ(zv::Go_to_Goal_field(1), 0);
}

#include "tests/viewer/fake_viewer_window.h"

TEST(Viewer, StandInWindowRegistersItself) {
  {
    zv::test::Fake_Viewer_Window window;
    EXPECT_EQ(zv::g_Viewer_window, &window);
    zv::SliderPlay_Focus();
    EXPECT_TRUE(window.slider_focus);
  }
  EXPECT_EQ(zv::g_Viewer_window, nullptr);
}
