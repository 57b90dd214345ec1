// The menu contract: every menu and item that the program's descriptions name for the main
// window exists under its name, in its menu, with its caption and shortcut. Written out from the
// descriptions, not from the window's own table, so a name that drifts shows here.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "tests/shell/shell_test_support.h"

namespace zv::test {
namespace {

// Checks the main window's menus against a table written by hand, in two passes over the same
// rows. The first test takes each row alone: it finds the action by name, then compares its
// caption, its shortcut and the menu that directly holds it. The second groups the rows by menu
// and compares whole lists, so it also sees what row-by-row lookups cannot: a wrong order, or an
// item the table does not have. Row order is therefore part of the data, and each test loads the
// window for itself.
struct Menu_Entry {
  const char* menu;  // the menu (or submenu) holding it; "" for the menu bar
  // The key of the row: it finds the action in the first test and is compared with object names in
  // the second, letter by letter and with case counting. Captions could not serve, since four rows
  // share the caption "-".
  const char* name;
  // Compared whole with the action's text, so an ampersand marking a mnemonic in the window's text
  // would count as a difference.
  const char* caption;
  // Shortcut in the text form that QKeySequence parses, such as "Ctrl+O"; "" demands that the item
  // has no shortcut, it does not skip the check.
  const char* key;
};

// Rows with the same menu must stand in the order that menu shows them; rows of other menus may
// come between. The three Item_extension rows, for example, sit between Menu_x_extension and
// item_play, yet both of those belong to menu_form and stay neighbours there. A submenu needs a
// row of its own in its parent as well as the rows of its items. A new top-level menu must also be
// added to the caption list in MenusInTheirOrder.
const Menu_Entry Contract[] = {
    {"", "menu_form", "Form", ""},
    {"", "menu_settings", "Settings", ""},
    {"", "menu_diagnostics", "Diagnostics", ""},
    {"", "menu_under_construction", "Under construction", ""},
    {"", "menu_Extras", "Extras", ""},
    {"", "menu_debug", "Debug", ""},
    {"", "menu_help", "Help", ""},
    {"", "menu_specials", "Specials", ""},
    {"", "menu_Result", "Result", ""},
    {"menu_form", "item_open", "Open File", "Ctrl+O"},
    {"menu_form", "item_Open_Newest_Root", "Open Newest File", ""},
    {"item_Open_Newest_Root", "item_Open_Newest_0", "-", ""},
    {"item_Open_Newest_Root", "item_Open_Newest_1", "-", ""},
    {"item_Open_Newest_Root", "item_Open_Newest_2", "-", ""},
    {"item_Open_Newest_Root", "item_Open_Newest_3", "-", ""},
    {"menu_form", "item_open_last", "Open last Finished heat", "Ctrl+L"},
    {"menu_form", "item_close", "Close File", "Ctrl+F4"},
    {"menu_form", "item_zoom", "Zoom", "Ctrl+Z"},
    {"menu_form", "Menu_x_extension", "X-Stretch", ""},
    {"Menu_x_extension", "Item_extension_0", "1/1", ""},
    {"Menu_x_extension", "Item_extension_1", "1/1,5", ""},
    {"Menu_x_extension", "Item_extension_2", "1/2", ""},
    {"menu_form", "item_play", "Play", "Ctrl+P"},
    {"menu_form", "item_video_capture", "Video Capture", "Ctrl+K"},
    {"menu_form", "item_exit", "Exit", "Ctrl+X"},
    {"menu_settings", "item_ange_match", "Give event name", ""},
    {"menu_settings", "item_select_logo_file", "Select Logo file", ""},
    {"menu_settings", "item_timing_calculation", "Timing calculation method", ""},
    {"item_timing_calculation", "item_timing_framecount", "Frame count", ""},
    {"item_timing_calculation", "item_timing_frametimestamp", "Frame timestamp", ""},
    {"menu_settings", "item_use_size", "Use this size/position", ""},
    {"menu_settings", "item_dock_results", "Dock Results form", ""},
    {"menu_settings", "item_lane_line_length", "Lane line length", ""},
    {"menu_settings", "item_handle_mousewheel", "Handle Mouse wheel events", ""},
    {"menu_diagnostics", "item_timing_analyze", "File timing analyze", ""},
    {"menu_under_construction", "item_auto_detect", "Auto detect", ""},
    {"menu_under_construction", "item_restart", "Restart program", ""},
    {"menu_Extras", "item_display_sample_data", "Display sample data", ""},
    {"menu_Extras", "item_file_properties", "File properties", ""},
    {"menu_Extras", "item_check_timing", "Check_Timing", ""},
    {"menu_Extras", "item_misbehave", "Misbehave (trapped)", ""},
    {"menu_Extras", "item_misbehave_uncaptured", "Misbehave (untrapped)", ""},
    {"menu_Extras", "item_take_height", "Take max Height", ""},
    {"menu_debug", "item_display_mode", "Display mode", ""},
    {"menu_debug", "item_display_time", "Display time", ""},
    {"menu_debug", "item_marathon_options", "Marathon_options", ""},
    {"menu_debug", "item_redraw_field", "Redraw_field", ""},
    {"menu_debug", "item_wheelhook", "WheelHook", ""},
    {"menu_debug", "item_whellUnhook", "WheelUnhook", ""},
    {"menu_debug", "item_induce_crash", "Induce_crash", ""},
    {"menu_debug", "item_activate_trace", "Activate trace", ""},
    {"menu_debug", "item_do_trace", "Do trace", ""},
    {"menu_debug", "item_test_auto_lanes", "Test auto lanes", ""},
    {"menu_debug", "item_auto_for_frame", "Test Auto for frame", ""},
    {"menu_debug", "item_run_auto_detect", "Auto Detect", ""},
    {"menu_debug", "item_setup_auto", "Setup_auto", ""},
    {"menu_debug", "item_computer_model", "Computer_model", ""},
    {"menu_debug", "item_display_jpeg_bench", "Display Jpeg Bench", ""},
    {"menu_debug", "item_display_HSL", "Display HSL", ""},
    {"menu_debug", "item_Test_Line", "Test_line", ""},
    {"menu_debug", "item_Goal_HSL", "Goal_HSL", ""},
    {"menu_debug", "item_timing_method", "Timing_method_analyze", ""},
    {"menu_debug", "item_timing_increment_analyze", "Timing Increment analyze", ""},
    {"menu_debug", "item_dump_xml_header", "Dump_XML_header", ""},
    {"menu_debug", "item_sizes", "Sizes", ""},
    {"menu_debug", "item_run_intro", "Run intro", ""},
    {"menu_debug", "item_test_trace", "Test tracing", ""},
    {"menu_debug", "item_rotated", "Rotated", ""},
    {"menu_debug", "item_load_new_result", "Load new result form", ""},
    {"menu_debug", "item_test_direct_write", "Test Direct write", ""},
    {"menu_debug", "item_analyze_file", "Analyze file", ""},
    {"menu_debug", "item_taskbar", "Taskbar", ""},
    {"menu_debug", "item_debug_stop", "Debug_Stop", ""},
    {"menu_debug", "item_display_positions", "Display positions", ""},
    {"menu_debug", "item_test_copy", "Test Copy", ""},
    {"menu_debug", "item_export_form", "Export form", ""},
    {"menu_debug", "item_test_XML", "Test XML", ""},
    {"menu_debug", "item_set_rotated", "Set rotated", ""},
    {"item_set_rotated", "item_rot_true", "True", ""},
    {"item_set_rotated", "item_rot_false", "False", ""},
    {"menu_debug", "item_update_event", "Update event name", ""},
    {"menu_debug", "item_play_deinterlaced", "Play deinterlaced", ""},
    {"menu_debug", "item_assert_false", "Assert False", ""},
    {"menu_debug", "item_show_frame", "Show frame", ""},
    {"menu_debug", "item_hide_large_icture", "Hide large_picture", ""},
    {"menu_debug", "item_rename_file", "Rename File", ""},
    {"menu_debug", "item_large", "plarge", ""},
    {"menu_debug", "item_disp_xy", "Display X,Y", ""},
    {"menu_debug", "item_step_forward", "Step forward", ""},
    {"menu_debug", "item_read_lanemarks", "Read lanemarks", ""},
    {"menu_debug", "item_clear_ranks", "Clear ranks", ""},
    {"menu_debug", "item_load_ranks", "Load ranks", ""},
    {"menu_debug", "item_test_array", "Test array", ""},
    {"menu_debug", "item_refresh", "Refresh", ""},
    {"menu_debug", "item_fullscreen", "Fullscreen", ""},
    {"menu_debug", "item_save_jpeg", "Save JPEG", ""},
    {"menu_debug", "item_browse_for_folder", "Browse for folder", ""},
    {"menu_help", "item_about", "About", "Ctrl+A"},
    {"menu_specials", "item_rename_ini", "Rename ini file", ""},
    {"menu_specials", "item_printer_test", "printer test", ""},
    {"menu_specials", "item_set_lanenums", "Set lanenums", ""},
    {"menu_specials", "item_save_lanes", "Save lanes", ""},
    {"menu_specials", "itemLocalheatstart", "Set Local heat start", ""},
    {"menu_specials", "item_heat_start", "Set Heat start", ""},
    {"menu_specials", "item_set_heat_id", "Set heat ID", ""},
    {"menu_specials", "item_set_event", "Set event", ""},
    {"menu_specials", "item_calibrate", "Calibrate clock", ""},
    {"menu_specials", "item_timer_test", "Timer test", ""},
    {"menu_specials", "item_set_event_name", "Set event name", ""},
    {"menu_specials", "item_Delete_File", "Delete file", ""},
    {"menu_specials", "item_disk_perf", "Disk performance", ""},
    {"menu_Result", "item_set_time", "Set time", ""},
    {"menu_Result", "item_set_disq", "Disqualified", ""},
    {"menu_Result", "item_set_did_not_finish", "Did not finish", ""},
    {"menu_Result", "item_set_did_not_start", "Did not start", ""},
    {"menu_Result", "item_set_time_plus", "Set time + 1/100", ""},
    {"menu_Result", "item_clear_lane", "Clear this lane", ""},
};

using MenuContract = Shell_Test;

// Mismatches in caption, shortcut or place are gathered over the whole table, while a name that is
// not found ends the test at once. An item in the window that has no row goes unnoticed here.
TEST_F(MenuContract, EveryNamedItemWithItsCaptionShortcutAndMenu) {
  Frm_kanot_2& w = Load();
  for (const Menu_Entry& e : Contract) {
    // Adds the row's name to any failure in this pass of the loop; without it a failed comparison
    // would not tell which row it came from.
    SCOPED_TRACE(e.name);
    QAction* item = w.Item(e.name);
    // Must be an ASSERT, as the lines below dereference the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), e.caption);
    // An empty string gives an empty key sequence, which equals the shortcut of an action that has
    // none. A shortcut newly given to item_about's neighbours in the table, whose key is "", would
    // fail here.
    EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromUtf8(e.key)));
    // A first character of zero means the empty string, so the row is a top-level menu and is
    // sought in the menu bar. actions() lists direct children only: item_rot_true has to be in
    // item_set_rotated, and being somewhere below menu_debug is not enough.
    const QList<QAction*> siblings = *e.menu ? w.Menu(e.menu)->actions() : w.menuBar()->actions();
    EXPECT_TRUE(siblings.contains(item));
  }
}

// Compares complete lists, so a missing, additional or swapped entry fails, both along the bar and
// inside each menu that the table names as a parent.
TEST_F(MenuContract, MenusInTheirOrder) {
  Frm_kanot_2& w = Load();
  std::vector<std::string> captions;
  for (QAction* menu : w.menuBar()->actions()) captions.push_back(menu->text().toStdString());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Form", "Settings", "Diagnostics", "Under construction",
                                      "Extras", "Debug", "Help", "Specials", "Result"}));
  // Each menu lists its items in the order of the contract.
  std::map<std::string, std::vector<std::string>> order;
  for (const Menu_Entry& e : Contract) {
    // Appending keeps the table's order within each menu. Top-level rows are left out because they
    // have no parent menu to look up, and the bar's order was compared above.
    if (*e.menu) order[e.menu].push_back(e.name);
  }
  // The map runs through the menus alphabetically, which does no harm, as each is compared on its
  // own.
  for (const auto& [menu, names] : order) {
    std::vector<std::string> shown;
    for (QAction* item : w.Menu(menu)->actions()) {
      // An action that opens a submenu is an object apart from the QMenu, with its own object
      // name, so the name is taken from the menu. A separator is in actions() too: one without a
      // name would add an empty string to the list and fail the comparison.
      const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
      shown.push_back(name.toStdString());
    }
    // For Menu_x_extension both sides must be Item_extension_0, Item_extension_1,
    // Item_extension_2, in that order. The menu's name is added to the message, since no trace is
    // set in this loop.
    EXPECT_EQ(shown, names) << menu;
  }
}

}  // namespace
}  // namespace zv::test
