// Time taking on a recording built for the test: lane keys, the lane popup and clicks on lane
// marks store results through Attach_Time, and the file holds them when it returns.
#include "viewer/time_taking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "header/cls_xml_header.h"
#include "platform/key_state.h"
#include "tests/support/fake_clock.h"
#include "tests/viewer/overlay_fixture.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

constexpr uint32_t Tick = 777000;

class TimeTaking : public Overlay_Test {
 protected:
  void SetUp() override {
    Overlay_Test::SetUp();
    clock_.Set_Tick(Tick);
    Recording_Plan plan;
    plan.frames = 4;
    // Field 1 at 61,960 ms from the start: field f is at 61,940 + 20 f.
    plan.first_capture_time = 1000000 + 61960;
    path_ = Open(plan);
    Add_Lanes(8);
    Complete_Result_Array();
  }

  void Show(int32_t field) {
    window_.slider_value = field;
    Slider_play_Scroll();
  }

  // Results stored as the capture side would have: into the header, written, then loaded.
  void Store(int16_t lane, int32_t time, int32_t click, int32_t field) {
    g_Video_File->Heat_result(1, lane, time);
    g_Video_File->Heat_Clicktime(1, lane, click);
    g_Video_File->Heat_Goalfield(1, lane, field);
    g_Video_File->Write_XML_Header();
    Complete_Result_Array();
  }

  // Lane n's record as a second handler reads it from the file, the first one still open.
  LaneResult Read_Back(int16_t lane) {
    cls_VideoFile_handler second;
    second.File_name(path_);
    second.Open_RGB_File();
    EXPECT_TRUE(second.File_open());
    LaneResult r;
    r.Lane = lane;
    r.Time = second.Heat_result(1, lane);
    r.ClickTime = second.Heat_Clicktime(1, lane);
    r.GoalField = static_cast<int16_t>(second.Heat_Goalfield(1, lane));
    second.Close_File();
    return r;
  }

  Fake_Clock clock_;
  std::string path_;
};

void Expect_Record(const LaneResult& r, int32_t time, int32_t click, int32_t field) {
  EXPECT_EQ(r.Time, time);
  EXPECT_EQ(r.ClickTime, click);
  EXPECT_EQ(r.GoalField, field);
}

TEST_F(TimeTaking, KeyOnALaneWithATimeAsksAndStoresOnlyOnOk) {
  Store(4, 61440, 5, 2);
  Show(3);  // 62,000 ms
  ASSERT_EQ(m_Current_Time_Mill, 62000);
  const std::string before = Read_Bytes(path_);

  dialogs_.Expect_Message("Override existing result?", vbCancel);
  Slider_play_KeyDown('4', 0);
  dialogs_.Verify();
  EXPECT_EQ(Read_Bytes(path_), before);
  Expect_Record(Lane_All_Heats_Array[4], 61440, 5, 2);

  dialogs_.Expect_Message("Override existing result?", vbOK);
  Slider_play_KeyDown('4', 0);
  dialogs_.Verify();
  EXPECT_EQ(dialogs_.Prompts().back().buttons, vbOKCancel);
  Expect_Record(Lane_All_Heats_Array[4], 62000, static_cast<int32_t>(Tick), 3);
  // A second handler, the first still open, reads exactly the new records; the lanes without
  // a time are written with the no-time code.
  for (int16_t lane = 0; lane <= 15; ++lane) {
    const LaneResult r = Read_Back(lane);
    if (lane == 4) {
      Expect_Record(r, 62000, static_cast<int32_t>(Tick), 3);
    } else {
      Expect_Record(r, Time_None, 0, 0);
    }
  }
  EXPECT_EQ(window_.rows.Cell(0, Results_rows::Column::Lane), "4");
  EXPECT_EQ(g_Lanes[4].time(), 62000);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimeTaking, PopupCommandsOnTheLaneTheClickPicked) {
  g_Video_File->Lanes_locked(true);
  struct Case {
    const char* item;
    int32_t time;
    int32_t field;
  };
  const Case cases[] = {
      {"item_set_time", 62000, 3},
      {"item_set_time_plus", 62010, 3},
      {"item_set_did_not_finish", Time_DNF, 0},
      {"item_set_did_not_start", Time_DNS, 0},
      {"item_set_disq", Time_DSQ, 0},
  };
  for (const Case& c : cases) {
    Store(3, 0, 0, 0);
    Show(3);
    // A right click on lane 3's mark (280, 240) opens the popup; the mouse-up that follows
    // forgets the picked mark, the popup keeps its lane.
    const int popups = window_.popups;
    Picture_large_MouseDown(2, 0, 280, 240);
    window_.slider_focus = false;
    g_Main_Activated = true;
    Picture_large_MouseUp(2, 0, 280, 240);
    EXPECT_EQ(window_.popups, popups + 1);
    EXPECT_EQ(g_Current_Lane, -1);
    EXPECT_TRUE(window_.slider_focus);
    clock_.Advance(10);
    ASSERT_TRUE(Viewer_menu_command(c.item));
    const LaneResult r = Read_Back(3);
    Expect_Record(r, c.time, static_cast<int32_t>(clock_.Tick_Ms()), c.field);
    SCOPED_TRACE(c.item);
  }
  EXPECT_EQ(window_.rows.Cell(0, Results_rows::Column::Time), "DSQ");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimeTaking, PopupCommandsWithoutAPickedLaneDoNothing) {
  Store(3, 61440, 9, 2);
  Show(3);
  g_Popup_Lane = -1;
  const std::string bytes = Read_Bytes(path_);
  for (const char* item : {"item_set_time", "item_set_time_plus", "item_set_did_not_finish",
                           "item_set_did_not_start", "item_set_disq", "item_clear_lane"}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(Viewer_menu_command(item));
    dialogs_.Verify();  // not even the override question
    EXPECT_EQ(Read_Bytes(path_), bytes);
    EXPECT_EQ(g_Lanes[3].time(), 61440);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(TimeTaking, ClearThisLaneAsksFirstAndKeepsTheMarksOnCancel) {
  g_Video_File->Lanes_locked(true);
  Store(3, Time_DNS, 9, 0);
  Store(5, 60000, 8, 3);
  ASSERT_EQ(g_Lanes[3].time(), Time_DNS);
  Picture_large_MouseDown(2, 0, 280, 240);
  dialogs_.Expect_Message("Override existing result?", vbCancel);
  Viewer_menu_command("item_clear_lane");
  dialogs_.Verify();
  EXPECT_EQ(g_Lanes[3].time(), Time_DNS);
  EXPECT_EQ(g_Lanes[5].time(), 60000);

  dialogs_.Expect_Message("Override existing result?", vbOK);
  Viewer_menu_command("item_clear_lane");
  dialogs_.Verify();
  EXPECT_EQ(Read_Back(3).Time, Time_None);
  EXPECT_EQ(Lane_All_Heats_Array[3].Time, Time_None);
  EXPECT_EQ(g_Lanes[3].time(), 0);
  EXPECT_EQ(g_Lanes[5].time(), 60000);  // refilled from the results
}

TEST_F(TimeTaking, ReadOnlyRecordingRefusesEveryWayWithNothingChanged) {
  Store(2, 60000, 1, 3);
  g_Video_File->Lanes_locked(true);
  const auto records = Lane_All_Heats_Array;
  const std::string bytes = Read_Bytes(path_);
  for (const bool underneath : {false, true}) {
    if (underneath) {
      g_Video_File->Read_only(false);
      std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
    } else {
      g_Video_File->Read_only(true);
    }
    dialogs_.Expect_Message("File is read-only!");
    Slider_play_KeyDown('2', 0);
    dialogs_.Expect_Message("File is read-only!");
    Picture_large_MouseDown(2, 0, 220, 180);  // lane 2's mark
    Viewer_menu_command("item_set_did_not_finish");
    Set_Vk_Down(vk::F1, true);
    dialogs_.Expect_Message("File is read-only!");
    Picture_large_MouseDown(1, 0, 10, 10);
    Set_Vk_Down(vk::F1, false);
    dialogs_.Verify();
    EXPECT_EQ(Read_Bytes(path_), bytes);
    for (size_t n = 0; n < 16; ++n) {
      Expect_Record(Lane_All_Heats_Array[n], records[n].Time, records[n].ClickTime,
                    records[n].GoalField);
    }
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimeTaking, FailedHeaderWriteIsReportedAndTheScreenShowsWhatTheFileHolds) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> break_it;
    int32_t error;
  };
  const Case cases[] = {
      // A header text grown past the header area cannot be written: error 9 from the write,
      // then the check that the file does not hold the result.
      {"header too long",
       [](const std::string&) { g_Video_File->Heat_comment(1, std::string(32000, 'x')); }, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    Store(4, 61440, 5, 2);
    Show(3);
    c.break_it(path_);
    dialogs_.Expect_Message("Override existing result?", vbOK);
    Slider_play_KeyDown('4', 0);
    dialogs_.Verify();
    ASSERT_FALSE(errors_.empty());
    EXPECT_EQ(errors_.back().number, c.error);
    EXPECT_EQ(errors_.back().procedure, "Attach_Time of Form frm_kanot_2");
    EXPECT_EQ(errors_.back().extra, "p_Active_Result = 1Lane = 4");
    // Memory, the header in memory, the rows and the marks all show the stored 61,440.
    Expect_Record(Lane_All_Heats_Array[4], 61440, 5, 2);
    EXPECT_EQ(g_Video_File->Heat_result(1, 4), 61440);
    EXPECT_EQ(g_Lanes[4].time(), 61440);
    EXPECT_EQ(window_.rows.Cell(0, Results_rows::Column::Lane), "4");
    if (std::filesystem::exists(path_)) Expect_Record(Read_Back(4), 61440, 5, 2);
    // A fresh recording for the next case.
    g_Video_File->Close_File();
    Recording_Plan plan;
    plan.frames = 4;
    plan.first_capture_time = 1000000 + 61960;
    path_ = Open(plan, "Heat8_1100.qv3");
    Complete_Result_Array();
  }
}

TEST_F(TimeTaking, LaneKeysPlainAltAndCtrl) {
  Store(2, 60000, 1, 3);
  Store(11, 61000, 2, 5);
  Store(5, 62000, 3, 7);
  // Places: 1 lane 2 (field 3), 2 lane 11 (field 5), 3 lane 5 (field 7).
  struct Case {
    int key;
    int shift;  // the key mask of the event
    int held;   // the key held, as the key-state table sees it
    int32_t field;
  };
  const Case jumps[] = {
      {'2', 4, vk::MENU, 3},    {'5', 4, vk::MENU, 7},       {121 + 1, 0, vk::MENU, 5},
      {'2', 2, vk::CONTROL, 5}, {96 + 2, 0, vk::CONTROL, 5}, {96 + 3, 2, 0, 7},
      {'9', 4, 0, 1},  // no place: field 0, shown as field 1
  };
  for (const Case& c : jumps) {
    Release_All_Vk();
    if (c.held) Set_Vk_Down(c.held, true);
    window_.slider_value = 8;
    EXPECT_FALSE(Slider_play_KeyDown(c.key, c.shift));
    EXPECT_EQ(window_.slider_value, c.field) << c.key << " " << c.shift;
  }
  Release_All_Vk();
  EXPECT_EQ(Lane_All_Heats_Array[9].Time, Time_None);

  struct Take {
    int key;
    int16_t lane;
  };
  const Take takes[] = {{'0', 0}, {'7', 7}, {96 + 6, 6}, {96 + 0, 0}, {121, 10}, {123, 12}};
  for (const Take& t : takes) {
    Store(t.lane, 0, 0, 0);
    Show(6);
    // The heat has lanes 1 to 8: the others are asked first.
    if (t.lane < 1 || t.lane > 8) {
      const std::string lane = std::to_string(t.lane);
      dialogs_.Expect_Message("Lane " + lane + " is not one of this heat's lanes (1 to 8). " +
                                  "Store a result for lane " + lane + " all the same?",
                              vbOK);
    }
    Slider_play_KeyDown(t.key, 0);
    dialogs_.Verify();
    Expect_Record(Read_Back(t.lane), 62060, static_cast<int32_t>(Tick), 6);
  }
  const std::string bytes = Read_Bytes(path_);
  for (const int other : {65, 120, 124, 47, 58, 106}) Slider_play_KeyDown(other, 0);
  EXPECT_EQ(Read_Bytes(path_), bytes);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimeTaking, ClicksOnLaneMarksOnlyWhileLanesAreLocked) {
  Store(2, 60000, 1, 3);
  // Unlocked: a click picks the mark and does nothing more.
  Picture_large_MouseDown(2, 0, 220, 180);
  EXPECT_EQ(g_Current_Lane, 2);
  EXPECT_EQ(window_.popups, 0);
  window_.slider_value = 8;
  Picture_large_MouseDown(1, 0, 220, 180);
  EXPECT_EQ(window_.slider_value, 8);
  EXPECT_TRUE(window_.places_stamped.empty());

  g_Video_File->Lanes_locked(true);
  // Left click: to the lane's finish field, its place stamped on the picture.
  Picture_large_MouseDown(1, 0, 220, 180);
  EXPECT_EQ(window_.slider_value, 3);
  EXPECT_EQ(window_.places_stamped, std::vector<std::string>{"1"});
  // F held: lane 4's time taken on the field on screen, then to its finish field.
  Show(5);
  Set_Vk_Down(vk::KEY_F, true);
  Picture_large_MouseDown(1, 0, 340, 300);
  Set_Vk_Down(vk::KEY_F, false);
  Expect_Record(Read_Back(4), 62040, static_cast<int32_t>(Tick), 5);
  EXPECT_EQ(window_.slider_value, 5);
  EXPECT_EQ(window_.places_stamped.back(), "2");
  // Between the marks: nothing picked.
  Picture_large_MouseDown(2, 0, 600, 20);
  EXPECT_EQ(g_Current_Lane, -1);
  EXPECT_EQ(window_.popups, 0);
}

TEST_F(TimeTaking, ClickPositionsAreScaledToPicturePixels) {
  m_Display_Scale = 0.5f;
  m_Current_X_stretch = 2;
  // Lane 1's mark at (160, 120) is under display (160, 60).
  Picture_large_MouseDown(2, 0, 160, 60);
  EXPECT_EQ(g_Current_Lane, 1);
}

TEST_F(TimeTaking, F1SetsTheTopDelimiterAsAWholeRow) {
  m_Display_Scale = 0.5f;
  window_.Set_checked("item_auto_detect", true);
  Set_Vk_Down(vk::F1, true);
  dialogs_.Expect_Message("Top delimiter set at Y= 600");
  Picture_large_MouseDown(1, 0, 100, 300);
  // The message box had the keyboard: F1 is pressed anew for the second click.
  EXPECT_FALSE(Vk_Down(vk::F1));
  Set_Vk_Down(vk::F1, true);
  dialogs_.Expect_Message("Top delimiter set at Y= 201");
  Picture_large_MouseDown(1, 0, 100, 100.6f);
  Set_Vk_Down(vk::F1, false);
  dialogs_.Verify();
  EXPECT_EQ(Top_Delimiter_In_File(path_), "201");
  EXPECT_EQ(g_Video_File->RGB_Topdelim_Y(), 201);
  EXPECT_EQ(Box_Pixel(360, 201), 0xFF0000);  // the delimiter drawn, blue
  EXPECT_EQ(g_Beep_Count, 2);
}

TEST_F(TimeTaking, TopDelimiterReadsWithAPointOrAComma) {
  const std::pair<const char*, int16_t> cases[] = {
      {"0000", 0}, {"600", 600}, {"600,5", 600}, {"201.5", 202}, {"201,5", 202}};
  for (const auto& [text, row] : cases) {
    g_Video_File->Hdr_spare1(text);
    g_Video_File->Read_Top_Delimiter();
    EXPECT_EQ(g_Video_File->RGB_Topdelim_Y(), row) << text;
  }
}

TEST_F(TimeTaking, TopDelimiterWriteThatFailsSaysNothingIsSet) {
  g_Video_File->Heat_comment(1, std::string(32000, 'x'));
  Set_Vk_Down(vk::F1, true);
  Picture_large_MouseDown(1, 0, 100, 300);
  Set_Vk_Down(vk::F1, false);
  dialogs_.Verify();  // no "set" message
  EXPECT_EQ(g_Video_File->Hdr_spare1(), "0000");
  EXPECT_EQ(Top_Delimiter_In_File(path_), "0000");
  EXPECT_FALSE(errors_.empty());
}

TEST_F(TimeTaking, DeltaReferenceMovesOnlyForTheFirstRealTime) {
  Show(3);
  m_Delta_Reference_Mill = 12345;
  Viewer_menu_command("item_set_time");  // no popup lane: nothing picked, nothing done
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(m_Delta_Reference_Mill, 12345);
  Slider_play_KeyDown('1', 0);  // the first real time
  EXPECT_EQ(m_Delta_Reference_Mill, 62000);
  Show(5);
  g_Popup_Lane = 2;
  Viewer_menu_command("item_set_did_not_finish");  // one timed boat, but no time stored
  EXPECT_EQ(m_Delta_Reference_Mill, 62000);
  Slider_play_KeyDown('3', 0);  // the second real time
  EXPECT_EQ(m_Delta_Reference_Mill, 62000);
  EXPECT_TRUE(errors_.empty());
}

// A lane mark numbered beyond the recording's sixteen lane records (a heat of 16 lanes from
// lane 1) has nowhere to keep a result: every way of giving it one is refused with a message,
// nothing is stored and nothing is reported as a fault.
TEST_F(TimeTaking, LaneMarkWithANumberBeyondTheRecordsIsRefused) {
  g_Video_File->Lanes_locked(true);
  g_Video_File->Num_Lanes(16);
  g_Lanes[6].Lane_number(16);
  const std::string bytes = Read_Bytes(path_);
  const std::string refusal =
      "The recording keeps results for lanes 0 to 15 only. Nothing was stored for lane 16.";
  dialogs_.Expect_Message(refusal);
  Set_Vk_Down(vk::KEY_F, true);
  Picture_large_MouseDown(1, 0, 460, 420);
  Set_Vk_Down(vk::KEY_F, false);
  Picture_large_MouseDown(2, 0, 460, 420);
  for (const char* item : {"item_set_time", "item_set_did_not_start", "item_clear_lane"}) {
    dialogs_.Expect_Message(refusal);
    Viewer_menu_command(item);
  }
  dialogs_.Verify();
  EXPECT_EQ(Read_Bytes(path_), bytes);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace zv::test
