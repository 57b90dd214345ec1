// The results window's rows, filled by the main window from the ranked heat. The results window
// offers its rows through Results_rows; nothing here touches its labels.
#include <cstdint>
#include <string>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "recording/video_file.h"
#include "viewer/viewer.h"

namespace zv {

namespace {
constexpr int64_t Day_Mill = 86400000;
}  // namespace

void Fill_Results() {
  Trapped("fill_results of Form Frm_kanot_2", [] {
    if (g_Marathon_File) return;
    m_Timed_Boats = 0;
    if (!g_Video_File || !g_Video_File->File_open()) return;
    cls_VideoFile_handler& file = *g_Video_File;
    Results_rows* rows = g_Viewer_window ? g_Viewer_window->Results() : nullptr;
    for (Cls_lane& mark : g_Lanes) mark.time(0);

    const int32_t winner = Lane_Active_Heat_Array[1].Time;
    for (int r = 0; r < Results_rows::Row_Count; ++r) {
      const LaneResult& e = Lane_Active_Heat_Array[static_cast<size_t>(r) + 1];
      if (e.Time >= Time_None) break;
      // Lanes with a time code get a place number in the rank column too.
      if (rows) {
        rows->Set_cell(r, Results_rows::Column::Rank, std::to_string(r + 1));
        rows->Set_cell(r, Results_rows::Column::Lane, std::to_string(e.Lane));
      }
      if (e.Time < Real_Time_Limit) {
        // The time column is corrected by the start correction; the gap is not, since both of
        // its times carry the same correction. The difference is taken in 64 bits, as a stored
        // correction may be any 32-bit value, and shown within the day as every time is.
        const int64_t corrected = int64_t{e.Time} - file.Heat_Start_Correction(1);
        const std::string time =
            Display_Mill_Time(static_cast<int32_t>(corrected % Day_Mill), false);
        const std::string gap = "+" + Display_Mill_Time(Sub_Long(e.Time, winner), true);
        if (rows) {
          rows->Set_cell(r, Results_rows::Column::Time, time);
          rows->Set_cell(r, Results_rows::Column::Delta, gap);
        }
        ++m_Timed_Boats;
      } else if (rows) {
        const std::string code = Time_Code_Short_Text(e.Time);
        if (!code.empty()) rows->Set_cell(r, Results_rows::Column::Time, code);
      }
      for (Cls_lane& mark : g_Lanes) {
        if (mark.Lane_number() == e.Lane) mark.time(e.Time);
      }
    }

    if (rows) rows->Set_capture_time(std::to_string(file.Capture_mill_time()));
    const std::string heat = file.heat_id(1);
    if (rows) rows->Set_heat(heat);
  });
}

void Clear_Results() {
  Trapped("Clear_results of Form frm_kanot_2", [] {
    Results_rows* rows = g_Viewer_window ? g_Viewer_window->Results() : nullptr;
    if (!rows) return;
    for (int r = 0; r < Results_rows::Row_Count; ++r) {
      for (auto column : {Results_rows::Column::Rank, Results_rows::Column::Lane,
                          Results_rows::Column::Time, Results_rows::Column::Delta}) {
        rows->Set_cell(r, column, std::string());
      }
    }
    rows->Set_heat(std::string());
    rows->Set_capture_time(std::string());
  });
}

}  // namespace zv
