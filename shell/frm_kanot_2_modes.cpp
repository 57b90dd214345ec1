// The window-mode commands of the menus: revealing the hidden menus, X-stretch, docking, the
// stored size and position, the mouse wheel, the taskbar, full screen, "Take max Height", and
// the marathon layout of the panel column; and a few small Debug and Extras commands.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <string>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/settings.h"
#include "core/ui/window_hooks.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "shell/frm_kanot_2.h"
#include "shell/screen_choice.h"
#include "shell/twips.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// A name without a menu item counts as hidden, the same as an item that is there but not shown.
bool Menu_Visible(const Frm_kanot_2& window, const char* name) {
  QAction* action = window.Item(name);
  return action && action->isVisible();
}

// The number after the "/" of an X-stretch caption, with the comma as the decimal separator.
float Stretch_Of(const std::string& caption) {
  // A caption such as "X/1,25" is cut to "1,25" and handed on as "1.25"; a caption without a slash
  // is read whole. std::stof throws when the text does not begin with a number, so a changed
  // caption must keep one right after the first slash.
  const size_t slash = caption.find('/');
  std::string number = slash == std::string::npos ? caption : caption.substr(slash + 1);
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  return std::stof(number);
}

// The first loaded results window that shows the heat of that letter.
Frm_results* Result_Form_Of(const std::string& Heat_letter) {
  // The object name is compared first and the cast confirms the class. The caller gets a pointer
  // to a window it does not own, or null when no loaded results window has the letter.
  for (QWidget* window : Loaded_Windows()) {
    if (window->objectName() != QLatin1String(Frm_results::Form_Name)) continue;
    auto* results = dynamic_cast<Frm_results*>(window);
    if (results && results->m_Result_Heat_Letter() == Heat_letter) return results;
  }
  return nullptr;
}

}  // namespace

void Frm_kanot_2::menu_form_Click() {
  if (!Alt_Down()) return;
  // Each menu flips from its own state, so if one is shown and the other hidden they swap rather
  // than fall in step.
  Set_visible("menu_Extras", !Menu_Visible(*this, "menu_Extras"));
  Set_visible("menu_debug", !Menu_Visible(*this, "menu_debug"));
}

void Frm_kanot_2::menu_help_click() {
  // This only reveals the menu: a second Ctrl click leaves it visible.
  if (Ctrl_Down()) Set_visible("menu_specials", true);
}

void Frm_kanot_2::Item_extension_Click(int Index) {
  // The three items act as one choice, so all are cleared before the chosen one is set. The factor
  // comes from the chosen item's caption, which makes the menu text the source of the value. It is
  // stored before Form_Resize lays the window out.
  for (int i = 0; i <= 2; ++i) Set_checked("Item_extension_" + std::to_string(i), false);
  const std::string name = "Item_extension_" + std::to_string(Index);
  Set_checked(name, true);
  m_Current_X_stretch = Stretch_Of(Text(name));
  Form_Resize();
}

void Frm_kanot_2::item_dock_results_Click() {
  const bool docked = !Checked("item_dock_results");
  Set_checked("item_dock_results", docked);
  // The new state is checked and stored before the layout runs, so the menu and the settings file
  // already agree when Form_Resize is called.
  Write_Ini("settings", "resultsdocked", Bool_To_String(docked), g_Ini_File);
  Form_Resize();
}

void Frm_kanot_2::item_use_size_Click() {
  const bool use = !Checked("item_use_size");
  Set_checked("item_use_size", use);
  // Switching the option off writes nothing, so an earlier stored position stays in the settings
  // file.
  if (!use) return;
  // The order is top, left, height, and the width is not stored: a window at top 300, left 150 and
  // 9000 high gives "300,150,9000", all in twips.
  Write_Ini("Settings", "lastformpos",
            std::to_string(Top_Twips()) + "," + std::to_string(Left_Twips()) + "," +
                std::to_string(Height_Twips()),
            g_Ini_File);
}

void Frm_kanot_2::item_handle_mousewheel_Click() {
  const bool program = !Checked("item_handle_mousewheel");
  Set_checked("item_handle_mousewheel", program);
  if (program) {
    item_wheelhook_Click();
    MsgBox("Mousewheel events now handled by Zevarine!", vbOKOnly);
  } else {
    item_whellUnhook_Click();
    MsgBox("Mousewheel events now handled by Windows!", vbOKOnly);
  }
}

void Frm_kanot_2::item_wheelhook_Click() {
  // A second hook keeps the first one: the wheel must never step the slider twice.
  Hook_Mouse_Wheel(this);
  wheel_hooked_ = true;
}

void Frm_kanot_2::item_whellUnhook_Click() {
  Unhook_Mouse_Wheel();
  wheel_hooked_ = false;
}

void Frm_kanot_2::item_taskbar_Click() {
  Trapped("item_taskbar_Click of Form frm_kanot_2", [&] {
    const bool shown = !Checked("item_taskbar");
    Set_checked("item_taskbar", shown);
    Taskbar_Visible(shown);
  });
}

void Frm_kanot_2::item_fullscreen_Click() {
  Trapped("item_fullscreen_Click of Form frm_kanot_2", [&] {
    const bool full = !Checked("item_fullscreen");
    Set_checked("item_fullscreen", full);
    if (full) {
      // The flags are saved before the window changes, because the way back builds the normal
      // window from them.
      flags_before_full_ = windowFlags();
      SetFormFullScreen(this);
      return;
    }
    // Back to a normal, sizable window with its title bar.
    if (windowFlags().testFlag(Qt::FramelessWindowHint)) {
      // When no flags were saved, the present ones serve as the base. The frameless flag is
      // cleared in both cases, since the saved flags could carry it too.
      Qt::WindowFlags flags = flags_before_full_ ? flags_before_full_ : windowFlags();
      flags.setFlag(Qt::FramelessWindowHint, false);
      Set_Window_Flags_In_Place(*this, flags);
    }
    showNormal();
    // The frames are arranged last, once the window has left full screen.
    Arrange_Frames();
  });
}

void Frm_kanot_2::item_take_height_Click() {
  std::vector<QRect> monitors;
  QRect primary;
  // geometry() is the whole monitor, including the strip a taskbar or panel covers, so the window
  // takes that height as well.
  for (const QScreen* each : QGuiApplication::screens()) monitors.push_back(each->geometry());
  if (const QScreen* first = QGuiApplication::primaryScreen()) primary = first->geometry();
  const QRect monitor = Monitor_For(frameGeometry(), monitors, primary);
  // The second number is the edge just past the monitor: a monitor at top 0 with 1080 rows shows
  // "0,1080,1080", whereas QRect::bottom() would give 1079.
  MsgBox(std::to_string(monitor.top()) + "," + std::to_string(monitor.top() + monitor.height()) +
             "," + std::to_string(monitor.height()),
         vbOKOnly);
  // For a window, move() places the outer frame, title bar included, which matches the outer
  // height set next.
  move(monitor.topLeft());
  Set_Outer_Height(monitor.height());
}

void Frm_kanot_2::item_large_Click() {
  // The numbers are top, left, width and height in pixels, relative to the parent widget.
  const QRect box = picture_large_->geometry();
  MsgBox(std::to_string(box.y()) + "," + std::to_string(box.x()) + "," +
             std::to_string(box.width()) + "," + std::to_string(box.height()),
         vbOKOnly);
}

void Frm_kanot_2::item_misbehave_Click() {
  // The trap is armed whatever error trapping says: the point is to see the report.
  Always_Trapped("item_misbehave_Click of Form frm_kanot_2",
                 [] { Raise(vberr::Division_By_Zero); });
}

void Frm_kanot_2::Marathon_Options() {
  Trapped("Marathon_Options of Sub Frm_kanot_2", [&] {
    // The column is rebuilt from top to bottom: each position comes from the bottom edge of the
    // control above it, so a control must have its final top and height before the next line reads
    // it. The sums use the stored twips rectangles, not pixels, and start from fixed values, so a
    // second run gives the same layout.
    QWidget* goal = Control("Chk_Show_Goalline");
    QWidget* invert = Control("Chk_invert_goalline");
    QWidget* options = Control("Frm_options");
    QWidget* time = Control("Frm_time");
    QWidget* play = Control("Frm_play");
    QWidget* heat_id = Control("Label_heatID");
    QWidget* elapsed_caption = Control("Label_elapsed_time");
    QWidget* elapsed = Control("lbl_elapsed_time");
    QWidget* field_caption = Control("Label_video_field");
    QWidget* field = Control("Lbl_frameno");
    QWidget* capture = Control("Command_resume_capture");

    Set_visible("Chk_Show_lanemarks", false);
    Set_visible("Chk_Flip_Lanemarks", false);
    Set_visible("Chk_reverse_lanes", false);
    Set_Top_Twips(goal, 240);
    // With a goal box 255 twips high, its bottom is 240 + 255 = 495 and this box starts at 515. If
    // it is 255 high too, it ends at 770 and the options frame becomes 810 high.
    Set_Top_Twips(invert, Bottom_Twips(goal) + 20);
    Set_Height_Twips(options, Bottom_Twips(invert) + 40);
    Set_visible("lbl_starttime", false);
    Set_visible("Label_start_time", false);
    // The heat label is not moved; it is the fixed point from which the rest of the time frame is
    // stacked.
    Set_Top_Twips(elapsed_caption, Bottom_Twips(heat_id) + 40);
    Set_text("Label_elapsed_time", "Clock time");
    Set_Top_Twips(elapsed, Bottom_Twips(elapsed_caption) + 20);
    QFont font = elapsed->font();
    font.setPointSize(12);
    // A new font does not touch the stored twips rectangle, so the positions below still follow
    // from the label's old height.
    elapsed->setFont(font);
    Set_visible("Label_Delta_time", false);
    Set_visible("Lbl_delta_time", false);
    Set_Top_Twips(field_caption, Bottom_Twips(elapsed) + 10);
    Set_Top_Twips(field, Bottom_Twips(field_caption) + 10);
    // The options frame got its new height above, so the time frame can now close up to it. Its
    // own height must follow before the play frame is placed.
    Set_Top_Twips(time, Bottom_Twips(options) + 40);
    Set_Height_Twips(time, Bottom_Twips(field) + 40);
    Set_Top_Twips(play, Bottom_Twips(time) + 40);
    Set_text("Lbl_heatID", "File ID");
    Set_text("Frm_time", "Video file");
    Set_visible("Cmd_play", false);
    Set_Height_Twips(play, Bottom_Twips(slider_play_) + 40);
    Set_text("Frm_options", "Goalline options");
    Set_Top_Twips(capture, Bottom_Twips(play) + 80);
    // The bottom edge is converted first and the margin is then added in pixels: at 15 twips a
    // pixel, a bottom of 9000 twips gives 600 + 20 = 620 pixels. The width stays as it is.
    frame_controls_->resize(frame_controls_->width(), Twips_To_Pixels(Bottom_Twips(capture)) + 20);
  });
}

bool Frm_kanot_2::Result_Form_Exists(const std::string& Heat_letter) {
  return Trapped("result_form_exsts of Form Frm_kanot_2",
                 [&] { return Result_Form_Of(Heat_letter) != nullptr; });
}

void Frm_kanot_2::Result_Form_Show(const std::string& Heat_letter) {
  Trapped("result_form_show of Form Frm_kanot_2", [&] {
    Frm_results* results = Result_Form_Of(Heat_letter);
    // A heat without a loaded results window is passed over; no window is created for it.
    if (!results) return;
    results->show();
    results->raise();
    results->activateWindow();
  });
}

}  // namespace zv
