// The viewer's small commands: options from the settings, the rotation switches, the timer
// readout and the marathon result line.
#include "viewer/viewer_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/formatting.h"
#include "core/globals.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/viewer/fake_viewer_window.h"
#include "tests/viewer/viewer_recording.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv {
namespace {

// Binary mode keeps "\r\n" as two bytes on platforms that would otherwise translate it, so line
// ends can be compared exactly. A file that cannot be opened reads as an empty string.
std::string Read_Whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Members are built before SetUp runs, so recording_.folder already exists when the settings path
// is made. They are destroyed in reverse order: the window goes first, then recording_ closes the
// open file and removes its report sink.
class Viewer_Options : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ini_ = g_Ini_File;
    // The settings live in the test's own folder, so each test starts without a settings file.
    g_Ini_File = recording_.folder / "Zevarine_HDMI.ini";
  }
  void TearDown() override {
    g_Ini_File = saved_ini_;
    // The rotated flag is a global that outlives window_, so a test that stops halfway would
    // otherwise hand its layout to the next one.
    m_Rotated_Layout = false;
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // options are loaded. Opening it also truncates what the previous case wrote.
  void Write_Settings(const std::string& text) { std::ofstream(g_Ini_File) << text; }

  Scripted_Dialogs dialogs_;
  test::Viewer_Recording recording_;
  test::Fake_Viewer_Window window_;
  std::string saved_ini_;
};

// A missing key takes its default, but a key that is present must match the word's case:
// "ShowLanes=checked" unticks a box that is ticked by default, and an empty FlipLanes leaves its
// box unticked.
TEST_F(Viewer_Options, CheckBoxesFromTheSettingsTickOnlyAtExactlyChecked) {
  struct Case {
    std::string settings;
    bool lanes, flip, goal;
  };
  const Case cases[] = {
      {"", true, false, true},  // the defaults
      {"[Canoe]\nShowLanes=checked\n", false, false, true},
      {"[Canoe]\nFlipLanes=Checked\n", true, true, true},
      {"[Canoe]\nShowLanes=UnChecked\nShowGoalline=No\n", false, false, false},
      {"[canoe]\nShowGoalline=Checked\nFlipLanes=\n", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Write_Settings(c.settings);
    // Starting from the opposite of the expected state makes the case fail if loading leaves this
    // box alone.
    window_.Set_checked("Chk_Flip_Lanemarks", !c.flip);
    Load_Options_from_ini();
    EXPECT_EQ(window_.Checked("Chk_Show_lanemarks"), c.lanes);
    EXPECT_EQ(window_.Checked("Chk_Flip_Lanemarks"), c.flip);
    EXPECT_EQ(window_.Checked("Chk_Show_Goalline"), c.goal);
  }
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Viewer_Options, RotatedTwiceReturnsToTheFirstState) {
  EXPECT_TRUE(Viewer_menu_command("item_rotated"));
  EXPECT_TRUE(window_.Checked("item_rotated"));
  EXPECT_TRUE(m_Rotated_Layout);
  EXPECT_TRUE(Viewer_menu_command("item_rotated"));
  EXPECT_FALSE(window_.Checked("item_rotated"));
  EXPECT_FALSE(m_Rotated_Layout);
  // Each switch has to arrange the window again, back as well as forth.
  EXPECT_EQ(window_.layouts_arranged, 2);
}

TEST_F(Viewer_Options, SetRotatedWritesStreamOneOrSaysItHasNone) {
  test::Recording_Builder with_stream = test::Make_Recording(test::Small_Plan(2));
  const std::string end = "</QVK_header>";
  // The stream description is spliced in just before the last closing header tag, with its flag at
  // "f", so a later true can only come from the menu command.
  with_stream.xml.replace(with_stream.xml.rfind(end), end.size(),
                          "<stream_header id=\"1\"><b_stream_rotated>f</b_stream_rotated>"
                          "</stream_header>" +
                              end);
  const std::string path = recording_.Open(with_stream);
  EXPECT_TRUE(Viewer_menu_command("item_rot_true"));
  // Closing and opening again makes the next check read the flag from the file instead of from
  // anything kept since the command. The change back to false below is checked on the recording
  // while it stays open.
  g_Video_File->Close_File();
  g_Video_File->File_name(path);
  g_Video_File->Open_RGB_File();
  EXPECT_TRUE(g_Video_File->Stream_rotated(1));
  EXPECT_TRUE(Viewer_menu_command("item_rot_false"));
  EXPECT_FALSE(g_Video_File->Stream_rotated(1));
  EXPECT_TRUE(recording_.reports.empty());

  const std::string plain = recording_.Open(test::Make_Recording(test::Small_Plan(2)), "p.qv3");
  const std::string before = Read_Whole(plain);
  // A recording of this program has no stream description: a plain message for either item,
  // no error report, nothing written.
  const std::string none =
      "This recording holds no stream description, so its rotation cannot be set. Nothing was "
      "written.";
  dialogs_.Expect_Message(none);
  dialogs_.Expect_Message(none);
  EXPECT_TRUE(Viewer_menu_command("item_rot_true"));
  EXPECT_TRUE(Viewer_menu_command("item_rot_false"));
  dialogs_.Verify();
  EXPECT_TRUE(recording_.reports.empty());
  // The file is closed before the comparison, so a write delayed until closing would show up too.
  g_Video_File->Close_File();
  EXPECT_EQ(Read_Whole(plain), before);
  item_rot_false_Click();  // nothing open: nothing to write, nothing said, nothing reported
  dialogs_.Verify();
  EXPECT_TRUE(recording_.reports.empty());
}

TEST_F(Viewer_Options, TimerReadoutShowsFiveLines) {
  Fake_Clock clock;
  clock.Set_Tick(90061230);  // 25:01:01,23: shown modulo a day
  dialogs_.Expect_Message_Containing("timeGetTime(): 90061230\r\n");
  EXPECT_TRUE(Viewer_menu_command("item_display_time"));
  dialogs_.Verify();
  const std::string text = dialogs_.Prompts().at(0).text;
  // The tick less one day is 90061230 - 86400000 = 3661230 ms, which is 1 h, 1 min, 1 s and 23
  // hundredths. Both tick readings come from the fake clock and so must agree.
  const std::string expected_start =
      "timeGetTime(): 90061230\r\nDisplay format:  1:01:01,23\r\n"
      "GetTickCount&: 90061230\r\nDisplay format:  1:01:01,23\r\n"
      "QueryPerformanceCounter: ";
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
  // Only the label of the counter line is compared, not its value. No line end may follow, which
  // makes it the fifth and last line.
  EXPECT_EQ(text.find("\r\n", expected_start.size()), std::string::npos);
  EXPECT_EQ(dialogs_.Prompts().at(0).buttons, vbOKOnly);
}

TEST(PerformanceCounterText, CountOverTenThousandWithUpToFourDecimals) {
  struct Case {
    int64_t count;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{123456789, "12345.6789"}, Case{120000, "12"},
                       Case{125000, "12.5"}, Case{7, "0.0007"}, Case{-15000, "-1.5"}}) {
    EXPECT_EQ(Performance_Counter_Text(c.count), c.text);
  }
}

TEST_F(Viewer_Options, MarathonResultLinesAreAppended) {
  const std::string saved = g_Marathon_CSV_File;
  g_Marathon_CSV_File = recording_.folder / "marathon_results.csv";
  append_Marathon_result("12;Åsa;1:02:03,45");
  append_Marathon_result("13;Bo;1:02:04,00");
  // The first call creates the file and the second adds to it. "Å" is one byte, C5, in the file;
  // the escape ends there because "s" is no hex digit.
  EXPECT_EQ(Read_Whole(g_Marathon_CSV_File),
            "12;\xC5sa;1:02:03,45\r\n13;Bo;1:02:04,00\r\n");  // the results' code page

  // The folder "missing" is never created, so the file cannot be opened. The failure must arrive
  // as one error report and not as an exception; a count of one also shows that the two appends
  // above reported nothing.
  g_Marathon_CSV_File = (recording_.folder.path() / "missing" / "marathon_results.csv").string();
  append_Marathon_result("14;Cy;1:03:00,00");
  ASSERT_EQ(recording_.reports.size(), 1u);
  EXPECT_EQ(recording_.reports[0].number, 76);
  EXPECT_EQ(recording_.reports[0].procedure, "append_Marathon_result of Module Module_Zevarine");
  g_Marathon_CSV_File = saved;
}

TEST_F(Viewer_Options, RunTimeIsTheTick) {
  Fake_Clock clock;
  clock.Set_Tick(4242);
  EXPECT_EQ(Run_time(), 4242);
}

TEST_F(Viewer_Options, FlagRecordPrintsOverACleanPicture) {
  // With the picture white beforehand, a black corner far from the text proves that Flag_Record
  // cleared it. The colour 255 has only its low byte set, and that byte is red.
  window_.Box().Painter().fillRect(0, 0, 720, 576, Qt::white);
  Flag_Record("FALSE START", 255);
  const QImage& shown = window_.Box().Picture();
  EXPECT_EQ(shown.pixelColor(700, 560), QColor(Qt::black));
  // Only pure red pixels count, not the smoothed edges of the letters. The loose limit of 100
  // keeps the test independent of the exact font.
  int red = 0;
  for (int y = 20; y < 120; ++y)
    for (int x = 5; x < 400; ++x) red += shown.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_GT(red, 100);
  EXPECT_TRUE(recording_.reports.empty());
}

}  // namespace
}  // namespace zv
