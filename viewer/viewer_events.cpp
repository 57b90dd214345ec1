// The viewer's menu handlers by item name.
#include "viewer/viewer_events.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "viewer/auto_detect.h"
#include "viewer/overlay.h"
#include "viewer/playback.h"
#include "viewer/time_taking.h"
#include "viewer/timing_analysis.h"
#include "viewer/viewer.h"
#include "viewer/viewer_options.h"

namespace zv {

namespace {

// Turns the name of a menu item, button or check box into a call. Menu_Handlers builds one hash
// table on its first call and hands out that same table afterwards; Viewer_menu_command looks the
// name up, runs the stored function and reports whether there was one. The bulk of the entries
// just forward to a viewer procedure, while a few change a setting first and then have the picture
// or the times shown again. An entry with an empty body still counts as handled.
const std::unordered_map<std::string_view, std::function<void()>>& Menu_Handlers() {
  // The keys are views, not copies, so a key must be text that lives as long as the table, as
  // string literals do.
  static const std::unordered_map<std::string_view, std::function<void()>> handlers = {
      {"item_zoom", [] { item_zoom_Click(); }},
      {"item_timing_framecount",
       [] {
         // The setting comes first: the scroll then shows the slider's field again and updates the
         // time labels, which would otherwise stay as they were.
         Set_Timing_Framecount();
         Slider_play_Scroll();
       }},
      {"item_timing_frametimestamp",
       [] {
         Set_Timing_Frametimestamp();
         Slider_play_Scroll();
       }},
      {"item_redraw_field", [] { Redraw_Field(); }},
      {"Cmd_play", [] { Cmd_play_Click(); }},
      {"item_play", [] { item_play_Click(); }},
      {"item_check_timing", [] { item_check_timing_Click(); }},
      {"item_play_deinterlaced", [] { item_play_deinterlaced_Click(); }},
      {"item_step_forward", [] { item_step_forward_Click(); }},
      {"item_show_frame", [] { item_show_frame_Click(); }},
      {"item_rot_true", [] { item_rot_true_Click(); }},
      {"item_rot_false", [] { item_rot_false_Click(); }},
      {"item_rotated", [] { item_rotated_Click(); }},
      {"item_display_time", [] { item_display_time_Click(); }},
      // The Options frame's check boxes without a handler of their own in the window: a change
      // of state sets the flag and redraws.
      {"Chk_invert_goalline",
       [] {
         Chk_invert_goalline_Click();
         Chk_invert_goalline_MouseUp();
       }},
      {"Chk_Flip_Lanemarks",
       [] {
         // The flag is copied from the check box before the MouseUp procedure runs. With no window
         // registered the flag keeps its value.
         if (g_Viewer_window) g_Flip_Lanes = g_Viewer_window->Checked("Chk_Flip_Lanemarks");
         Chk_Flip_Lanemarks_MouseUp();
       }},
      {"item_lane_line_length", [] { item_lane_line_length_Click(); }},
      // The lane popup `menu_Result`, on the lane it was opened for.
      {"item_set_time", [] { item_set_time_Click(); }},
      {"item_set_time_plus", [] { item_set_time_plus_Click(); }},
      {"item_set_did_not_finish", [] { item_set_did_not_finish_Click(); }},
      {"item_set_did_not_start", [] { item_set_did_not_start_Click(); }},
      {"item_set_disq", [] { item_set_disq_Click(); }},
      {"item_clear_lane", [] { item_clear_lane_Click(); }},
      {"item_clear_ranks", [] {}},
      // Automatic detection and the capture-timing checks.
      {"item_auto_detect", [] { item_auto_detect_Click(); }},
      {"item_auto_for_frame", [] { item_auto_for_frame_Click(); }},
      {"item_test_auto_lanes", [] { item_test_auto_lanes_Click(); }},
      {"item_setup_auto", [] { item_setup_auto_Click(); }},
      {"item_Test_Line", [] { item_Test_Line_Click(); }},
      {"item_timing_analyze", [] { Timing_Analyze(); }},
      {"item_timing_method", [] { Timing_Method_Analyze(); }},
      {"item_timing_increment_analyze", [] { Timing_Increment_analyze(); }},
      {"item_run_auto_detect", [] {}},
      {"item_Goal_HSL", [] {}},
      {"item_display_HSL",
       [] {
         if (g_Viewer_window) {
           g_Viewer_window->Set_checked("item_display_HSL",
                                        !g_Viewer_window->Checked("item_display_HSL"));
         }
       }},
  };
  return handlers;
}

}  // namespace

bool Viewer_menu_command(std::string_view item) {
  const auto& handlers = Menu_Handlers();
  auto it = handlers.find(item);
  // The match is exact, including case. An unknown name runs nothing and gives false, whereas
  // "item_clear_ranks" also does nothing but gives true.
  if (it == handlers.end()) return false;
  it->second();
  return true;
}

}  // namespace zv
