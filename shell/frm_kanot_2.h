#pragma once
// Frm_kanot_2: the program's main window and its start-up object. It shows the finish picture
// `Picture_large` with the panel column `Frame_Controls` to its right, carries the menu tree and
// the window modes, opens and closes recordings, and is the window the finish viewer acts on
// (viewer/viewer_window.h). The viewer's own procedures live in viewer/; this window forwards
// its slider, picture and menu events there and keeps no viewer logic.
//
// Every control and menu item has its name as objectName. Items of a menu array carry their
// index after an underscore: `Item_extension_0` .. `_2`, `item_Open_Newest_0` .. `_3`. A menu
// that holds items (a top-level menu or a submenu) is the QMenu of that name; its caption and
// visibility are those of its menu action.

#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/screen_fit.h"
#include "core/ui/window_hooks.h"
#include "viewer/viewer_window.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;

namespace zv {

class Canvas_Box;
class Field_Slider;
class Results_rows;

// The folders whose newest recordings the "Open Newest File" submenu lists (element 1 is used).
inline std::string g_Folders[3];
// [Canoe] last_captured_file, or "N/A".
inline std::string g_Last_Captured_File;

class Frm_kanot_2 final : public QMainWindow, public Viewer_window, public Mouse_Wheel_Target {
 public:
  // The load (Form_Load): builds the window and runs the start-up, hidden.
  Frm_kanot_2();
  ~Frm_kanot_2() override;

  // The command line the next load keeps in m_Command_Line: the program's first argument.
  static void Set_Command_Line(const std::string& command_line);

  // ---- Start-up and shut-down
  void Form_Activate();
  void item_exit_Click();
  void Form_Click();
  // Marathon work without a marathon recording: the results window goes, both marathon windows
  // come up.
  void Activate_Marathon();

  // ---- Layout
  void Form_Resize();
  void Do_Resize() { Form_Resize(); }
  void Set_Picture_Size();
  void Arrange_Layout(bool rotated) override;
  void Arrange_Frames();
  void Dock_Results();
  void Set_Captions();
  void EnableFrame(QWidget* InFrame, bool Flag);
  void Set_Marathon_Start_Size();
  // The client area's height in pixels (below the menu bar).
  int Client_Height() const;
  // The width the picture may take so that the window, and the results window docked beside
  // it, fit the usable part of the screen.
  int Picture_Room() const;
  // The zoom percentage the last layout pass printed onto the picture ("" when none).
  const std::string& Zoom_Text() const { return zoom_text_; }

  // ---- Window modes and menus
  void menu_form_Click();
  void menu_help_click();
  void Item_extension_Click(int Index);
  void item_dock_results_Click();
  void item_use_size_Click();
  void item_handle_mousewheel_Click();
  void item_wheelhook_Click();
  void item_whellUnhook_Click();
  void item_taskbar_Click();
  void item_fullscreen_Click();
  void item_take_height_Click();
  void item_large_Click();
  void item_misbehave_Click();
  void Marathon_Options();
  // A loaded results window shows the heat of that letter; the first such one is brought to the
  // foreground.
  bool Result_Form_Exists(const std::string& Heat_letter);
  void Result_Form_Show(const std::string& Heat_letter);
  // Runs the command of a menu item as a click on it would.
  void Menu_Click(const std::string& item);

  // ---- Intro and timers
  void Run_Intro();
  void Run_Intro_Loop();
  void Timer_keyb_event_Timer();
  QTimer& Timer_keyb_event() { return timer_keyb_event_; }
  // The intro's source picture (`Picture_intro_2`) and where the stage stood at each zoom step
  // of the last run.
  const QImage& Intro_Source() const { return intro_source_; }
  const std::vector<QRect>& Intro_Steps() const { return intro_steps_; }

  // ---- Caption
  void Update_Form_Caption();
  // The open recording as it is now, when another program has renamed or moved it meanwhile:
  // the caption, the heat id's tip and the path the file commands start from follow it. Runs
  // whenever the window is activated.
  void Follow_Open_Recording();

  // ---- Opening and closing recordings
  void Handle_Open_File(const std::string& Filename);
  void Load_Lanes_from_File();
  void item_open_Click();
  void Start_Association();
  // A drop of files on the window: the first one opens.
  void Open_Dropped_Files(const std::vector<std::string>& files);
  void Close_File();
  void item_close_Click();
  void Clear_File_Data();
  void Update_Recent_Files();
  void item_Open_Newest_Click(int Index);
  void item_open_last_Click();
  void Open_last_File();
  bool Check_File_Open();
  const std::string& File_Path() const { return m_File_Path; }

  // ---- Header facts and file commands
  void item_set_event_Click();
  void item_set_event_name_Click();
  void item_update_event_Click();
  void item_set_heat_id_Click();
  void item_set_lanenums_Click();
  void item_heat_start_Click();
  void itemLocalheatstart_Click();
  void item_ange_match_Click();
  void Enter_Event_name();
  void Set_Camera_Counters_High();
  void item_rename_file_Click();
  void rename_file(const std::string& oldname);
  void item_Delete_File_Click();
  void item_test_copy_Click();
  void File_Copy();
  void item_rename_ini_Click();

  // ---- Diagnostics items, frame export and file properties
  void item_display_mode_Click();
  void item_activate_trace_Click();
  void item_do_trace_Click();
  void item_test_trace_Click();
  void item_computer_model_Click();
  void item_display_jpeg_bench_Click();
  void item_sizes_Click();
  void item_display_positions_Click();
  void item_export_form_Click();
  void item_hide_large_icture_Click();
  void item_disp_xy_Click();
  void item_refresh_Click();
  void item_browse_for_folder_Click();
  void item_display_sample_data_Click();
  void item_file_properties_Click();
  void item_printer_test_Click();
  void item_disk_perf_Click();
  // Writes what Picture_large shows into a JPEG file. Without Replace an existing file of that
  // name stays and the write fails (error 58); any failure raises its run-time error.
  void Save_Jpeg(const std::string& Filename, bool Replace = false);

  // ---- Printing (shell/frm_kanot_2_print.cpp)
  void Handle_Print_Single() override;
  void Handle_Print_results() override;
  void Handle_Print_Series() override;
  void PrintSingle();
  void Print_Series_HD() override;
  // The older grid layout, which no command uses.
  void Print_Series();
  // How many pictures of that width (height) fit across the print width (down the room left
  // below the result table).
  int16_t Num_X_prints(int16_t& width);
  int16_t Num_Y_prints(int16_t& height);
  void Print_Place_string(const std::string& place) override;
  void Load_logo();
  void item_select_logo_file_Click();

  // ---- Controls and menu items by name
  QWidget* Control(std::string_view name) const;
  QAction* Item(std::string_view name) const;
  QMenu* Menu(std::string_view name) const;
  Canvas_Box& Picture_Box() const { return *picture_large_; }
  Field_Slider& Slider() const { return *slider_play_; }

  // ---- Viewer_window
  void Set_text(std::string_view control, const std::string& text) override;
  std::string Text(std::string_view control) const override;
  int32_t Text_colour(std::string_view control) const override;
  bool Checked(std::string_view control) const override;
  void Set_checked(std::string_view control, bool on) override;
  void Set_enabled(std::string_view control, bool on) override;
  void Set_visible(std::string_view control, bool on) override;
  int32_t Slider_value() const override;
  void Set_slider_value(int32_t value) override;
  int32_t Slider_min() const override;
  int32_t Slider_max() const override;
  void Set_slider_range(int32_t min, int32_t max) override;
  bool Slider_has_focus() const override;
  bool Slider_visible() const override;
  void Slider_set_focus() override;
  Draw_Box& Picture_large() override;
  void Picture_refresh() override;
  Results_rows* Results() override;
  void Popup_menu_Result() override;
  bool Visible() const override { return isVisible(); }
  void Set_picture_pointer(bool magnifier) override;
  void Set_slider_small_change(int32_t step) override;

  // ---- Mouse_Wheel_Target
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;
  bool Wheel_Hooked() const { return wheel_hooked_; }

  // The command line as the load kept it. The picture's scale and stretch are the viewer's
  // m_Display_Scale and m_Current_X_stretch (viewer/viewer.h), which the layout sets.
  std::string m_Command_Line;
  // Two camera counters that Set_Camera_Counters_High raises; nothing reads them.
  int16_t m_Camera_Counter_1 = 0;
  int16_t m_Camera_Counter_2 = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Build_Controls();
  void Build_Menus();
  void Index_Names();
  void Form_Load();
  void Form_QueryUnload();
  void Open_multi_file(const std::string& path);
  QObject* Named(std::string_view name) const;
  // The results window while it is loaded (shown or not); creates it when `load` is set and
  // the program has one.
  QWidget* Results_Window(bool load) const;
  // The results window while it is loaded and docked, else null.
  QWidget* Docked_Results() const;
  // Moves the window (with the docked results window) onto the screen, as little as needed.
  void Keep_Layout_On_Screen();
  // Outer frame sizes in twips, as the window's Left, Top, Width and Height.
  int32_t Left_Twips() const;
  int32_t Top_Twips() const;
  int32_t Width_Twips() const;
  int32_t Height_Twips() const;
  void Set_Outer_Height(int pixels);
  void Set_Outer_Width(int pixels);
  // Asks for the client size, remembered for a while: a desktop that frames the window answers
  // each ask later, in turn.
  void Ask_Size(const QSize& size);
  // Makes the window as tall as the screen's free area, frame included, and measures the client
  // height that leaves (g_Max_Client_Height); a recording already open is then sized to it as
  // its opening would have been.
  void Measure_Client_Height();
  // The desktop has told the frame around the window: what was measured without it is measured
  // again.
  void Frame_Known();
  // The operator's resize or move of the window has ended.
  void Resize_Ended();

  Canvas_Box* picture_large_ = nullptr;
  Field_Slider* slider_play_ = nullptr;
  QWidget* frame_controls_ = nullptr;
  QLabel* picture_intro_ = nullptr;
  QImage intro_source_;
  QImage intro_stage_;
  std::vector<QRect> intro_steps_;
  QTimer timer_keyb_event_;
  // Runs the layout once more when the operator's resize or move of the window has ended: while
  // the desktop drags the window's edge, the size the layout asks for is not the window's to
  // take, and a docked results window is docked again where the window now is.
  QTimer timer_resize_end_;
  Lately_Asked<QSize> asked_sizes_;
  // Looked up by a view of the name: a name copied per lookup would cost every field a few
  // allocations (the labels and menu items the display reads have long names).
  std::map<std::string, QObject*, std::less<>> names_;

  Qt::WindowFlags flags_before_full_;
  bool in_layout_ = false;
  bool framed_once_ = false;
  bool wheel_hooked_ = false;
  bool shutting_down_ = false;
  int32_t m_Intro_Center_X = 0;
  int32_t m_Intro_Center_Y = 0;
  std::string m_File_Path;
  std::string zoom_text_;

  // The grid of printed finish pictures (twips), as the last grid print laid it out.
  void Print_Place_Picture(int16_t place, double x, double y);
  int32_t m_Print_Width = 0;
  int32_t m_Print_Room = 0;
  int16_t m_Print_Pict_Width = 0;
  int16_t m_Print_Pict_Height = 0;
  int16_t m_Print_Across = 0;
  int16_t m_Print_Down = 0;
  float m_Print_X_Gap = 0;
  float m_Print_Y_Gap = 0;
  QLabel* logo_image_ = nullptr;
};

}  // namespace zv
