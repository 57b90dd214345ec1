// Opening a recording to show it: by its content, refused with one plain message when unusable.
#include "viewer/recording_open.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/open_refusal.h"
#include "viewer/frame_time.h"
#include "viewer/heat_places.h"
#include "viewer/lane_result.h"
#include "viewer/time_taking.h"
#include "viewer/viewer_window.h"

namespace zv {

namespace {

// A value of the header, named as the operator is told of it, and its read.
struct Check {
  std::string what;
  std::function<void()> read;
};

}  // namespace

// Every value an opening reads is read here first, as the opening reads it, so that a damaged one
// refuses the file before the viewer takes anything from it. The values the viewer times with
// (heat 1's start), keeps results in (heat 1 and its lanes), or writes back at a click (the goal
// line, its switch and the lane switches, the lanes) cannot be guessed: a missing one, or one that
// is not a number, refuses the file. What is only shown (the heat's start time of day, which its
// own command sets anew), or has a fallback of its own, does not.
std::string Unusable_Recording(cls_VideoFile_handler& handler) {
  if (!handler.is_Zevarine()) return std::string(Not_A_Zevarine_File);
  if (handler.Num_Frames() == 0) return std::string(No_Video_Frames);
  std::vector<Check> checks = {
      {"The goal line (goal_x_1, goal_y_1, goal_x_2, goal_y_2)",
       [&] {
         int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         handler.Get_Goalline(x1, y1, x2, y2);
       }},
      {"The goal line switch (b_show_goalline)", [&] { handler.Show_goalline(); }},
      {"The lane flip switch (b_lanes_flipped)", [&] { handler.Lanes_flipped(); }},
      // A heat has at most the 16 lanes 0 to 15 that it keeps results for; a lane mark beyond
      // them could be clicked but never timed.
      {"The number of lanes (num_lanes)",
       [&] {
         const int16_t lanes = handler.Lane_count();
         if (lanes < 0 || static_cast<size_t>(lanes) > Lane_All_Heats_Array.size()) {
           Raise(vberr::Overflow);
         }
       }},
      {"The start lane (start_lane)",
       [&] {
         if (!Lane_Has_Record(handler.Start_lane())) Raise(vberr::Overflow);
       }},
  };
  for (const Check& check : checks) {
    std::string problem = Header_Value_Problem(check.what, check.read);
    if (!problem.empty()) return problem;
  }
  // Without heat 1 there is neither a start to time from nor a place for the results.
  if (!handler.Header().Has_Heat_record(1)) return "The header holds no heat record 1!";
  checks = {
      {"The heat ID (heat_ID)", [&] { handler.heat_id(1); }},
      {"The heat's start (start_pc_mill)", [&] { handler.RGB_startmill(); }},
      // The start's frame count, which times every field when frames are counted: one whose
      // count of frames has no time in 32-bit milliseconds would leave no field timed.
      {"The heat's start count (start_hdmi_events)",
       [&] {
         const int32_t events = handler.Start_HDMI_events(1);
         if (events < 0 || events > INT32_MAX / Frame_Mill) Raise(vberr::Overflow);
       }},
  };
  for (const Check& check : checks) {
    std::string problem = Header_Value_Problem(check.what, check.read);
    if (!problem.empty()) return problem;
  }
  // A marathon recording keeps its lanes' results as a heat does: a lane key stores into them.
  return Lane_Records_Problem(handler);
}

std::string Lane_Records_Problem(cls_VideoFile_handler& handler) {
  for (int16_t lane = 0; lane <= 15; ++lane) {
    const std::string of_lane = " of lane " + std::to_string(lane);
    const Check checks[] = {
        {"The time" + of_lane + " (heat_time_mill)", [&] { handler.Heat_time(1, lane); }},
        {"The click time" + of_lane + " (click_time_mill)",
         [&] { handler.Heat_Clicktime(1, lane); }},
        // The finish field is one of the fields the viewer shows (0: none), which the results
        // window and the prints jump to; the results keep no field beyond them.
        {"The finish field" + of_lane + " (goal_field)",
         [&] {
           const int32_t field = handler.Heat_Goalfield(1, lane);
           if (field < 0 || field > std::min(handler.QV3_Num_fields(), Max_Field_Number)) {
             Raise(vberr::Overflow);
           }
         }},
    };
    for (const Check& check : checks) {
      std::string problem = Header_Value_Problem(check.what, check.read);
      if (!problem.empty()) return problem;
    }
  }
  // Race times further apart than the results count a gap (a damaged record's far before the
  // others) would end the rows at the first lane whose gap has no count, the lanes after it
  // neither shown nor exported; the lowest of them, the one the others are counted from, is told.
  std::array<int32_t, 16> times{};
  for (int16_t lane = 0; lane <= 15; ++lane) {
    times[static_cast<size_t>(lane)] = handler.Heat_time(1, lane);
  }
  if (const int16_t lane = Lane_Of_Time_Too_Far_Ahead(times); lane >= 0) {
    return Out_Of_Range("The time of lane " + std::to_string(lane) + " (heat_time_mill)");
  }
  return {};
}

std::optional<int32_t> Heat_Local_Start(cls_VideoFile_handler& handler) {
  std::optional<int32_t> start;
  Caught([&] { start = handler.Start_local_Mill_Time(1); });
  return start;
}

bool Open_Usable_Recording(cls_VideoFile_handler& handler, const std::string& path) {
  handler.Close_File();
  handler.File_name(path);
  // A recording another program holds, or one write-protected on disk, is still there to be
  // looked at; taking times on it says it is read-only.
  handler.Open_Read_Only_For_Viewing(true);
  handler.Open_RGB_File();
  std::string refusal = handler.Open_Refusal();
  if (refusal.empty() && handler.File_open()) refusal = Unusable_Recording(handler);
  if (!refusal.empty()) {
    handler.Close_File();
    MsgBox(path + "\r\n" + refusal);
    return false;
  }
  return handler.File_open();
}

}  // namespace zv
