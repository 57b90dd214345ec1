// The zoom box: its geometry, what it shows, the mouse buttons that move it, and the "Zoom"
// switch.
#include "viewer/zoom.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "core/globals.h"
#include "recording/cdibsection.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "tests/viewer/viewer_recording.h"
#include "viewer/overlay.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv {
namespace {

TEST(ZoomGeometry, BoxIsHalfTheWidthAndItsSourceHalfTheBox) {
  struct Case {
    double scale_width;
    float x, y, display_scale;
    QRect box, source;
  };
  const Case cases[] = {
      {720, 0, 0, 1, QRect(0, 0, 360, 252), QRect(0, 0, 180, 252)},
      {720, 100, 50, 2, QRect(100, 50, 360, 252), QRect(50, 25, 180, 252)},
      // Halves round to even: 0.5 x 725 = 362.5 -> 362; 0.7 x 362 = 253.4 -> 253; 362 / 2.
      {725, 10.5f, 11.5f, 1, QRect(10, 12, 362, 253), QRect(10, 12, 181, 253)},
      {64, 8, 8, 1, QRect(8, 8, 32, 22), QRect(8, 8, 16, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale_width);
    const Zoom_Geometry g = Zoom_Box_Geometry(c.scale_width, c.x, c.y, c.display_scale);
    EXPECT_EQ(g.box, c.box);
    EXPECT_EQ(g.source, c.source);
  }
}

class Zoom : public ::testing::Test {
 protected:
  void SetUp() override {
    // Showing a field loads the auto-detect window, which keeps its place in the settings file.
    g_Ini_File = folder_ / "Zevarine_HDMI.ini";
    m_Zoom_Mode = false;
    m_Zoom_X = m_Zoom_Y = 0;
    m_Zoom_Rect = QRect();
    m_Display_Scale = 1;
  }
  void TearDown() override {
    g_Ini_File.clear();
    m_Display_Scale = 1;
    m_Zoom_Mode = false;
    m_Zoom_X = m_Zoom_Y = 0;
    m_Zoom_Rect = QRect();
  }

  // 64 x 48 frames: the left 24 columns red, the rest blue.
  void Open_Red_Blue(bool rotated = false) {
    test::Recording_Plan plan = test::Small_Plan(2);
    plan.rotated = rotated;
    plan.picture = [](int) {
      return test::Rgb_Picture::From(64, 48, [](int x, int) {
        return x < 24 ? test::Rgb{255, 0, 0} : test::Rgb{0, 0, 255};
      });
    };
    recording_.Open(test::Make_Recording(plan));
    g_Video_File->Draw_RGB_Field(1, window_.Picture_large());
  }
  QColor Pixel(int x, int y) { return window_.Box().Picture().pixelColor(x, y); }

  test::Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  test::Viewer_Recording recording_;
  test::Fake_Viewer_Window window_{64, 48};
};

TEST_F(Zoom, BoxMagnifiesTheFieldUnderItInAYellowFrame) {
  Open_Red_Blue();
  EXPECT_EQ(Pixel(30, 20), QColor(0, 0, 255));
  m_Zoom_Mode = true;
  m_Zoom_X = 8;
  m_Zoom_Y = 8;
  DO_RGB_Zoom();
  // The box is 32 x 22 at (8, 8); it shows columns 8 to 23, all red, two times wider.
  EXPECT_EQ(Pixel(30, 20), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(8, 18), QColor(255, 255, 16));   // left edge
  EXPECT_EQ(Pixel(24, 8), QColor(255, 255, 16));   // top edge
  EXPECT_EQ(Pixel(40, 18), QColor(255, 255, 16));  // right edge
  EXPECT_EQ(Pixel(50, 20), QColor(0, 0, 255));     // beside the box: the field as it was
  EXPECT_EQ(m_Zoom_Rect, QRect(8, 8, 32, 22));
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, TheOverlayIsMagnifiedWithTheField) {
  Open_Red_Blue();
  g_Key_Colour = 128 | 128 << 8 | 128 << 16;
  g_Pict_Width = 64;
  g_Pict_Height = 48;
  Create_obj_Graphics();
  Clear_Graphics();
  // A white mark two columns wide at columns 10 and 11 of the overlay.
  g_Overlay().hDC()->Painter().fillRect(10, 0, 2, 48, Qt::white);
  g_Overlay().hDC()->End_Painting();
  Overlay_Changed();
  m_Zoom_Mode = true;
  m_Zoom_X = m_Zoom_Y = 8;
  DO_RGB_Zoom();
  // Columns 10 and 11 land on 12 to 15 of the box; the key colour lets the field through.
  EXPECT_EQ(Pixel(12, 20), QColor(Qt::white));
  EXPECT_EQ(Pixel(15, 20), QColor(Qt::white));
  EXPECT_EQ(Pixel(17, 20), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(26, 20), QColor(255, 0, 0));
  g_Overlay().ClearUp();
  Overlay_Changed();
  g_Pict_Width = 400;
  g_Pict_Height = 800;
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, BoxAtTheEdgeIsClipped) {
  Open_Red_Blue();
  m_Zoom_Mode = true;
  m_Zoom_X = 50;
  m_Zoom_Y = 40;
  DO_RGB_Zoom();
  // Columns 50 to 63 of the field are blue; the box runs past the picture's right and bottom.
  EXPECT_EQ(Pixel(60, 45), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(50, 44), QColor(255, 255, 16));
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, OnlyTheLeftButtonAloneMovesTheBox) {
  Open_Red_Blue();
  m_Zoom_Mode = true;
  struct Case {
    int button;
    bool moves;
  };
  for (const Case c :
       {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}, Case{0, false}}) {
    SCOPED_TRACE(c.button);
    m_Zoom_X = m_Zoom_Y = 0;
    Picture_large_MouseMove(c.button, 0, 12, 14);
    EXPECT_EQ(m_Zoom_X, c.moves ? 12.f : 0.f);
    EXPECT_EQ(m_Zoom_Y, c.moves ? 14.f : 0.f);
    EXPECT_EQ(Picture_large_Last_X, 12.f);
    EXPECT_EQ(Picture_large_Last_Y, 14.f);
  }
  m_Zoom_Mode = false;
  Picture_large_MouseMove(1, 0, 30, 30);
  EXPECT_EQ(m_Zoom_X, 0.f);
  EXPECT_EQ(Picture_large_Last_X, 30.f);
}

TEST_F(Zoom, MagnifierShowsOverTheBoxWhileAButtonIsHeld) {
  Open_Red_Blue();
  m_Zoom_Mode = true;
  m_Zoom_X = m_Zoom_Y = 8;
  DO_RGB_Zoom();
  Picture_large_MouseMove(2, 0, 20, 20);
  EXPECT_TRUE(window_.picture_magnifier);
  Picture_large_MouseMove(2, 0, 60, 40);
  EXPECT_FALSE(window_.picture_magnifier);
  // On the box's edge is not within it.
  EXPECT_FALSE(Within_Zoom(8, 20));
  EXPECT_TRUE(Within_Zoom(9, 9));
  EXPECT_FALSE(Within_Zoom(40, 20));
}

TEST_F(Zoom, SwitchTogglesWithARecordingOnly) {
  EXPECT_TRUE(Viewer_menu_command("item_zoom"));
  EXPECT_FALSE(window_.Checked("item_zoom"));  // nothing open: nothing changes
  EXPECT_FALSE(m_Zoom_Mode);
  window_.Set_checked("item_zoom", true);
  item_zoom_Click();
  EXPECT_TRUE(window_.Checked("item_zoom"));

  window_.Set_checked("item_zoom", false);
  Open_Red_Blue();
  item_zoom_Click();
  EXPECT_TRUE(window_.Checked("item_zoom"));
  EXPECT_TRUE(m_Zoom_Mode);
  window_.picture_magnifier = true;
  item_zoom_Click();
  EXPECT_FALSE(window_.Checked("item_zoom"));
  EXPECT_FALSE(m_Zoom_Mode);
  EXPECT_FALSE(window_.picture_magnifier);  // the default pointer again
}

TEST_F(Zoom, SwitchedOnBeforeAnyPressTheBoxIsAtTheTopLeftUntilSwitchedOff) {
  Open_Red_Blue();
  window_.Set_slider_range(1, 4);
  item_zoom_Click();
  // The field display draws the box after the field: 32 x 22 at (0, 0).
  EXPECT_EQ(Pixel(16, 1), QColor(255, 255, 16));
  EXPECT_EQ(Pixel(1, 10), QColor(255, 255, 16));
  EXPECT_EQ(Pixel(26, 10), QColor(255, 0, 0));  // columns 0 to 15 magnified: red
  // Another field while zoom is on keeps the box.
  window_.Set_slider_value(2);
  Slider_play_Scroll();
  EXPECT_EQ(Pixel(26, 10), QColor(255, 0, 0));
  item_zoom_Click();
  EXPECT_EQ(Pixel(16, 1), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(26, 10), QColor(0, 0, 255));  // the plain field
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, DraggingMovesTheBoxWithTheField) {
  Open_Red_Blue();
  window_.Set_slider_range(1, 4);
  item_zoom_Click();
  Picture_large_MouseMove(1, 0, 30, 20);
  // Columns 30 to 45 are blue: the box at (30, 20) shows blue, the old box's place the field.
  EXPECT_EQ(Pixel(40, 30), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(16, 1), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(30, 30), QColor(255, 255, 16));
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, OneMouseMoveDrawsTheBoxOnce) {
  Open_Red_Blue();
  window_.Set_slider_range(1, 4);
  int before = window_.Box().Refreshes();
  Slider_play_Scroll();
  const int field_alone = window_.Box().Refreshes() - before;
  m_Zoom_Mode = true;
  before = window_.Box().Refreshes();
  Picture_large_MouseMove(1, 0, 10, 10);
  // The field once, the box once: the field display's own zoom call inside it draws nothing.
  EXPECT_EQ(window_.Box().Refreshes() - before, field_alone + 1);
}

TEST_F(Zoom, RotatedRecordingMagnifiesTheTurnedField) {
  Open_Red_Blue(true);
  m_Zoom_Mode = true;
  DO_RGB_Zoom();
  EXPECT_EQ(Pixel(0, 10), QColor(255, 255, 16));
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Zoom, RefreshPictureCopiesAStripBackAtTheCorner) {
  Open_Red_Blue();
  m_Zoom_Mode = true;
  m_Display_Scale = 2;
  m_Zoom_X = 40;
  m_Zoom_Y = 10;
  Refresh_picture();
  // 13 x 9 field pixels from (20, 5), unscaled at (40, 10): the four red columns 20 to 23 land
  // on 40 to 43 of the blue.
  EXPECT_EQ(Pixel(40, 10), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(43, 18), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(44, 15), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(41, 19), QColor(0, 0, 255));
  m_Zoom_Mode = false;
  Refresh_picture();
  EXPECT_EQ(Pixel(40, 10), QColor(0, 0, 255));
  EXPECT_TRUE(recording_.reports.empty());
}

}  // namespace
}  // namespace zv
