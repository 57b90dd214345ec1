// The start-time correction in the real windows on the offscreen platform: a unit picked in the
// results window, a correction button held on the window's repeat timer (moved by the test on a
// fake clock), the correction written into the recording at the release, the rows and the
// exports showing the stored times less the correction, the reset, and the holds and writes that
// must not change a recording.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/formatting.h"
#include "core/settings.h"
#include "kernels/binder.h"
#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Column = Results_rows::Column;

constexpr int Hours = 0, Minutes = 1, Seconds = 2;
constexpr int Up = 0, Down = 1;

struct Stored_Lane {
  int16_t lane;
  int32_t time;
  int32_t field;
};

class Start_Correction_Test : public test::Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    out_ = folder_.path() / "exports";
    fs::create_directory(out_);
    Write_Ini("Canoe", "export_folder", out_.string(), g_Ini_File);
    clock_.Set_Now(2024, 5, 18, 10, 0, 0);
  }
  void TearDown() override {
    for (const fs::path& path : made_) {
      if (fs::exists(path)) fs::permissions(path, fs::perms::owner_all);
    }
    Shell_Test::TearDown();
    Reset_Kernels_Binding();
  }

  // A builder recording opened in the main window, the lanes' times stored in it and loaded.
  std::string Open_Heat(const std::string& name, const std::vector<Stored_Lane>& lanes,
                        int32_t correction = 0) {
    test::Recording_Plan plan;
    plan.width = 96;
    plan.height = 72;
    plan.frames = 12;
    const std::string path = folder_ / name;
    test::Make_Recording(plan).Write(path);
    made_.push_back(path);
    {
      cls_VideoFile_handler writer;
      writer.File_name(path);
      writer.Open_RGB_File();
      for (const Stored_Lane& s : lanes) {
        writer.Heat_result(1, s.lane, s.time);
        writer.Heat_Clicktime(1, s.lane, 1000 + s.lane);
        writer.Heat_Goalfield(1, s.lane, s.field);
      }
      // Persists the header, the lanes' results with it.
      writer.Heat_Start_Correction(1, correction);
      writer.Close_File();
    }
    if (!window) Load_Shown();
    window->Handle_Open_File(path);
    EXPECT_TRUE(g_Video_File->File_open());
    return path;
  }

  Frm_results& Results() const {
    return *dynamic_cast<Frm_results*>(Loaded_Window(Frm_results::Form_Name));
  }
  template <class T = QWidget>
  T* Control(const std::string& name) const {
    T* control = Results().findChild<T*>(QString::fromStdString(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  std::string Boxes(const std::string& name) const {
    std::string text;
    for (int k = 0; k < 4; ++k) {
      if (k) text += ' ';
      text += Control<QLabel>(name + "_" + std::to_string(k))->text().toStdString();
    }
    return text;
  }
  std::string Cell(int row, Column column) const { return Results().Cell(row, column); }
  bool Shown(const std::string& name) const {
    const QWidget* control = Control(name);
    return control && control->isVisible();
  }

  // What a second handler reads from the recording.
  static int32_t Stored_Correction(const std::string& path) {
    cls_VideoFile_handler reader;
    reader.File_name(path);
    reader.Open_RGB_File();
    EXPECT_TRUE(reader.File_open()) << path;
    return reader.Heat_Start_Correction(1);
  }

  void Pick(int unit) {
    QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_" + std::to_string(unit)),
                      Qt::LeftButton);
  }

  // Presses a correction button and lets the fake clock run for `held` ms: each time the
  // window's repeat timer is due within the hold, the clock moves to that moment and the
  // timer's step runs. Returns the moments of the steps; then releases unless told not to.
  std::vector<uint32_t> Hold(int button, uint32_t held, bool release = true) {
    QPushButton* cmd = Control<QPushButton>("Cmd_time_" + std::to_string(button));
    std::vector<uint32_t> steps;
    int32_t before = g_Heat_Start_Correction;
    QTest::mousePress(cmd, Qt::LeftButton);
    if (g_Heat_Start_Correction != before) steps.push_back(0);
    uint32_t now = 0;
    QTimer& timer = Results().Timer_repeat();
    while (timer.isActive() && now + static_cast<uint32_t>(timer.interval()) <= held) {
      const auto interval = static_cast<uint32_t>(timer.interval());
      clock_.Advance(interval);
      now += interval;
      before = g_Heat_Start_Correction;
      Results().Timer_repeat_Timer();
      if (g_Heat_Start_Correction != before) steps.push_back(now);
    }
    clock_.Advance(held - now);
    if (release) QTest::mouseRelease(cmd, Qt::LeftButton);
    return steps;
  }

  Fake_Clock clock_;
  fs::path out_;
  std::vector<fs::path> made_;
};

// Two lanes timed at 1:01.44 and 1:02.08 (fields 5 and 7).
const std::vector<Stored_Lane> Two_Lanes = {{3, 61440, 5}, {5, 62080, 7}};

TEST_F(Start_Correction_Test, HeldButtonsStepOnTheRepeatTimerAndWriteAtTheRelease) {
  struct Case {
    const char* name;
    int unit;  // -1: none picked
    int button;
    uint32_t held;
    std::vector<uint32_t> steps;
    int32_t written;
  };
  const Case cases[] = {
      {"minutes up, a short click", Minutes, Up, 50, {0}, 60000},
      {"seconds down, 300 ms", Seconds, Down, 300, {0, 200}, -2000},
      {"seconds down, 520 ms", Seconds, Down, 520, {0, 200, 350, 450, 500}, -5000},
      {"no unit", -1, Up, 520, {}, 1230},
      // 24 steps would pass a day: the correction stops a hundredth short of it.
      {"hours held long", Hours, Up, 5000, {}, Frm_results::Correction_Limit},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t stored = c.unit < 0 ? 1230 : 0;
    const std::string path = Open_Heat("Heat" + std::to_string(++n) + "_1.qv3", Two_Lanes, stored);
    EXPECT_EQ(g_Heat_Start_Correction, stored);
    if (c.unit >= 0) {
      Pick(c.unit);
    } else {
      QTest::mouseClick(Control<QLabel>("Lbl_hms_0"), Qt::LeftButton);
      EXPECT_EQ(Results().m_Correction_Step(), 0);
    }
    const std::vector<uint32_t> steps = Hold(c.button, c.held, false);
    if (c.unit != Hours) {
      EXPECT_EQ(steps, c.steps);
    }
    // Nothing reaches the file while the button is held.
    EXPECT_EQ(Stored_Correction(path), stored);
    QTest::mouseRelease(Control<QPushButton>("Cmd_time_" + std::to_string(c.button)),
                        Qt::LeftButton);
    EXPECT_FALSE(Results().Timer_repeat().isActive());
    EXPECT_EQ(g_Heat_Start_Correction, c.written);
    EXPECT_EQ(Stored_Correction(path), c.written);
    // The rows: the stored times less the correction.
    EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440 - c.written, false));
  }
  // Held long enough, the steps come every 50 ms.
  Pick(Seconds);
  EXPECT_EQ(Hold(Down, 700), (std::vector<uint32_t>{0, 200, 350, 450, 500, 550, 600, 650, 700}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Start_Correction_Test, ReleaseWritesRefillsTheRowsAndTheExportCarriesTheCorrection) {
  const std::string path = Open_Heat("Heat12_1030.qv3", Two_Lanes);
  const std::string gap = Cell(1, Column::Delta);
  EXPECT_EQ(Boxes("Lbl_hms"), "10 00 00 00");
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 00 00");

  Pick(Seconds);
  EXPECT_EQ(Results().m_Correction_Step(), 1000);
  EXPECT_EQ(Hold(Up, 60), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Stored_Correction(path), 1000);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 01 00");
  EXPECT_EQ(Boxes("Lbl_hms_corrected"), "10 00 01 00");
  EXPECT_EQ(Cell(0, Column::Lane), "3");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(60440, false));
  EXPECT_EQ(Cell(1, Column::Time), Display_Mill_Time(61080, false));
  EXPECT_EQ(Cell(1, Column::Delta), gap);

  Control<QRadioButton>("Opt_exp_format_1")->click();
  Control<QPushButton>("Cmd_export")->click();
  const std::string csv = test::Read_Bytes(out_ / "ZQ_Result_Heat.csv");
  const auto trimmed = [](std::string text) { return text.erase(0, text.find_first_not_of(' ')); };
  EXPECT_NE(csv.find("\r\n1;3;" + trimmed(Display_Mill_Time(60440, false)) + ";"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n2;5;" + trimmed(Display_Mill_Time(61080, false)) + ";"),
            std::string::npos)
      << csv;

  // Closing shows "00" everywhere and the recording keeps its correction; opening it again
  // shows it once more.
  window->item_close_Click();
  for (const char* boxes : {"Lbl_hms", "Lbl_hms_correction", "Lbl_hms_corrected"}) {
    EXPECT_EQ(Boxes(boxes), "00 00 00 00") << boxes;
  }
  EXPECT_EQ(Stored_Correction(path), 1000);
  window->Handle_Open_File(path);
  EXPECT_EQ(g_Heat_Start_Correction, 1000);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 01 00");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(60440, false));

  // A right click on any box puts 0 into the file and the rows.
  QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_0"), Qt::RightButton);
  EXPECT_EQ(Stored_Correction(path), 0);
  EXPECT_EQ(g_Heat_Start_Correction, 0);
  EXPECT_FALSE(Control<QLabel>("Lbl_Minus")->isVisible());
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 00 00");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440, false));
  EXPECT_EQ(Results().m_Correction_Step(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Start_Correction_Test, AReadOnlyRecordingKeepsItsCorrection) {
  for (const bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "marked read-only" : "write bits cleared underneath");
    const std::string path = Open_Heat(flag ? "Heat1_1.qv3" : "Heat2_1.qv3", Two_Lanes, 2000);
    Pick(Minutes);
    if (flag) {
      g_Video_File->Read_only(true);
    } else {
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string bytes = test::Read_Bytes(path);
    dialogs.Expect_Message("Can\u00B4t alter this file, it is Read only!");
    Hold(Up, 400);
    dialogs.Expect_Message("Can\u00B4t alter this file, it is Read only!");
    QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_2"), Qt::RightButton);
    dialogs.Verify();
    EXPECT_EQ(test::Read_Bytes(path), bytes);
    EXPECT_EQ(g_Heat_Start_Correction, 2000);
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
    EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(59440, false));
    g_Video_File->Read_only(false);
  }

  // Made read-only while the button is held: the release says so and writes nothing.
  const std::string path = Open_Heat("Heat3_1.qv3", Two_Lanes, 2000);
  Pick(Minutes);
  Hold(Up, 250, false);
  EXPECT_EQ(g_Heat_Start_Correction, 122000);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string bytes = test::Read_Bytes(path);
  dialogs.Expect_Message("Can\u00B4t alter this file, it is Read only!");
  QTest::mouseRelease(Control<QPushButton>("Cmd_time_0"), Qt::LeftButton);
  dialogs.Verify();
  EXPECT_EQ(test::Read_Bytes(path), bytes);
  EXPECT_EQ(g_Heat_Start_Correction, 2000);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Start_Correction_Test, AFailedWriteIsReportedAndScreenAndFileAgree) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> break_it;
    int32_t error;
  };
  const Case cases[] = {
      // A header text grown past the header area cannot be written.
      {"header too long",
       [](const std::string&) { g_Video_File->Heat_comment(1, std::string(32000, 'x')); }, 75},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    const std::string path = Open_Heat("Heat" + std::to_string(++n) + "_1.qv3", Two_Lanes, -500);
    c.break_it(path);
    Pick(Seconds);
    Hold(Up, 100);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().number, c.error);
    EXPECT_EQ(errors.back().procedure, "Update_File_With_Time_Correction of Form Frm_results");
    // Memory, the header document, the boxes and the rows all hold the stored -500.
    EXPECT_EQ(g_Heat_Start_Correction, -500);
    EXPECT_EQ(g_Video_File->Heat_Start_Correction(1), -500);
    EXPECT_TRUE(Control<QLabel>("Lbl_Minus")->isVisible());
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 00 50");
    EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61940, false));
    if (fs::exists(path)) {
      EXPECT_EQ(Stored_Correction(path), -500);
    }
  }
}

TEST_F(Start_Correction_Test, AHoldEndedByClosingOrOpeningWritesNothing) {
  const std::string first = Open_Heat("Heat1_1.qv3", Two_Lanes);
  const std::string second = Open_Heat("Heat2_1.qv3", Two_Lanes);
  const std::string first_bytes = test::Read_Bytes(first);
  const std::string second_bytes = test::Read_Bytes(second);

  // Closed during the hold.
  Pick(Minutes);
  Hold(Up, 400, false);
  window->item_close_Click();
  EXPECT_FALSE(Results().m_Button_Held());
  EXPECT_FALSE(Results().Timer_repeat().isActive());
  QTest::mouseRelease(Control<QPushButton>("Cmd_time_0"), Qt::LeftButton);

  // Another recording opened during the hold.
  window->Handle_Open_File(second);
  Pick(Minutes);
  Hold(Down, 400, false);
  window->Handle_Open_File(first);
  EXPECT_FALSE(Results().Timer_repeat().isActive());
  QTest::mouseRelease(Control<QPushButton>("Cmd_time_1"), Qt::LeftButton);

  // The same one opened again during the hold.
  Pick(Seconds);
  Hold(Up, 400, false);
  window->Handle_Open_File(first);
  QTest::mouseRelease(Control<QPushButton>("Cmd_time_0"), Qt::LeftButton);

  EXPECT_EQ(test::Read_Bytes(first), first_bytes);
  EXPECT_EQ(test::Read_Bytes(second), second_bytes);
  EXPECT_EQ(g_Heat_Start_Correction, 0);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 00 00");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440, false));
  EXPECT_TRUE(errors.empty());
}

// What a fresh handler reads from a recording's file.
struct Stored_Facts {
  int32_t correction;
  std::string heat_id, event_name;
  int16_t lanes;
  int32_t lane_4_field;
};

Stored_Facts Read_Facts(const std::string& path) {
  cls_VideoFile_handler reader;
  reader.File_name(path);
  reader.Open_RGB_File();
  EXPECT_TRUE(reader.File_open()) << path;
  return {reader.Heat_Start_Correction(1), reader.heat_id(1), reader.Event_name(),
          reader.Lane_count(), reader.Heat_Goalfield(1, 4)};
}

// A recording that another program renames into another folder while it is open: every change
// is written into the open file where it is now, the screen shows what that file holds, and no
// command writes an earlier command's value back.
TEST_F(Start_Correction_Test, ARecordingMovedWhileOpenTakesEveryChangeWhereItIsNow) {
  const std::string path = Open_Heat("Heat4_1.qv3", Two_Lanes, 2000);
  fs::create_directory(folder_.path() / "elsewhere");
  const std::string moved = (folder_.path() / "elsewhere" / "Heat4_renamed.qv3").string();
  fs::rename(path, moved);

  Pick(Seconds);
  Hold(Up, 60);
  EXPECT_EQ(Read_Facts(moved).correction, 3000);
  EXPECT_EQ(g_Heat_Start_Correction, 3000);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 03 00");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440 - 3000, false));

  dialogs.Expect_Input("Give Heat ID!", "12B");
  window->Menu_Click("item_set_heat_id");
  Stored_Facts facts = Read_Facts(moved);
  EXPECT_EQ(facts.heat_id, "12B");
  EXPECT_EQ(facts.correction, 3000);

  dialogs.Expect_Input("Event", "Autumn cup");
  window->Menu_Click("item_set_event");
  facts = Read_Facts(moved);
  EXPECT_EQ(facts.event_name, "Autumn cup");
  EXPECT_EQ(facts.heat_id, "12B");

  dialogs.Expect_Input("Lane numbers", "6");
  window->Menu_Click("item_set_lanenums");
  facts = Read_Facts(moved);
  EXPECT_EQ(facts.lanes, 6);
  EXPECT_EQ(facts.event_name, "Autumn cup");
  EXPECT_EQ(facts.heat_id, "12B");
  EXPECT_EQ(facts.correction, 3000);

  // A time taken lands there too.
  window->Set_slider_value(9);
  Slider_play_Scroll();
  Slider_play_KeyDown('4', 0);
  facts = Read_Facts(moved);
  EXPECT_EQ(facts.lane_4_field, 9);
  EXPECT_EQ(facts.heat_id, "12B");
  EXPECT_EQ(facts.lanes, 6);
  EXPECT_EQ(Lane_All_Heats_Array[4].GoalField, 9);
  EXPECT_EQ(Cell(0, Column::Lane), "4");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(errors.empty());
}

// A recording deleted while it is open keeps nothing written into it: every change is refused
// before anything is written, with a message that says why, and the screen keeps what it showed.
TEST_F(Start_Correction_Test, ARecordingRemovedWhileOpenIsRefusedBeforeAnyWrite) {
  const std::string path = Open_Heat("Heat5_1.qv3", Two_Lanes, 2000);
  fs::remove(path);
  const std::string gone = "was moved to another disk or removed while it was open";

  Pick(Seconds);
  dialogs.Expect_Message_Containing(gone);
  Hold(Up, 60);
  dialogs.Expect_Message_Containing(gone);
  QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_0"), Qt::RightButton);
  EXPECT_EQ(g_Heat_Start_Correction, 2000);
  EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440 - 2000, false));

  dialogs.Expect_Message_Containing(gone);
  window->Menu_Click("item_set_heat_id");
  window->Set_slider_value(9);
  Slider_play_Scroll();
  dialogs.Expect_Message_Containing(gone);
  Slider_play_KeyDown('4', 0);
  EXPECT_EQ(Lane_All_Heats_Array[4].Time, Time_None);
  // Clearing the results is refused before its question: the rows stay.
  dialogs.Expect_Message_Containing(gone);
  Results().item_clear_all_results_Click();
  EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440 - 2000, false));
  dialogs.Verify();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(errors.empty());
}

// Puts `text` as heat 1's stored start correction into a recording's header record, as a header
// written by another program may hold it.
void Put_Stored_Correction(const std::string& path, const std::string& text) {
  std::string bytes = test::Read_Bytes(path);
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 8, 4);
  std::string xml = bytes.substr(12, length);
  const std::string open_tag = "<heat_correction_mill>";
  const size_t from = xml.find(open_tag);
  ASSERT_NE(from, std::string::npos);
  const size_t to = xml.find("</heat_correction_mill>", from);
  xml.replace(from + open_tag.size(), to - from - open_tag.size(), text);
  ASSERT_LE(xml.size(), 32000u);
  length = static_cast<uint32_t>(xml.size());
  std::memcpy(bytes.data() + 8, &length, 4);
  std::fill(bytes.begin() + 12, bytes.begin() + 12 + 32000, '\0');
  std::copy(xml.begin(), xml.end(), bytes.begin() + 12);
  test::Write_Bytes(path, bytes);
}

// The four boxes' texts of a time of day.
std::string Day_Boxes(int64_t mill) {
  const int64_t v = ((mill % 86400000) + 86400000) % 86400000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d %02d %02d %02d", static_cast<int>(v / 3600000),
                static_cast<int>(v / 60000 % 60), static_cast<int>(v / 1000 % 60),
                static_cast<int>(v % 1000 / 10));
  return text;
}

// A stored start correction anywhere in (or outside) the 32-bit range: the rows and the
// corrected start are right for it, the boxes never show it wrapped into the day (they show the
// limit, marked), a click steps from the value shown in the direction pressed, and the file
// keeps the stored value until the operator changes it. A stored text that is no number is no
// correction.
TEST_F(Start_Correction_Test, AnyStoredCorrectionShowsAndStepsSoundly) {
  constexpr int32_t Limit = Frm_results::Correction_Limit;
  struct Case {
    const char* stored;
    int32_t in_force;  // the correction the rows and the corrected start use
    const char* boxes;
    bool minus, beyond;
    int button;  // -1: no click
    int32_t after_click;
    bool written;
  };
  const Case cases[] = {
      {"-65000", -65000, "00 01 05 00", true, false, Up, -64000, true},
      {"90000000", 90000000, "23 59 59 99", false, true, Up, 90000000, false},
      {"90000000", 90000000, "23 59 59 99", false, true, Down, Limit - 1000, true},
      {"86399995", 86399995, "23 59 59 99", false, true, Up, 86399995, false},
      {"2147483647", 2147483647, "23 59 59 99", false, true, Down, Limit - 1000, true},
      {"-2147483000", -2147483000, "23 59 59 99", true, true, Down, -2147483000, false},
      {"-2147483000", -2147483000, "23 59 59 99", true, true, Up, -Limit + 1000, true},
      {"-2147483648", -2147483647 - 1, "23 59 59 99", true, true, Up, -Limit + 1000, true},
      {"abc", 0, "00 00 00 00", false, false, -1, 0, false},
      {"", 0, "00 00 00 00", false, false, Down, -1000, true},
      {"99999999999", 0, "00 00 00 00", false, false, Up, 1000, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\", button " + std::to_string(c.button));
    errors.clear();
    const std::string path = folder_ / ("Heat" + std::to_string(++n) + "_1.qv3");
    {
      test::Recording_Plan plan;
      plan.width = 96;
      plan.height = 72;
      plan.frames = 12;
      test::Make_Recording(plan).Write(path);
      cls_VideoFile_handler writer;
      writer.File_name(path);
      writer.Open_RGB_File();
      for (const Stored_Lane& s : Two_Lanes) {
        writer.Heat_result(1, s.lane, s.time);
        writer.Heat_Goalfield(1, s.lane, s.field);
      }
      writer.heat_id(1, "H" + std::to_string(n));
      writer.Write_XML_Header();
      writer.Close_File();
    }
    Put_Stored_Correction(path, c.stored);
    const std::string bytes = test::Read_Bytes(path);
    if (!window) Load_Shown();
    window->Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());

    EXPECT_EQ(g_Heat_Start_Correction, c.in_force);
    EXPECT_EQ(Boxes("Lbl_hms_correction"), c.boxes);
    EXPECT_EQ(Control("Lbl_Minus")->isVisible(), c.minus);
    EXPECT_EQ(Shown("Lbl_correction_beyond"), c.beyond);
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), Day_Boxes(int64_t{36000000} + c.in_force));
    for (size_t row = 0; row < Two_Lanes.size(); ++row) {
      const int64_t corrected = int64_t{Two_Lanes[row].time} - c.in_force;
      EXPECT_EQ(Cell(static_cast<int>(row), Column::Lane), std::to_string(Two_Lanes[row].lane));
      EXPECT_EQ(Cell(static_cast<int>(row), Column::Time),
                Display_Mill_Time(static_cast<int32_t>(corrected % 86400000), false));
    }
    EXPECT_EQ(Results().Heat(), "H" + std::to_string(n));
    EXPECT_TRUE(test::Read_Bytes(path) == bytes);

    if (c.button >= 0) {
      Pick(Seconds);
      Hold(c.button, 50);
    } else {
      QTest::mouseClick(Control<QLabel>("Lbl_hms_0"), Qt::LeftButton);
      Hold(Up, 50);
    }
    EXPECT_EQ(g_Heat_Start_Correction, c.after_click);
    EXPECT_EQ(
        Cell(0, Column::Time),
        Display_Mill_Time(
            static_cast<int32_t>((int64_t{Two_Lanes[0].time} - c.after_click) % 86400000), false));
    if (c.written) {
      EXPECT_EQ(Stored_Correction(path), c.after_click);
      EXPECT_FALSE(Shown("Lbl_correction_beyond"));
    } else {
      EXPECT_TRUE(test::Read_Bytes(path) == bytes);
      EXPECT_EQ(Boxes("Lbl_hms_correction"), c.boxes);
    }
    EXPECT_TRUE(errors.empty());
  }
}

// A recording whose heat start cannot be read has no start to show or to correct: both start
// times stay empty, the stored correction still shows, and a picked unit, a held button and the
// reset change nothing in the file or on screen, without a word. Closing shows "00" as always,
// and the next recording whose start reads shows it and takes a correction.
TEST_F(Start_Correction_Test, ARecordingWithoutAReadableStartHasNoneToCorrect) {
  const std::optional<std::string> starts[] = {"x7", "", std::nullopt};
  const std::string no_boxes = "   ";
  std::string path;
  int n = 0;
  for (const std::optional<std::string>& start : starts) {
    SCOPED_TRACE(start ? "start \"" + *start + "\"" : std::string("no start element"));
    test::Recording_Plan plan;
    plan.width = 96;
    plan.height = 72;
    plan.frames = 12;
    plan.header.start_local_mill = start.value_or("");
    test::Recording_Builder rec = test::Make_Recording(plan);
    if (!start) {
      rec.xml =
          std::regex_replace(rec.xml, std::regex("<start_local_mill>[^<]*</start_local_mill>"), "");
    }
    path = folder_ / ("Heat" + std::to_string(++n) + "_1.qv3");
    rec.Write(path);
    Put_Stored_Correction(path, "2000");
    const std::string bytes = test::Read_Bytes(path);
    if (!window) Load_Shown();
    window->Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(window->Text("Label_start_time"), "");
    EXPECT_EQ(Boxes("Lbl_hms"), no_boxes);
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), no_boxes);
    EXPECT_FALSE(Control("Cmd_time_0")->isEnabled());
    EXPECT_FALSE(Control("Cmd_time_1")->isEnabled());

    Pick(Seconds);
    EXPECT_EQ(Results().m_Correction_Step(), 0);
    EXPECT_EQ(Hold(Up, 400), std::vector<uint32_t>{});
    Hold(Down, 60);
    QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_0"), Qt::RightButton);
    EXPECT_TRUE(test::Read_Bytes(path) == bytes);
    EXPECT_EQ(g_Heat_Start_Correction, 2000);
    EXPECT_EQ(Boxes("Lbl_hms"), no_boxes);
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), no_boxes);
  }
  EXPECT_TRUE(dialogs.Messages().empty());

  window->item_close_Click();
  for (const char* boxes : {"Lbl_hms", "Lbl_hms_correction", "Lbl_hms_corrected"}) {
    EXPECT_EQ(Boxes(boxes), "00 00 00 00") << boxes;
  }
  window->Handle_Open_File(path);
  EXPECT_EQ(Boxes("Lbl_hms"), no_boxes);
  const std::string ordinary = Open_Heat("Heat9_1.qv3", Two_Lanes);
  EXPECT_EQ(Boxes("Lbl_hms"), "10 00 00 00");
  EXPECT_EQ(Boxes("Lbl_hms_corrected"), "10 00 00 00");
  EXPECT_TRUE(Control("Cmd_time_0")->isEnabled());
  Pick(Seconds);
  EXPECT_EQ(Hold(Up, 60), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Stored_Correction(ordinary), 1000);
  EXPECT_EQ(Boxes("Lbl_hms_corrected"), "10 00 01 00");
  EXPECT_TRUE(errors.empty());
}

// The results window closed by its close box comes back with the main window's next layout (a
// resize, or docking chosen in Settings) showing what it showed of the open recording: the rows,
// the start and its correction, which the buttons go on correcting; and for a start that cannot
// be read, empty start boxes and buttons that stay disabled and change nothing.
TEST_F(Start_Correction_Test, TheResultsWindowShownAgainShowsTheRecordingsStart) {
  const auto close_and_show_again = [this](bool by_docking) {
    Results().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Loaded_Window(Frm_results::Form_Name), nullptr);
    if (by_docking) {
      window->Menu_Click("item_dock_results");
    } else {
      window->resize(window->width() + 8, window->height());
    }
    ASSERT_NE(Loaded_Window(Frm_results::Form_Name), nullptr);
    EXPECT_TRUE(Results().isVisible());
  };

  const std::string ordinary = Open_Heat("Heat1_1.qv3", Two_Lanes, 2000);
  int32_t stored = 2000;
  for (const bool by_docking : {true, false, true}) {
    SCOPED_TRACE(by_docking ? "docking" : "resize");
    close_and_show_again(by_docking);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Boxes("Lbl_hms"), "10 00 00 00");
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 0" + std::to_string(stored / 1000) + " 00");
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), "10 00 0" + std::to_string(stored / 1000) + " 00");
    EXPECT_EQ(Cell(0, Column::Lane), "3");
    EXPECT_EQ(Cell(0, Column::Time), Display_Mill_Time(61440 - stored, false));
    EXPECT_EQ(Results().lbl_event_name()->text().toStdString(), "Test regatta");
    EXPECT_TRUE(Control("Cmd_time_0")->isEnabled());
    Pick(Seconds);
    Hold(Up, 60);
    stored += 1000;
    EXPECT_EQ(Stored_Correction(ordinary), stored);
  }

  test::Recording_Plan plan;
  plan.width = 96;
  plan.height = 72;
  plan.frames = 12;
  plan.header.start_local_mill = "x7";
  const std::string no_start = folder_ / "Heat2_1.qv3";
  test::Make_Recording(plan).Write(no_start);
  Put_Stored_Correction(no_start, "2000");
  const std::string bytes = test::Read_Bytes(no_start);
  window->Handle_Open_File(no_start);
  ASSERT_TRUE(g_Video_File->File_open());
  for (const bool by_docking : {true, false}) {
    SCOPED_TRACE(by_docking ? "docking, no start" : "resize, no start");
    close_and_show_again(by_docking);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Boxes("Lbl_hms"), "   ");
    EXPECT_EQ(Boxes("Lbl_hms_correction"), "00 00 02 00");
    EXPECT_EQ(Boxes("Lbl_hms_corrected"), "   ");
    EXPECT_FALSE(Control("Cmd_time_0")->isEnabled());
    EXPECT_FALSE(Control("Cmd_time_1")->isEnabled());
    Pick(Seconds);
    Hold(Up, 400);
    QTest::mouseClick(Control<QLabel>("Lbl_hms_correction_0"), Qt::RightButton);
    EXPECT_TRUE(test::Read_Bytes(no_start) == bytes);
    EXPECT_EQ(g_Heat_Start_Correction, 2000);
  }
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv
