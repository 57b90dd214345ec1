// Playback, stepping and zoom on the real main window: the "Play" button and menu item, a key
// that stops playback through the program's key-state filter, and the zoom box on the picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include "core/key_states.h"
#include "kernels/binder.h"
#include "platform/ui/key_filter.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "viewer/playback.h"
#include "viewer/zoom.h"

namespace zv {
namespace {

class Playback_Window : public test::Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    Install_Key_Filter();
  }
  void TearDown() override {
    Remove_Key_Filter();
    m_Zoom_Mode = false;
    m_Zoom_X = m_Zoom_Y = 0;
    Shell_Test::TearDown();
    Reset_Kernels_Binding();
  }

  Frm_kanot_2& Open_Shown(int frames) {
    Frm_kanot_2& w = Load_Shown();
    test::Recording_Plan plan;
    plan.width = 96;
    plan.height = 64;
    plan.frames = frames;
    plan.jpeg = false;
    const std::string path = folder_ / "heat.qv3";
    test::Make_Recording(plan).Write(path);
    w.Handle_Open_File(path);
    EXPECT_TRUE(g_Video_File->File_open());
    return w;
  }
  QAbstractButton* Play_Button(Frm_kanot_2& w) { return w.findChild<QAbstractButton*>("Cmd_play"); }

  Fake_Clock clock_;
};

TEST_F(Playback_Window, PlayButtonPlaysToTheLastFieldAndComesBack) {
  Frm_kanot_2& w = Open_Shown(4);
  QAbstractButton* play = Play_Button(w);
  ASSERT_NE(play, nullptr);
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_EQ(w.Slider_value(), 8);
  EXPECT_EQ(w.Text("Lbl_frameno"), "0008");
  EXPECT_EQ(clock_.Slept_Ms(), 4u * 40u);  // each frame, the last too, stays one frame period
  EXPECT_TRUE(play->isEnabled());
  EXPECT_TRUE(w.findChild<QAction*>("item_play")->isEnabled());
  EXPECT_TRUE(errors.empty());
}

TEST_F(Playback_Window, MenuPlayStopsAtAKeyPressedMeanwhile) {
  Frm_kanot_2& w = Open_Shown(4);
  // The key arrives while playback lets the window's events through after the first frame.
  QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  w.findChild<QAction*>("item_play")->trigger();
  EXPECT_EQ(w.Slider_value(), 2);
  EXPECT_TRUE(Play_Button(w)->isEnabled());
  QCoreApplication::postEvent(&w,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::processEvents();
  // F5 pressed meanwhile does not stop it.
  QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  w.findChild<QAction*>("item_play")->trigger();
  EXPECT_EQ(w.Slider_value(), 8);
  EXPECT_TRUE(errors.empty());
}

// The operator's round: Play to the end, a lane key takes a time, a step, the same key again
// brings up the override question, which is answered with Escape. The key's release went to the
// box, so the window never saw it; Play afterwards still runs to the end.
TEST_F(Playback_Window, AKeyLetGoWhileTheOverrideQuestionIsUpDoesNotStopPlay) {
  Frm_kanot_2& w = Open_Shown(4);
  auto* slider = w.findChild<QWidget*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  QTest::mouseClick(Play_Button(w), Qt::LeftButton);
  ASSERT_EQ(w.Slider_value(), 8);
  w.Set_slider_value(7);
  QTest::keyClick(slider, Qt::Key_3);
  QTest::keyClick(slider, Qt::Key_Right);
  ASSERT_EQ(w.Slider_value(), 8);
  dialogs.Expect_Message("Override existing result?", vbCancel);
  QTest::keyPress(slider, Qt::Key_3);
  dialogs.Verify();
  EXPECT_EQ(First_Key_Down(), 0);

  w.Set_slider_value(1);
  QTest::mouseClick(Play_Button(w), Qt::LeftButton);
  EXPECT_EQ(w.Slider_value(), 8);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Playback_Window, StepForwardAndZoomThroughTheMenus) {
  Frm_kanot_2& w = Open_Shown(4);
  w.Set_slider_value(3);
  w.findChild<QAction*>("item_step_forward")->trigger();
  EXPECT_EQ(w.Slider_value(), 4);
  EXPECT_EQ(w.Text("Lbl_frameno"), "0004");

  w.findChild<QAction*>("item_zoom")->trigger();
  EXPECT_TRUE(m_Zoom_Mode);
  EXPECT_TRUE(w.Checked("item_zoom"));
  EXPECT_FALSE(m_Zoom_Rect.isEmpty());
  w.findChild<QAction*>("item_zoom")->trigger();
  EXPECT_FALSE(m_Zoom_Mode);
  EXPECT_FALSE(w.Checked("item_zoom"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv
