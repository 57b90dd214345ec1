// The main window's start-up (its load), its activations, its unload and the Exit command.
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/trace.h"
#include "core/ui/form_pos.h"
#include "core/ui/qvk_error_form.h"
#include "core/ui/screen_fit.h"
#include "core/ui/shutdown.h"
#include "core/ui/window_hooks.h"
#include "core/ui/window_registry.h"
#include "marathon/marathon_windows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/exit.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "results/form_lcs_preview.h"
#include "results/print_state.h"
#include "shell/field_slider.h"
#include "shell/frm_kanot_2.h"
#include "shell/instance_lock.h"
#include "shell/twips.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"

namespace zv {

void Frm_kanot_2::Form_Load() {
  Trace_String("Frm_kanot2 Form_Load start");
  if (g_Ending) return;
  Trapped("Form_Load of Form frm_kanot_2", [&] {
    Control("Shape_circle")->setVisible(g_Compiled);
    if (g_Product_Title.empty()) Zevarine_Initialization();
    if (g_Compiled) Set_visible("menu_Extras", false);
    Set_text("Label_Program_version", g_Version);
    setAcceptDrops(true);
    // The results window starts docked at every start, whatever was chosen last time.
    Set_checked("item_dock_results", true);
    g_Pict_Width = 400;
    g_Pict_Height = 800;
    Set_Picture_Size();
    Arrange_Layout(true);
    g_Start_Mill = Get_Time_Mill();
    Trace_String("*Frm_Kanot, Form_load_2 start *");
    Trace_String("Zevarine " + std::to_string(Version_Major) + "." + std::to_string(Version_Minor) +
                 "." + std::to_string(Version_Revision));
    if (g_Ending) {
      Trace_String("*Frm_Kanot_2, Form_load start ending = true");
      return;
    }
    g_Folders[1] = Read_Ini("Canoe", "last_dir", g_Ini_File, "");
    Update_Form_Caption();
    Set_enabled("Chk_reverse_lanes", false);
    Set_visible("item_video_capture", false);
    Set_visible("item_ange_match", false);
    Set_visible("item_open_last", false);
    Trace_String("*before Check_Printer");
    Check_Printer();
    Trace_String("*after Check_Printer");
    Trace_String("*after Printers_Num");
    // The lane popup shows only as a popup.
    Set_visible("menu_Result", false);
    Compute_Print_Area();
    Trace_String("*before Load Form_LCS_preview");
    Form<Form_LCS_preview>();
    Trace_String("*after Load Form_LCS_preview");
    Form<QVK_error_form>().QVK_Error_Initialize();

    int32_t left = 0, top = 0, width = 0, height = 0;
    Get_Form_Pos("Frm_kanot_2", left, top, width, height);
    Move_On_Screen(*this, QPoint(Twips_To_Pixels(left), Twips_To_Pixels(top)));
    g_Key_Colour = 0x808080;  // RGB(128, 128, 128)

    if (!Take_Instance_Lock(Instance_Lock_File())) {
      MsgBox("An instance of this program already running...", vbOKOnly);
      End_Program(0);
      return;
    }

    auto* heat_time = Control("Pict_heat_time");
    const QFontMetricsF metrics(heat_time->font());
    heat_time->resize(static_cast<int>(metrics.horizontalAdvance(QStringLiteral("-11.22.33"))),
                      static_cast<int>(0.85 * metrics.height()));
    g_Goal_Line = {100, 100, 505, 100};
    Load_Event_name();
    Update_Form_Caption();
    Set_visible("menu_debug", !g_Compiled);
    Trace_String("*Calling Arrange_Frames");
    g_Footer_Version = std::to_string(Version_Major) + "." + std::to_string(Version_Minor) + "." +
                       std::to_string(Version_Revision) +
                       (g_Compiled ? std::string(".EXE") + " cd: " + Build_Date : " IDE");
    Set_visible("menu_specials", !g_Compiled);
    slider_play_->setToolTip(QString());
    Make_Print_Footer();
    Load_logo();
    picture_large_->Refresh();
    Remove_Close_Button(this, 0);
    g_Last_Captured_File = Read_Ini("Canoe", "last_captured_file", g_Ini_File, "");
    // The slider without tick marks, across its frame.
    slider_play_->setTickPosition(QSlider::NoTicks);
    const QRect frame = Twips_Rect(Control("Frm_play"));
    Place_Twips(slider_play_, 20, Twips_Rect(slider_play_).y(), frame.width() - 60, 300);
    Set_text("Chk_Show_lanemarks", "Show lane\r\nmarkers");
    // Emptied before the command line's recording opens, so that its frame size and heat id
    // stay on show.
    Set_text("Lbl_Frame_size", "");
    Set_text("Label_heatID", "");
    Set_visible("Command_resume_capture", false);
    // Nothing switches the marathon program mode on; were it on, the column starts in its
    // marathon layout.
    if (g_Marathon_Mode) Marathon_Options();
    Trace_String("*Command_dollar = " + m_Command_Line);
    if (!m_Command_Line.empty()) Start_Association();
    timer_keyb_event_.start();
    Trace_String("*Frm_kanot, Frm_load end");
  });
}

void Frm_kanot_2::Form_Activate() {
  if (g_Ending) return;
  Trapped("Form_Activate of Form frm_kanot_2", [&] {
    Set_visible("item_timing_calculation", !g_Compiled);
    if (g_Max_Client_Height == 0 && !g_Marathon_Mode) Measure_Client_Height();
    Set_Focus();
    g_Main_Activated = true;
  });
}

void Frm_kanot_2::Measure_Client_Height() {
  if (const QRect area = Available_Area(Outer_Frame(*this)); !area.isEmpty()) {
    Set_Outer_Height(area.height());
  }
  g_Max_Client_Height = static_cast<int16_t>(Client_Height());
  // A recording named on the command line opened before there was a height to size it to: it
  // gets the window Form > Open File gives it.
  if (g_Video_File && g_Video_File->File_open()) {
    Set_Picture_Size();
    Form_Resize();
  }
}

void Frm_kanot_2::Frame_Known() {
  if (g_Ending) return;
  if (!framed_once_) {
    framed_once_ = true;
    // A marathon recording named on the command line opened before this window was shown: its
    // set-time window waited for it.
    if (g_Marathon_File && g_Video_File && g_Video_File->File_open()) {
      Show_Marathon_Windows(true, this);
    }
  }
  // A desktop that gives the new window no focus sends no activation: the window on the screen,
  // framed, stands in for it.
  if (!g_Main_Activated) {
    Form_Activate();
    return;
  }
  Trapped("Form_Activate of Form frm_kanot_2", [&] {
    if (g_Max_Client_Height != 0 && !g_Marathon_Mode) {
      Measure_Client_Height();
    } else {
      Form_Resize();
    }
  });
}

void Frm_kanot_2::Form_QueryUnload() {
  Trace_String("*Frm_kanot_2 Form_QueryUnload, begin");
  Trapped("Form_QueryUnload of Form frm_kanot_2", [&] {
    timer_keyb_event_.stop();
    if (g_Video_File) g_Video_File->Close_File();
    update();
    Store_Form_Pos("Frm_kanot_2", Left_Twips(), Top_Twips(), Width_Twips(), Height_Twips());
    if (wheel_hooked_) {
      Unhook_Mouse_Wheel();
      wheel_hooked_ = false;
    }
    Trace_String("*Frm_kanot_2 Form_QueryUnload, end");
  });
}

void Frm_kanot_2::item_exit_Click() {
  Trapped("item_exit_click of Form Frm_kanot_2", [] { Zevarine_exit_After_Click(); });
}

void Frm_kanot_2::Form_Click() { SliderPlay_Focus(); }

void Frm_kanot_2::Activate_Marathon() {
  Trapped("Activate_Marathon of Form frm_kanot_2", [&] {
    if (QWidget* results = Results_Window(false)) results->hide();
    Show_Marathon_Windows(true, this);
  });
}

void Frm_kanot_2::Update_Form_Caption() {
  Trapped("Update_form_caption of Form frm_kanot_2", [&] {
    std::string caption = "Zevarine_free Video Replay ";
    if (g_Video_File && g_Video_File->File_open()) {
      caption += ParsePath(Recording_Path_Now(*g_Video_File), 0);
    }
    setWindowTitle(QString::fromStdString(caption));
  });
}

// ---- The window's outer frame in twips

int32_t Frm_kanot_2::Left_Twips() const { return Outer_Frame(*this).x() * Twips_Per_Pixel; }
int32_t Frm_kanot_2::Top_Twips() const { return Outer_Frame(*this).y() * Twips_Per_Pixel; }
int32_t Frm_kanot_2::Width_Twips() const { return Outer_Frame(*this).width() * Twips_Per_Pixel; }
int32_t Frm_kanot_2::Height_Twips() const { return Outer_Frame(*this).height() * Twips_Per_Pixel; }

void Frm_kanot_2::Set_Outer_Height(int pixels) {
  const int frame = Outer_Frame(*this).height() - height();
  Ask_Size(QSize(width(), std::max(1, pixels - frame)));
}

void Frm_kanot_2::Set_Outer_Width(int pixels) {
  const int frame = Outer_Frame(*this).width() - width();
  Ask_Size(QSize(std::max(1, pixels - frame), height()));
}

void Frm_kanot_2::Ask_Size(const QSize& size) {
  asked_sizes_.Add(size);
  resize(size);
}

int Frm_kanot_2::Client_Height() const {
  const int menu = menuBar()->isHidden() ? 0 : menuBar()->sizeHint().height();
  return std::max(0, height() - menu);
}

}  // namespace zv
