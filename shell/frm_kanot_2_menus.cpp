// The main window's menu tree, and where a click on an item goes: to the window's own command,
// or, for the items whose handler is the viewer's, to the viewer by the item's name.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ui/shutdown.h"
#include "shell/frm_kanot_2.h"
#include "viewer/viewer_events.h"

namespace zv {

namespace {

// Builds the main window's menus from one table and routes every click by the name of the clicked
// item. Build_Menus walks the table in order, turning an entry into a menu or a clickable action
// by looking at the depth of the entry after it. An action's trigger passes its name to
// Menu_Click, which searches a map of the window's own commands, first by the full name and then
// with a trailing index cut off, and hands what it does not find to the viewer. The names are
// therefore shared keys: the table, the command map and the lookups in Build_Menus must agree
// letter for letter, case included.
struct Menu_Entry {
  // An entry may go at most one level deeper than the one before it, and an entry of depth 0 must
  // be followed by a deeper one. Otherwise Build_Menus would reach for a parent menu that does not
  // exist, at index -1 in the case of a childless depth 0.
  int depth;  // 0 a menu of the menu bar, 1 its item, 2 an item of that item's submenu
  // Becomes the object name and the key Menu_Click searches by. Odd spellings such as
  // "item_whellUnhook" are repeated in the command map; changed in one place only, the click would
  // go to the viewer instead of the window's command.
  const char* name;
  const char* caption;
  // Empty for an item without a shortcut, but never null, since Build_Menus reads its first
  // character.
  const char* key;
};

// In the order the menus show them. An item followed by deeper items is a submenu.
const Menu_Entry Menu_Tree[] = {
    {0, "menu_form", "Form", ""},
    {1, "item_open", "Open File", "Ctrl+O"},
    {1, "item_Open_Newest_Root", "Open Newest File", ""},
    {2, "item_Open_Newest_0", "-", ""},
    {2, "item_Open_Newest_1", "-", ""},
    {2, "item_Open_Newest_2", "-", ""},
    {2, "item_Open_Newest_3", "-", ""},
    {1, "item_open_last", "Open last Finished heat", "Ctrl+L"},
    {1, "item_close", "Close File", "Ctrl+F4"},
    {1, "item_zoom", "Zoom", "Ctrl+Z"},
    {1, "Menu_x_extension", "X-Stretch", ""},
    {2, "Item_extension_0", "1/1", ""},
    {2, "Item_extension_1", "1/1,5", ""},
    {2, "Item_extension_2", "1/2", ""},
    {1, "item_play", "Play", "Ctrl+P"},
    {1, "item_video_capture", "Video Capture", "Ctrl+K"},
    {1, "item_exit", "Exit", "Ctrl+X"},

    {0, "menu_settings", "Settings", ""},
    {1, "item_ange_match", "Give event name", ""},
    {1, "item_select_logo_file", "Select Logo file", ""},
    {1, "item_timing_calculation", "Timing calculation method", ""},
    {2, "item_timing_framecount", "Frame count", ""},
    {2, "item_timing_frametimestamp", "Frame timestamp", ""},
    {1, "item_use_size", "Use this size/position", ""},
    {1, "item_dock_results", "Dock Results form", ""},
    {1, "item_lane_line_length", "Lane line length", ""},
    {1, "item_handle_mousewheel", "Handle Mouse wheel events", ""},

    {0, "menu_diagnostics", "Diagnostics", ""},
    {1, "item_timing_analyze", "File timing analyze", ""},

    {0, "menu_under_construction", "Under construction", ""},
    {1, "item_auto_detect", "Auto detect", ""},
    {1, "item_restart", "Restart program", ""},

    {0, "menu_Extras", "Extras", ""},
    {1, "item_display_sample_data", "Display sample data", ""},
    {1, "item_file_properties", "File properties", ""},
    {1, "item_check_timing", "Check_Timing", ""},
    {1, "item_misbehave", "Misbehave (trapped)", ""},
    {1, "item_misbehave_uncaptured", "Misbehave (untrapped)", ""},
    {1, "item_take_height", "Take max Height", ""},

    {0, "menu_debug", "Debug", ""},
    {1, "item_display_mode", "Display mode", ""},
    {1, "item_display_time", "Display time", ""},
    {1, "item_marathon_options", "Marathon_options", ""},
    {1, "item_redraw_field", "Redraw_field", ""},
    {1, "item_wheelhook", "WheelHook", ""},
    {1, "item_whellUnhook", "WheelUnhook", ""},
    {1, "item_induce_crash", "Induce_crash", ""},
    {1, "item_activate_trace", "Activate trace", ""},
    {1, "item_do_trace", "Do trace", ""},
    {1, "item_test_auto_lanes", "Test auto lanes", ""},
    {1, "item_auto_for_frame", "Test Auto for frame", ""},
    {1, "item_run_auto_detect", "Auto Detect", ""},
    {1, "item_setup_auto", "Setup_auto", ""},
    {1, "item_computer_model", "Computer_model", ""},
    {1, "item_display_jpeg_bench", "Display Jpeg Bench", ""},
    {1, "item_display_HSL", "Display HSL", ""},
    {1, "item_Test_Line", "Test_line", ""},
    {1, "item_Goal_HSL", "Goal_HSL", ""},
    {1, "item_timing_method", "Timing_method_analyze", ""},
    {1, "item_timing_increment_analyze", "Timing Increment analyze", ""},
    {1, "item_dump_xml_header", "Dump_XML_header", ""},
    {1, "item_sizes", "Sizes", ""},
    {1, "item_run_intro", "Run intro", ""},
    {1, "item_test_trace", "Test tracing", ""},
    {1, "item_rotated", "Rotated", ""},
    {1, "item_load_new_result", "Load new result form", ""},
    {1, "item_test_direct_write", "Test Direct write", ""},
    {1, "item_analyze_file", "Analyze file", ""},
    {1, "item_taskbar", "Taskbar", ""},
    {1, "item_debug_stop", "Debug_Stop", ""},
    {1, "item_display_positions", "Display positions", ""},
    {1, "item_test_copy", "Test Copy", ""},
    {1, "item_export_form", "Export form", ""},
    {1, "item_test_XML", "Test XML", ""},
    {1, "item_set_rotated", "Set rotated", ""},
    {2, "item_rot_true", "True", ""},
    {2, "item_rot_false", "False", ""},
    {1, "item_update_event", "Update event name", ""},
    {1, "item_play_deinterlaced", "Play deinterlaced", ""},
    {1, "item_assert_false", "Assert False", ""},
    {1, "item_show_frame", "Show frame", ""},
    {1, "item_hide_large_icture", "Hide large_picture", ""},
    {1, "item_rename_file", "Rename File", ""},
    {1, "item_large", "plarge", ""},
    {1, "item_disp_xy", "Display X,Y", ""},
    {1, "item_step_forward", "Step forward", ""},
    {1, "item_read_lanemarks", "Read lanemarks", ""},
    {1, "item_clear_ranks", "Clear ranks", ""},
    {1, "item_load_ranks", "Load ranks", ""},
    {1, "item_test_array", "Test array", ""},
    {1, "item_refresh", "Refresh", ""},
    {1, "item_fullscreen", "Fullscreen", ""},
    {1, "item_save_jpeg", "Save JPEG", ""},
    {1, "item_browse_for_folder", "Browse for folder", ""},

    {0, "menu_help", "Help", ""},
    {1, "item_about", "About", "Ctrl+A"},

    {0, "menu_specials", "Specials", ""},
    {1, "item_rename_ini", "Rename ini file", ""},
    {1, "item_printer_test", "printer test", ""},
    {1, "item_set_lanenums", "Set lanenums", ""},
    {1, "item_save_lanes", "Save lanes", ""},
    {1, "itemLocalheatstart", "Set Local heat start", ""},
    {1, "item_heat_start", "Set Heat start", ""},
    {1, "item_set_heat_id", "Set heat ID", ""},
    {1, "item_set_event", "Set event", ""},
    {1, "item_calibrate", "Calibrate clock", ""},
    {1, "item_timer_test", "Timer test", ""},
    {1, "item_set_event_name", "Set event name", ""},
    {1, "item_Delete_File", "Delete file", ""},
    {1, "item_disk_perf", "Disk performance", ""},

    {0, "menu_Result", "Result", ""},
    {1, "item_set_time", "Set time", ""},
    {1, "item_set_disq", "Disqualified", ""},
    {1, "item_set_did_not_finish", "Did not finish", ""},
    {1, "item_set_did_not_start", "Did not start", ""},
    {1, "item_set_time_plus", "Set time + 1/100", ""},
    {1, "item_clear_lane", "Clear this lane", ""},
};

// "name_3" -> ("name", 3); a name without an index gives -1.
std::pair<std::string, int> Split_Index(const std::string& item) {
  // The last underscore is the one that counts, so the earlier ones stay in the base:
  // "item_Open_Newest_2" gives ("item_Open_Newest", 2).
  const size_t underscore = item.rfind('_');
  // "itemLocalheatstart" has no underscore and leaves here. A name that ends in an underscore must
  // leave here too: its empty suffix would pass the digits test below, and stoi throws on an empty
  // string.
  if (underscore == std::string::npos || underscore + 1 >= item.size()) return {item, -1};
  const std::string digits = item.substr(underscore + 1);
  // A suffix with anything but digits is part of the name: "item_rot_true" comes back whole with
  // -1.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return {item, -1};
  // No minus sign can get this far, so a real index is 0 or more and -1 stays free to mean "no
  // index". The table's indexes have one digit, well within the range of stoi.
  return {item.substr(0, underscore), std::stoi(digits)};
}

}  // namespace

// Creates the menus in a single pass, with the array below holding the latest menu opened at each
// depth. "menu_form" goes into slot 0 and "item_Open_Newest_Root" into slot 1; the four depth 2
// entries after it join slot 1, and "item_open_last", back at depth 1, joins slot 0 again.
// Everything is added to what the menu bar already holds, so a second call would show the whole
// set twice.
void Frm_kanot_2::Build_Menus() {
  QMenu* menus[3] = {nullptr, nullptr, nullptr};
  const size_t count = std::size(Menu_Tree);
  for (size_t i = 0; i < count; ++i) {
    const Menu_Entry& entry = Menu_Tree[i];
    const QString name = QString::fromUtf8(entry.name);
    const QString caption = QString::fromUtf8(entry.caption);
    // The table has no mark for a submenu; the next entry's depth decides. "Menu_x_extension" at
    // depth 1 is followed by "Item_extension_0" at depth 2 and becomes a menu, while "item_play"
    // is followed by another depth 1 and becomes an action. The count test comes first so that the
    // last entry does not read past the table.
    const bool holds_items = i + 1 < count && Menu_Tree[i + 1].depth > entry.depth;
    if (holds_items) {
      QMenu* menu =
          entry.depth == 0 ? menuBar()->addMenu(caption) : menus[entry.depth - 1]->addMenu(caption);
      menu->setObjectName(name);
      // Replaces the previous menu of this depth, which is complete by now because the table lists
      // a menu's items directly after it.
      menus[entry.depth] = menu;
      // A menu gets no action of its own here and no connection to Menu_Click; opening it is not a
      // click on an item.
      continue;
    }
    // A "-" caption shows as a line, yet the entry is still an item that a click reaches.
    const std::string item = entry.name;
    // The window is the parent and deletes the action. The menu it is added to below only shows it
    // and does not own it.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (*entry.key) action->setShortcut(QKeySequence(QString::fromUtf8(entry.key)));
    menus[entry.depth - 1]->addAction(action);
    // The stretch of 1/1 starts checked, in step with Form_Resize, which takes a stretch of 1
    // while none is set.
    if (item == "Item_extension_0") action->setCheckable(true), action->setChecked(true);
    // Nothing shows this one; its command works all the same.
    if (item == "item_handle_mousewheel") action->setVisible(false);
    // The name is captured by value because the loop's string is gone by the time of a click. A
    // shortcut triggers the action too, so it takes the same path as the mouse.
    connect(action, &QAction::triggered, this, [this, action, item](bool) {
      // An item's own command inverts its check mark where it has one, as the original's did.
      if (action->isCheckable()) {
        // Qt has already flipped the check mark when it emits triggered. Flipping it back lets the
        // command see the state from before the click and change it itself; without this the two
        // inversions would cancel out. The signals are blocked so that listeners do not take the
        // correction for another toggle. Whether the item is checkable is asked at each click, so
        // an item made checkable after the menus were built is covered as well.
        const QSignalBlocker quiet(action);
        action->setChecked(!action->isChecked());
      }
      Menu_Click(item);
    });
  }
  // Comes after the loop, when all menus and actions exist and carry their object names.
  Index_Names();
  // These three menus run a command just before they appear, so what it changes in their items is
  // already there when they open.
  connect(Menu("menu_form"), &QMenu::aboutToShow, this, [this] { menu_form_Click(); });
  connect(Menu("menu_help"), &QMenu::aboutToShow, this, [this] { menu_help_click(); });
  connect(Menu("item_Open_Newest_Root"), &QMenu::aboutToShow, this,
          [this] { Update_Recent_Files(); });
}

// Runs the command for an item name, the window's own if it has one and the viewer's otherwise.
// The index passed along is -1 unless it was cut from the name; only the handlers of
// "item_Open_Newest" and "Item_extension" use it.
void Frm_kanot_2::Menu_Click(const std::string& item) {
  using Handler = std::function<void(Frm_kanot_2&, int)>;
  // Built once, at the first call, and kept. The handlers capture nothing and get the window as an
  // argument, so the map is not tied to one window. An entry with an empty body still has an
  // effect: it ends the click here, where a name absent from the map would go on to the viewer.
  static const std::unordered_map<std::string, Handler> own = {
      {"menu_form", [](Frm_kanot_2& w, int) { w.menu_form_Click(); }},
      {"menu_help", [](Frm_kanot_2& w, int) { w.menu_help_click(); }},
      {"item_open", [](Frm_kanot_2& w, int) { w.item_open_Click(); }},
      {"item_Open_Newest_Root", [](Frm_kanot_2& w, int) { w.Update_Recent_Files(); }},
      {"item_Open_Newest", [](Frm_kanot_2& w, int i) { w.item_Open_Newest_Click(i); }},
      {"item_open_last", [](Frm_kanot_2& w, int) { w.item_open_last_Click(); }},
      {"item_close", [](Frm_kanot_2& w, int) { w.item_close_Click(); }},
      {"Item_extension", [](Frm_kanot_2& w, int i) { w.Item_extension_Click(i); }},
      {"item_exit", [](Frm_kanot_2& w, int) { w.item_exit_Click(); }},
      {"item_dock_results", [](Frm_kanot_2& w, int) { w.item_dock_results_Click(); }},
      {"item_use_size", [](Frm_kanot_2& w, int) { w.item_use_size_Click(); }},
      {"item_handle_mousewheel", [](Frm_kanot_2& w, int) { w.item_handle_mousewheel_Click(); }},
      {"item_wheelhook", [](Frm_kanot_2& w, int) { w.item_wheelhook_Click(); }},
      {"item_whellUnhook", [](Frm_kanot_2& w, int) { w.item_whellUnhook_Click(); }},
      {"item_taskbar", [](Frm_kanot_2& w, int) { w.item_taskbar_Click(); }},
      {"item_fullscreen", [](Frm_kanot_2& w, int) { w.item_fullscreen_Click(); }},
      {"item_take_height", [](Frm_kanot_2& w, int) { w.item_take_height_Click(); }},
      {"item_large", [](Frm_kanot_2& w, int) { w.item_large_Click(); }},
      {"item_marathon_options", [](Frm_kanot_2& w, int) { w.Marathon_Options(); }},
      {"item_misbehave", [](Frm_kanot_2& w, int) { w.item_misbehave_Click(); }},
      {"item_misbehave_uncaptured", [](Frm_kanot_2&, int) {}},
      {"item_run_intro", [](Frm_kanot_2& w, int) { w.Run_Intro(); }},
      {"item_about", [](Frm_kanot_2&, int) { Do_about(); }},
      // Header facts and file commands.
      {"item_set_event", [](Frm_kanot_2& w, int) { w.item_set_event_Click(); }},
      {"item_set_event_name", [](Frm_kanot_2& w, int) { w.item_set_event_name_Click(); }},
      {"item_update_event", [](Frm_kanot_2& w, int) { w.item_update_event_Click(); }},
      {"item_set_heat_id", [](Frm_kanot_2& w, int) { w.item_set_heat_id_Click(); }},
      {"item_set_lanenums", [](Frm_kanot_2& w, int) { w.item_set_lanenums_Click(); }},
      {"item_heat_start", [](Frm_kanot_2& w, int) { w.item_heat_start_Click(); }},
      {"itemLocalheatstart", [](Frm_kanot_2& w, int) { w.itemLocalheatstart_Click(); }},
      {"item_ange_match", [](Frm_kanot_2& w, int) { w.item_ange_match_Click(); }},
      {"item_rename_file", [](Frm_kanot_2& w, int) { w.item_rename_file_Click(); }},
      {"item_Delete_File", [](Frm_kanot_2& w, int) { w.item_Delete_File_Click(); }},
      {"item_test_copy", [](Frm_kanot_2& w, int) { w.item_test_copy_Click(); }},
      {"item_rename_ini", [](Frm_kanot_2& w, int) { w.item_rename_ini_Click(); }},
      {"item_restart", [](Frm_kanot_2&, int) {}},
      // Diagnostics; the test items without a command of their own do nothing.
      {"item_display_mode", [](Frm_kanot_2& w, int) { w.item_display_mode_Click(); }},
      {"item_activate_trace", [](Frm_kanot_2& w, int) { w.item_activate_trace_Click(); }},
      {"item_do_trace", [](Frm_kanot_2& w, int) { w.item_do_trace_Click(); }},
      {"item_test_trace", [](Frm_kanot_2& w, int) { w.item_test_trace_Click(); }},
      {"item_computer_model", [](Frm_kanot_2& w, int) { w.item_computer_model_Click(); }},
      {"item_display_jpeg_bench", [](Frm_kanot_2& w, int) { w.item_display_jpeg_bench_Click(); }},
      {"item_sizes", [](Frm_kanot_2& w, int) { w.item_sizes_Click(); }},
      {"item_display_positions", [](Frm_kanot_2& w, int) { w.item_display_positions_Click(); }},
      {"item_export_form", [](Frm_kanot_2& w, int) { w.item_export_form_Click(); }},
      {"item_hide_large_icture", [](Frm_kanot_2& w, int) { w.item_hide_large_icture_Click(); }},
      {"item_disp_xy", [](Frm_kanot_2& w, int) { w.item_disp_xy_Click(); }},
      {"item_refresh", [](Frm_kanot_2& w, int) { w.item_refresh_Click(); }},
      {"item_browse_for_folder", [](Frm_kanot_2& w, int) { w.item_browse_for_folder_Click(); }},
      {"item_display_sample_data", [](Frm_kanot_2& w, int) { w.item_display_sample_data_Click(); }},
      {"item_file_properties", [](Frm_kanot_2& w, int) { w.item_file_properties_Click(); }},
      {"item_printer_test", [](Frm_kanot_2& w, int) { w.item_printer_test_Click(); }},
      {"item_disk_perf", [](Frm_kanot_2& w, int) { w.item_disk_perf_Click(); }},
      {"item_induce_crash", [](Frm_kanot_2&, int) {}},
      {"item_dump_xml_header", [](Frm_kanot_2&, int) {}},
      {"item_debug_stop", [](Frm_kanot_2&, int) {}},
      {"item_assert_false", [](Frm_kanot_2&, int) {}},
      {"item_save_lanes", [](Frm_kanot_2&, int) {}},
      {"item_select_logo_file", [](Frm_kanot_2& w, int) { w.item_select_logo_file_Click(); }},
  };
  // The full name goes first, so an entry for a complete name wins over one for its base.
  auto it = own.find(item);
  int index = -1;
  if (it == own.end()) {
    const auto [base, i] = Split_Index(item);
    if (i >= 0) {
      // "Item_extension_2" is not in the map, but its base "Item_extension" is, and the handler
      // gets 2. If the base is missing too, the search ends at own.end() and the item counts as
      // not found.
      it = own.find(base);
      index = i;
    }
  }
  if (it != own.end()) {
    it->second(*this, index);
    return;
  }
  // Gets the full name, with any index still on it. "item_zoom" and "item_play" are among the
  // items that arrive here.
  Viewer_menu_command(item);
}

}  // namespace zv
