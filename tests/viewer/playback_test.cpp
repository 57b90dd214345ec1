// Playback: paced on the frame period from its start, never skipping; stopped by keys and
// buttons but the few an operator may hold; the Play button back whatever ended it; and the
// Debug menu's stepping commands.
#include "viewer/playback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "platform/key_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/viewer/fake_viewer_window.h"
#include "tests/viewer/viewer_recording.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv {
namespace {

// Runs f when the window's pending events are handled next.
void After_Events(std::function<void()> f) {
  QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    Release_All_Vk();
    // Showing a field loads the auto-detect window, which keeps its place in the settings file.
    g_Ini_File = folder_ / "Zevarine_HDMI.ini";
    window_.Set_slider_range(1, 2 * 5);
    // Each frame shown is recorded with the tick it was shown at.
    window_.on_slider_value = [this](int32_t value) {
      shown_.push_back(value / 2);
      ticks_.push_back(clock_.Tick_Ms());
      if (on_frame_) on_frame_(value / 2);
    };
  }
  void TearDown() override {
    Release_All_Vk();
    g_Ini_File.clear();
  }

  void Open_Frames(int frames) { recording_.Open(test::Make_Recording(test::Small_Plan(frames))); }
  std::vector<int32_t> Frames(int n) const {
    std::vector<int32_t> v;
    for (int c = 1; c <= n; ++c) v.push_back(c);
    return v;
  }
  void Expect_Play_Usable() const {
    EXPECT_TRUE(window_.Enabled("Cmd_play"));
    EXPECT_TRUE(window_.Enabled("item_play"));
    EXPECT_FALSE(Playback_Running());
  }

  test::Temp_Folder folder_;
  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
  test::Viewer_Recording recording_;
  test::Fake_Viewer_Window window_{64, 48};
  std::vector<int32_t> shown_;
  std::vector<uint32_t> ticks_;
  std::function<void(int32_t frame)> on_frame_;
};

TEST_F(Playback, FramesFollowTheFramePeriodFromTheStart) {
  Open_Frames(5);
  clock_.Set_Tick(1000);
  // Drawing a frame takes 10 ms: frame c still comes 40 x (c - 1) ms after the start.
  on_frame_ = [this](int32_t) { clock_.Advance(10); };
  Cmd_play_Click();
  EXPECT_EQ(shown_, Frames(5));
  EXPECT_EQ(ticks_, (std::vector<uint32_t>{1000, 1040, 1080, 1120, 1160}));
  EXPECT_EQ(window_.slider_value, 10);
  EXPECT_EQ(window_.Text("Lbl_frameno"), "0010");
  Expect_Play_Usable();
}

TEST_F(Playback, LateFramesFollowAtOnceAndNoneIsSkipped) {
  Open_Frames(4);
  on_frame_ = [this](int32_t) { clock_.Advance(65); };
  Cmd_play_Click();
  EXPECT_EQ(shown_, Frames(4));
  EXPECT_EQ(ticks_, (std::vector<uint32_t>{0, 65, 130, 195}));
  EXPECT_EQ(clock_.Slept_Ms(), 0u);
}

TEST_F(Playback, PacingHoldsAcrossTheTickWrap) {
  Open_Frames(3);
  clock_.Set_Tick(0xFFFFFFF0u);
  Cmd_play_Click();
  EXPECT_EQ(ticks_, (std::vector<uint32_t>{0xFFFFFFF0u, 0x18u, 0x40u}));
}

TEST_F(Playback, KeysStopPlaybackButTheOnesAnOperatorMayHold) {
  struct Case {
    std::vector<int> keys;
    bool stops;
  };
  const Case cases[] = {
      {{115}, false},     // F4
      {{44}, false},      // Print Screen
      {{116}, false},     // F5
      {{17}, false},      // Ctrl
      {{102}, false},     // keypad 6
      {{17, 65}, false},  // Ctrl has the lower code: the A is not looked at
      {{16}, true},       // Shift
      {{1}, true},        // the left mouse button
      {{2}, true},        // the right mouse button
      {{65}, true},       // A
      {{16, 17}, true},   // Shift has the lower code
      {{114}, true},      // F3
  };
  Open_Frames(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    shown_.clear();
    on_frame_ = [&](int32_t frame) {
      if (frame == 2)
        for (int k : c.keys) Set_Vk_Down(k, true);
    };
    Cmd_play_Click();
    Release_All_Vk();
    EXPECT_EQ(shown_, Frames(c.stops ? 2 : 4));
    Expect_Play_Usable();
  }
}

// A clock whose sleeps move it on, with something happening at a given tick.
class Event_Clock final : public Clock_Source {
 public:
  Event_Clock() : previous_(Set_Clock_Source(this)) {}
  ~Event_Clock() override { Set_Clock_Source(previous_); }
  uint32_t Tick_Ms() override { return tick; }
  Local_Date_Time Now() override { return {}; }
  void Sleep_Ms(uint32_t ms) override {
    for (uint32_t i = 0; i < ms; ++i) {
      ++tick;
      if (tick == at && what) what();
    }
  }
  uint32_t tick = 0;
  uint32_t at = 0;
  std::function<void()> what;

 private:
  Clock_Source* previous_;
};

TEST_F(Playback, AKeyPressedWhileWaitingStopsBeforeTheNextFrame) {
  Open_Frames(4);
  Event_Clock clock;
  clock.at = 50;  // frame 2 is shown at 40, frame 3 would be at 80
  clock.what = [] { Set_Vk_Down(vk::ESCAPE, true); };
  Cmd_play_Click();
  EXPECT_EQ(shown_, Frames(2));
  EXPECT_LT(clock.tick, 80u);
  Expect_Play_Usable();
}

TEST_F(Playback, OneFrameRecordingShowsItsFrameAndEnds) {
  Open_Frames(1);
  std::vector<bool> enabled_while_playing;
  on_frame_ = [&](int32_t) {
    enabled_while_playing = {window_.Enabled("Cmd_play"), window_.Enabled("item_play")};
  };
  Cmd_play_Click();
  EXPECT_EQ(shown_, Frames(1));
  EXPECT_EQ(window_.slider_value, 2);
  EXPECT_EQ(enabled_while_playing, (std::vector<bool>{false, false}));
  Expect_Play_Usable();
}

TEST_F(Playback, AnErrorEndsPlaybackWithAMessageAndThePlayButtonBack) {
  Open_Frames(3);
  on_frame_ = [](int32_t frame) {
    if (frame == 1) Raise(vberr::Subscript_Out_Of_Range);
  };
  dialogs_.Expect_Message("9 Subscript out of range Cmd_play_Click");
  Cmd_play_Click();
  dialogs_.Verify();
  EXPECT_EQ(dialogs_.Prompts().at(0).buttons, vbOKOnly);
  EXPECT_EQ(shown_, Frames(1));
  Expect_Play_Usable();

  // With error trapping off the error goes on to the caller; the button still comes back.
  g_Compiled = false;
  EXPECT_THROW(Cmd_play_Click(), VbError);
  g_Compiled = true;
  Expect_Play_Usable();
}

TEST_F(Playback, PlayWhilePlayingIsIgnored) {
  Open_Frames(3);
  on_frame_ = [](int32_t frame) {
    if (frame == 1) {
      Cmd_play_Click();
      EXPECT_TRUE(Viewer_menu_command("item_play"));
      EXPECT_TRUE(Playback_Running());
    }
  };
  Viewer_menu_command("Cmd_play");
  EXPECT_EQ(shown_, Frames(3));
  Expect_Play_Usable();
}

TEST_F(Playback, EndsWhenTheRecordingOrTheWindowGoesAway) {
  Open_Frames(4);
  on_frame_ = [](int32_t frame) {
    // The operator closes the recording while playback lets the window's events through.
    if (frame == 2) After_Events([] { g_Video_File->Close_File(); });
  };
  Cmd_play_Click();
  EXPECT_EQ(shown_, Frames(2));
  Expect_Play_Usable();

  Open_Frames(4);
  shown_.clear();
  on_frame_ = [](int32_t frame) {
    if (frame == 2) After_Events([] { g_Viewer_window = nullptr; });
  };
  Cmd_play_Click();
  g_Viewer_window = &window_;
  EXPECT_EQ(shown_, Frames(2));
  EXPECT_FALSE(Playback_Running());
}

TEST_F(Playback, NothingWithoutARecording) {
  Cmd_play_Click();
  EXPECT_TRUE(shown_.empty());
  Open_Frames(2);
  g_Video_File->Close_File();
  Cmd_play_Click();
  EXPECT_TRUE(shown_.empty());
}

TEST_F(Playback, FramePeriodOfTheRecordingPaces) {
  // A recording of whole pictures (not interlaced) has a frame period of 20 ms.
  test::Recording_Plan plan = test::Small_Plan(3);
  plan.interlaced = false;
  recording_.Open(test::Make_Recording(plan));
  Cmd_play_Click();
  EXPECT_EQ(ticks_, (std::vector<uint32_t>{0, 20, 40}));
}

TEST_F(Playback, TimingCheckStopsAtTheFirstTimeTextThatDoesNotGrow) {
  struct Case {
    const char* what;
    std::string start_pc_mill;  // the heat start on the capture clock; slot k is captured at
                                // 1000000 + 40 (k - 1)
    int same_as_previous;       // a slot captured at the time of the one before it (0: none)
    bool check;
    int stops_at;  // the frame whose time text stopped playback (0: none)
  };
  const Case cases[] = {
      {"growing times", "1000000", 0, true, 0},
      {"frame 3 at the time of frame 2", "1000000", 3, true, 3},
      {"the same without the check", "1000000", 3, false, 0},
      {"before the heat start", "2000000", 0, true, 2},
      {"crossing one hour", std::to_string(1000040 - 3600000), 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Recording_Plan plan = test::Small_Plan(4);
    plan.header.start_pc_mill = c.start_pc_mill;
    test::Recording_Builder rec = test::Make_Recording(plan);
    if (c.same_as_previous > 0) {
      rec.frame_slots[c.same_as_previous - 1].capture_time =
          rec.frame_slots[c.same_as_previous - 2].capture_time;
    }
    recording_.Open(rec);
    window_.Set_checked("item_check_timing", c.check);
    shown_.clear();
    const int beeps = g_Beep_Count;
    Cmd_play_Click();
    // The frame that stops playback is drawn but never reaches the slider.
    EXPECT_EQ(shown_, Frames(c.stops_at > 0 ? c.stops_at - 1 : 4));
    EXPECT_EQ(g_Beep_Count - beeps, c.stops_at > 0 ? 1 : 0);
    g_Beep_Count = beeps;
    Expect_Play_Usable();
  }
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Playback, CheckTimingToggles) {
  EXPECT_FALSE(window_.Checked("item_check_timing"));
  EXPECT_TRUE(Viewer_menu_command("item_check_timing"));
  EXPECT_TRUE(window_.Checked("item_check_timing"));
  item_check_timing_Click();
  EXPECT_FALSE(window_.Checked("item_check_timing"));
}

TEST_F(Playback, StepForwardAndPlayDeinterlacedSetTheSlider) {
  Open_Frames(2);
  window_.Set_slider_range(1, 4);
  window_.slider_value = 2;
  EXPECT_TRUE(Viewer_menu_command("item_step_forward"));
  EXPECT_EQ(window_.slider_value, 3);

  std::vector<int32_t> values;
  window_.on_slider_value = [&](int32_t v) { values.push_back(v); };
  EXPECT_TRUE(Viewer_menu_command("item_play_deinterlaced"));
  EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Playback, ShowFrameDrawsTheCurrentFrameWhole) {
  test::Recording_Plan plan = test::Small_Plan(2);
  // Top half red, bottom half blue: both fields of the frame show in the whole picture.
  plan.picture = [](int) {
    return test::Rgb_Picture::Halves(64, 48, test::Rgb{255, 0, 0}, test::Rgb{0, 0, 255});
  };
  recording_.Open(test::Make_Recording(plan));
  g_Video_File->Read_RGB_sample(1, true);
  EXPECT_TRUE(Viewer_menu_command("item_show_frame"));
  const QImage& shown = window_.Box().Picture();
  EXPECT_EQ(shown.pixelColor(10, 5), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(10, 40), QColor(0, 0, 255));
  EXPECT_TRUE(recording_.reports.empty());
}

}  // namespace
}  // namespace zv
