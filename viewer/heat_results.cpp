// The heat's results by lane and by place: loaded from heat 1 of the recording's header, ranked,
// written back. Every change of a result goes the same way: the by-lane array is changed, the
// sixteen lane records are written into the header and the header into the file, then the
// records are read back and ranked, so the places always show what the file holds.
#include <string>

#include "core/error_trap.h"
#include "platform/vb_error.h"
#include "recording/video_file.h"
#include "viewer/heat_places.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

cls_VideoFile_handler* Open_Recording() {
  return g_Video_File && g_Video_File->File_open() ? g_Video_File.get() : nullptr;
}

int16_t To_Int16(int32_t value) {
  if (value < INT16_MIN || value > INT16_MAX) Raise(vberr::Overflow);
  return static_cast<int16_t>(value);
}

}  // namespace

bool Load_All_Heats_Array_from_File(int16_t heat) {
  bool whole = false;
  Trapped("Load_All_Heats_Array_from_File of Form Frm_kanot_2", [heat, &whole] {
    if (!g_Video_File) return;
    cls_VideoFile_handler& file = *g_Video_File;
    // Lane by lane: a lane whose records are missing stops the load there, the lanes before it
    // loaded, the rest as they were.
    for (int16_t n = 0; n <= 15; ++n) {
      LaneResult& r = Lane_All_Heats_Array[static_cast<size_t>(n)];
      r.Lane = n;
      r.Time = Stored_Time(file.Heat_time(heat, n));
      r.ClickTime = file.Heat_Clicktime(heat, n);
      r.GoalField = To_Int16(file.Heat_Goalfield(heat, n));
    }
    whole = true;
  });
  return whole;
}

void Copy_Active_Heat() {
  Trapped("copy_active_heat of Form Frm_kanot_2", [] {
    for (size_t n = 0; n < Lane_All_Heats_Array.size(); ++n) {
      Lane_Active_Heat_Array[n + 1] = Lane_All_Heats_Array[n];
      Lane_Active_Heat_Array[n + 1].Lane = static_cast<int16_t>(n);
    }
  });
}

void Lane_Active_Heat_Array_Sort() {
  Trapped("lane_active_heat_array_Sort of Form Frm_kanot_2",
          [] { Rank_Places(Lane_Active_Heat_Array); });
}

void Lane_all_Heats_Array_Initalize() {
  Trapped("lane_all_heats_array_initalize of Form Frm_kanot_2", [] {
    for (size_t p = 1; p < Lane_Active_Heat_Array.size(); ++p) {
      Lane_Active_Heat_Array[p].Time = Time_None;
    }
  });
}

void Complete_Result_Array() {
  Trapped("laha of Form Frm_kanot_2", [] {
    // Without an open recording there is no header to load from; the arrays stay as they are.
    cls_VideoFile_handler* file = Open_Recording();
    if (!file) return;
    Load_All_Heats_Array_from_File(1);
    Copy_Active_Heat();
    g_Heat_Start_Correction = file->Heat_Start_Correction(1);
    Lane_Active_Heat_Array_Sort();
    if (Results_rows* rows = g_Viewer_window ? g_Viewer_window->Results() : nullptr) {
      rows->Display_Compensate_Mill();
      rows->Clear_Results();
    }
    Fill_Results();
    New_Graphics();
    Slider_play_Scroll();
  });
}

void Update_File_from_Array() {
  Trapped("Update_File_from_Array of Module Module_Zevarine", [] {
    cls_VideoFile_handler* file = Open_Recording();
    if (!file) return;
    for (int16_t n = 0; n <= 15; ++n) {
      const LaneResult& r = Lane_All_Heats_Array[static_cast<size_t>(n)];
      file->Heat_result(1, n, r.Time);
      file->Heat_Clicktime(1, n, r.ClickTime);
      file->Heat_Goalfield(1, n, r.GoalField);
    }
    file->Write_XML_Header();
  });
}

int16_t Lane_To_Place(int16_t lane) {
  return Trapped("Lane_To_Place of Form Frm_kanot",
                 [lane] { return Place_Of_Lane(Lane_Active_Heat_Array, lane); });
}

int16_t Find_Place(int16_t lane) {
  return Index_Of_Lane(Lane_Active_Heat_Array, lane, static_cast<int32_t>(g_Lanes.size()));
}

int32_t Go_to_Goal_field(int32_t place) {
  return Goal_Field_Of_Place(Lane_Active_Heat_Array, place);
}

void Clear_Lane_Objects() {
  Trapped("Clear_Lane_Objects of Module Module_Zevarine", [] {
    for (Cls_lane& mark : g_Lanes) mark.time(0);
  });
}

void Clear_Lane_Results() {
  Clear_Lane_Objects();
  for (LaneResult& r : Lane_All_Heats_Array) {
    r.Time = 0;
    r.ClickTime = 0;
    r.GoalField = 0;
  }
}

void Clear_All_Results() {
  Trapped("Clear_All_Results of Form frm_kanot_2", [] {
    Clear_Lane_Results();
    if (Open_Recording()) Update_File_from_Array();
    Complete_Result_Array();
  });
}

int16_t Display_mill_hms(const std::string& unit, int32_t mill) {
  return Mill_Hms_Part(unit, mill);
}

std::string Heat_number_from_Filename(const std::string& path) {
  return Trapped("Heat_number_from_Filename of Module Module_canoe",
                 [&path] { return Heat_Number_Of_Name(path); });
}

}  // namespace zv
