// The heat's results through a real recording: sixteen lane records written into heat 1 of the
// header and read back ranked, clearing, places and finish fields, and the results window's
// rows as the main window fills them.
#include <gtest/gtest.h>

#include <string>

#include "core/formatting.h"
#include "tests/viewer/viewer_fixture.h"

namespace zv {
namespace {

class Heat_Results : public test::Viewer_Test {
 protected:
  // Keeps the path so that File_Time can reopen the same recording. Tests that open several
  // recordings in a loop pass a different name each time.
  void Open_Heat(const std::string& name = "Heat7_1030.qv3") {
    test::Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 2;
    path_ = Open(plan, name);
  }
  // Sets lane n's record as time taking does, then writes and reloads as it does.
  void Store(int16_t lane, int32_t time, int32_t click, int16_t field) {
    Lane_All_Heats_Array[static_cast<size_t>(lane)] = {lane, time, click, field};
  }
  // The order matters: the second call reloads the lane records from the recording's header, so
  // calling it first would replace the stored values before they were written.
  void Commit() {
    Update_File_from_Array();
    Complete_Result_Array();
  }
  // The recording read afresh from its file by a second handler.
  int32_t File_Time(int16_t lane) {
    // A separate handler has to read the file, so a value held only in g_Video_File's memory
    // cannot satisfy the test.
    cls_VideoFile_handler other;
    other.File_name(path_);
    other.Open_RGB_File();
    return other.Heat_result(1, lane);
  }
  std::string Cell(int row, Results_rows::Column column) const {
    return window_.rows.Cell(row, column);
  }

  std::string path_;
};

using Col = Results_rows::Column;

TEST_F(Heat_Results, SixteenResultsRoundTripThroughTheFile) {
  Open_Heat();
  for (int16_t n = 0; n <= 15; ++n) {
    // As 7 and 16 share no factor, (n * 7) % 16 gives the lanes sixteen different times in
    // scrambled order: lane 0 gets 60000, lane 7 gets 61000 and lane 1 gets 67000.
    Store(n, 60000 + 1000 * ((n * 7) % 16), 5000 + n, static_cast<int16_t>(100 + n));
  }
  // Lane 9 had the slowest time (63 % 16 = 15, so 75000). Giving it a code keeps it last and
  // leaves the other lanes' places as the formula predicts.
  Store(9, Time_DNS, 6000, 0);
  Commit();
  EXPECT_TRUE(errors_.empty());

  // In the file, as a second reader sees it.
  for (int16_t n = 0; n <= 15; ++n) {
    EXPECT_EQ(File_Time(n), n == 9 ? Time_DNS : 60000 + 1000 * ((n * 7) % 16)) << n;
  }
  // Reloaded from the header of a fresh open.
  Lane_All_Heats_Array = {};
  // With both arrays wiped, the values checked below can only come from the reopened file.
  Lane_Active_Heat_Array = {};
  g_Video_File->Close_File();
  g_Video_File->File_name(path_);
  g_Video_File->Open_RGB_File();
  ASSERT_TRUE(g_Video_File->File_open());
  Complete_Result_Array();
  for (int16_t n = 0; n <= 15; ++n) {
    const LaneResult& r = Lane_All_Heats_Array[static_cast<size_t>(n)];
    EXPECT_EQ(r.Lane, n);
    EXPECT_EQ(r.ClickTime, n == 9 ? 6000 : 5000 + n);
    EXPECT_EQ(r.GoalField, n == 9 ? 0 : 100 + n);
  }
  // Ranked: lane n is in place (n * 7) % 16 + 1; lane 9 (DNS) is last and has no place.
  for (int16_t n = 0; n <= 15; ++n) {
    EXPECT_EQ(Lane_To_Place(n), n == 9 ? 0 : (n * 7) % 16 + 1) << n;
  }
  // The ranked array is indexed by place from 1, so 16 is the last place.
  EXPECT_EQ(Lane_Active_Heat_Array[16].Lane, 9);
  EXPECT_EQ(Go_to_Goal_field(1), 100);  // lane 0 wins
  EXPECT_EQ(Go_to_Goal_field(0), 0);
  EXPECT_EQ(Go_to_Goal_field(17), 0);
}

TEST_F(Heat_Results, ClearAllResultsLeavesEveryLaneWithoutTime) {
  Open_Heat();
  Store(3, 61440, 10, 33);
  Store(5, Time_DSQ, 11, 0);
  Commit();
  // Two lane marks, for lanes 3 and 5. Filling the results copies each lane's time to its mark,
  // and a code such as DSQ is copied as it is.
  g_Lanes.resize(2);
  g_Lanes[0].Lane_number(3);
  g_Lanes[1].Lane_number(5);
  Fill_Results();
  EXPECT_EQ(g_Lanes[0].time(), 61440);
  EXPECT_EQ(g_Lanes[1].time(), Time_DSQ);

  Clear_All_Results();
  EXPECT_TRUE(errors_.empty());
  for (int16_t n = 0; n <= 15; ++n) {
    EXPECT_EQ(File_Time(n), 0) << n;
    EXPECT_EQ(g_Video_File->Heat_Clicktime(1, n), 0);
    EXPECT_EQ(g_Video_File->Heat_Goalfield(1, n), 0);
    // The file holds 0 for a cleared lane, but the loaded record holds Time_None. The lane marks
    // below go back to 0.
    EXPECT_EQ(Lane_All_Heats_Array[static_cast<size_t>(n)].Time, Time_None);
    EXPECT_EQ(Lane_To_Place(n), 0);
  }
  EXPECT_EQ(g_Lanes[0].time(), 0);
  EXPECT_EQ(g_Lanes[1].time(), 0);
  EXPECT_EQ(Cell(0, Col::Rank), "");
}

TEST_F(Heat_Results, ClearLaneResultsTouchesNoFile) {
  Open_Heat();
  Store(3, 61440, 10, 33);
  Commit();
  Clear_Lane_Results();
  // Clearing in memory leaves a plain 0, not the Time_None that a reload gives, and keeps the lane
  // number.
  EXPECT_EQ(Lane_All_Heats_Array[3].Time, 0);
  EXPECT_EQ(Lane_All_Heats_Array[3].Lane, 3);
  EXPECT_EQ(File_Time(3), 61440);
}

TEST_F(Heat_Results, FindPlaceCountsOnlyTheLaneMarks) {
  Open_Heat();
  Store(2, 60000, 1, 10);
  Store(4, Time_DNS, 2, 0);
  Commit();
  // The number of lane marks limits how many places Find_Place searches. Lane 4 is second, so it
  // is found only once there are more marks. Unlike Lane_To_Place, Find_Place also gives a place
  // to a lane with a code.
  g_Lanes.resize(1);
  EXPECT_EQ(Find_Place(2), 1);
  EXPECT_EQ(Find_Place(4), 0);  // place 2 lies beyond the one mark
  g_Lanes.resize(8);
  EXPECT_EQ(Find_Place(4), 2);
  EXPECT_EQ(Lane_To_Place(4), 0);
}

TEST_F(Heat_Results, AGoalFieldBeyond16BitsIsReportedAndStopsTheLoadThere) {
  Open_Heat();
  // The largest 16-bit value is 32767, so lane 6's finish field cannot be loaded.
  g_Video_File->Heat_Goalfield(1, 6, 40000);
  // A marker value: lanes load in ascending order, so lane 5 is replaced by what the file holds
  // while lane 10, after the failure, keeps 12345.
  Lane_All_Heats_Array[10].Time = 12345;
  Load_All_Heats_Array_from_File(1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].number, 6);
  EXPECT_EQ(errors_[0].procedure, "Load_All_Heats_Array_from_File of Form Frm_kanot_2");
  EXPECT_EQ(Lane_All_Heats_Array[5].Time, Time_None);
  EXPECT_EQ(Lane_All_Heats_Array[10].Time, 12345);
}

TEST_F(Heat_Results, HeatNumberFromTheFileNameOnly) {
  EXPECT_EQ(Heat_number_from_Filename("/data/Heat3_x/Heat12_1030.qv3"), "12");
  EXPECT_EQ(Heat_number_from_Filename("/data/Heat3_x/final.qv3"), "");
  // 3723456 ms is 1:02:03.456, and "t" gives its hundredths, cut to 45.
  EXPECT_EQ(Display_mill_hms("t", 3723456), 45);
}

// ---- Filling the results window.

TEST_F(Heat_Results, FillWritesPlaceLaneTimeAndGap) {
  // The correction is subtracted from each time shown but leaves the gaps alone: with 1000, the
  // times become 60440 and 61080, still 640 apart.
  for (int32_t correction : {0, 1000}) {
    SCOPED_TRACE("correction " + std::to_string(correction));
    Open_Heat("Heat7_c" + std::to_string(correction) + ".qv3");
    g_Video_File->Heat_Start_Correction(1, correction);
    g_Video_File->Update_Heat_ID(1, "Heat 7 final A");
    Store(3, 61440, 10, 30);
    Store(5, 62080, 11, 31);
    // A disqualified lane still gets a numbered row, but it has no gap and is not counted in
    // m_Timed_Boats.
    Store(6, Time_DSQ, 12, 0);
    Commit();
    EXPECT_EQ(g_Heat_Start_Correction, correction);
    EXPECT_EQ(Cell(0, Col::Rank), "1");
    EXPECT_EQ(Cell(0, Col::Lane), "3");
    EXPECT_EQ(Cell(0, Col::Time), Display_Mill_Time(61440 - correction, false));
    EXPECT_EQ(Cell(0, Col::Delta), "+" + Display_Mill_Time(0, true));
    EXPECT_EQ(Cell(1, Col::Rank), "2");
    EXPECT_EQ(Cell(1, Col::Lane), "5");
    EXPECT_EQ(Cell(1, Col::Time), Display_Mill_Time(62080 - correction, false));
    EXPECT_EQ(Cell(1, Col::Delta), "+" + Display_Mill_Time(640, true));
    EXPECT_EQ(Cell(2, Col::Rank), "3");
    EXPECT_EQ(Cell(2, Col::Lane), "6");
    EXPECT_EQ(Cell(2, Col::Time), "DSQ");
    EXPECT_EQ(Cell(2, Col::Delta), "");
    EXPECT_EQ(Cell(3, Col::Rank), "");
    EXPECT_EQ(m_Timed_Boats, 2);
    EXPECT_EQ(window_.rows.Heat(), "Heat 7 final A");
    EXPECT_EQ(window_.rows.Capture_time(), "0");
    EXPECT_GE(window_.rows.compensate_shown, 1);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(Heat_Results, CodesShowTheirShortText) {
  Open_Heat();
  Store(1, Time_DNF, 1, 0);
  Store(2, Time_DNS, 1, 0);
  Commit();
  // DNS ranks before DNF, so lane 2 takes the first row although lane 1 was stored first.
  EXPECT_EQ(Cell(0, Col::Time), "DNS");
  EXPECT_EQ(Cell(1, Col::Time), "DNF");
  EXPECT_EQ(Cell(0, Col::Delta), "");
  EXPECT_EQ(m_Timed_Boats, 0);
}

TEST_F(Heat_Results, EveryPlacedLaneGetsARow) {
  for (int placed : {13, 16}) {
    SCOPED_TRACE(std::to_string(placed) + " placed lanes");
    Open_Heat("Heat7_p" + std::to_string(placed) + ".qv3");
    // Drops the previous pass's records, which would otherwise be written into the new recording
    // as well.
    Lane_All_Heats_Array = {};
    // Times rise with the lane number, so row r must show lane r.
    for (int16_t n = 0; n < placed; ++n) Store(n, 60000 + 100 * n, 1, 1);
    // A code in the last lane keeps the order and still fills row 16, but only 15 boats count as
    // timed.
    if (placed == 16) Store(15, Time_DNF, 1, 0);
    Commit();
    for (int r = 0; r < placed; ++r) {
      EXPECT_EQ(Cell(r, Col::Rank), std::to_string(r + 1));
      EXPECT_EQ(Cell(r, Col::Lane), std::to_string(r));
    }
    EXPECT_EQ(Cell(15, Col::Time), placed == 16 ? "DNF" : "");
    EXPECT_EQ(m_Timed_Boats, placed == 16 ? 15 : 13);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(Heat_Results, NoResultWritesNoRowButTheHeatLabels) {
  Open_Heat();
  g_Video_File->heat_id(1, "H1");
  g_Lanes.resize(1);
  g_Lanes[0].Lane_number(0);
  // Stale values in the mark and the capture label show that a heat without results still resets
  // both.
  g_Lanes[0].time(777);
  window_.rows.Set_capture_time("old");
  Complete_Result_Array();
  EXPECT_EQ(Cell(0, Col::Rank), "");
  EXPECT_EQ(g_Lanes[0].time(), 0);
  EXPECT_EQ(window_.rows.Capture_time(), "0");
  EXPECT_EQ(window_.rows.Heat(), "H1");
}

TEST_F(Heat_Results, MarathonRecordingFillsNothing) {
  Open_Heat();
  Store(3, 61440, 10, 30);
  // These steps stand in for Commit, which would already have filled the rows before the marathon
  // flag was set.
  Update_File_from_Array();
  Load_All_Heats_Array_from_File(1);
  Copy_Active_Heat();
  // A marker value: it stays 5 only if the fill leaves the count alone.
  m_Timed_Boats = 5;
  g_Marathon_File = true;
  Fill_Results();
  EXPECT_EQ(Cell(0, Col::Rank), "");
  EXPECT_EQ(m_Timed_Boats, 5);
}

TEST_F(Heat_Results, ClearResultsBlanksEveryRowAndBothLabels) {
  Open_Heat();
  Store(3, 61440, 10, 30);
  g_Video_File->heat_id(1, "H1");
  Commit();
  // Makes sure there is a filled row to clear, or the blank checks below would prove nothing.
  ASSERT_EQ(Cell(0, Col::Rank), "1");
  Clear_Results();
  for (int r = 0; r < Results_rows::Row_Count; ++r) {
    for (Col c : {Col::Rank, Col::Lane, Col::Time, Col::Delta}) EXPECT_EQ(Cell(r, c), "");
  }
  EXPECT_EQ(window_.rows.Heat(), "");
  EXPECT_EQ(window_.rows.Capture_time(), "");
}

TEST_F(Heat_Results, ACorrectionOfAnySizeFillsEveryRow) {
  Open_Heat();
  // Subtracting this from 61440 gives 2147544440, more than a 32-bit value can hold, yet no error
  // may be reported and both rows must be filled.
  g_Video_File->Heat_Start_Correction(1, -2147483000);
  g_Video_File->heat_id(1, "H1");
  Store(3, 61440, 10, 30);
  Store(5, 62080, 11, 31);
  Commit();
  EXPECT_TRUE(errors_.empty());
  // 61,440 + 2,147,483,000 ms is 24 days 20:32:24.440; shown within the day as every time is.
  EXPECT_EQ(Cell(0, Col::Rank), "1");
  // Taking off 24 whole days (2073600000 ms) leaves 73944440. The second row is 640 ms later.
  EXPECT_EQ(Cell(0, Col::Time), Display_Mill_Time(73944440, false));
  EXPECT_EQ(Cell(1, Col::Rank), "2");
  EXPECT_EQ(Cell(1, Col::Time), Display_Mill_Time(73945080, false));
  EXPECT_EQ(window_.rows.Heat(), "H1");
}

}  // namespace
}  // namespace zv
