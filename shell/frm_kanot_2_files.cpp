// Opening a recording (every way ends in Handle_Open_File), closing it, the newest recordings of
// the last folder, and the test whether a recording is open.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "core/empty_collection.h"
#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "header/cls_xml_header.h"
#include "marathon/marathon_windows.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "shell/frm_kanot_2.h"
#include "shell/twips.h"
#include "viewer/auto_detect.h"
#include "viewer/canvas_box.h"
#include "viewer/recording_open.h"
#include "viewer/results_rows.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

cls_VideoFile_handler& Handler() {
  if (!g_Video_File) Create_Video_File_Handler("obj_QV3_Player");
  return *g_Video_File;
}

bool Recording_Open() { return g_Video_File && g_Video_File->File_open(); }

// What the time panel and the file data frame tell of the open recording: its heat id (the file
// path as the id's tip), start, the field shown with its elapsed and delta time, the picture and
// file sizes. None of it may stay on show once the recording is closed.
void Empty_Recording_Facts(Frm_kanot_2& window, QWidget* heat_id) {
  for (const char* label : {"Label_heatID", "Label_start_time", "lbl_elapsed_time",
                            "Lbl_delta_time", "Lbl_frameno", "Lbl_Frame_size", "Lbl_filesize"}) {
    window.Set_text(label, "");
  }
  heat_id->setToolTip(QString());
}

// A time of day as hh:mm:ss, two digits each.
std::string Clock_Text(int32_t mill) {
  int64_t seconds = (static_cast<int64_t>(mill) % 86400000 + 86400000) % 86400000 / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// The file size in megabytes, rounded to one decimal.
std::string Megabytes(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::round(bytes / 1048576.0 * 10.0) / 10.0);
  return text;
}

std::vector<std::string> Split_Commas(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) items.push_back(item);
  return items;
}

}  // namespace

void Frm_kanot_2::Handle_Open_File(const std::string& Filename) {
  Trace_String("*Handle_Open_File, filename = " + Filename);
  Trapped("Handle_Open_File of Form frm_kanot_2", [&] {
    Auto_Detect_Recording_Opened();
    // Whatever was open goes first, before any dialog: a cancelled dialog leaves nothing open.
    Close_File();
    if (Checked("item_zoom")) item_zoom_Click();
    picture_large_->Clear();
    Clear_Results();
    // The closed heat's start and correction go as Close File takes them: a refused or
    // cancelled open must not leave the previous recording's start on show.
    if (QWidget* results = Results_Window(false)) {
      static_cast<Frm_results*>(results)->Clear_Heat_Data();
    }
    P_Large_refresh();

    if (!Filename.empty()) {
      m_File_Path = Filename;
    } else {
      File_Dialog_Request request;
      request.title = "Open";
      request.initial_folder = Read_Ini("Canoe", "last_dir", g_Ini_File, "");
      request.filter = "Zevarine Files (*.qv3)";
      m_File_Path = Open_File_Dialog(request).value_or("");
      Trace_String("*FK2 CommonDialog, filename = " + m_File_Path);
    }
    if (m_File_Path.empty()) return;
    // A path that names no recording must not stay behind as the window's open file: the
    // rename and delete commands act on it.
    const std::string path = m_File_Path;
    if (!FileExists(path)) {
      m_File_Path.clear();
      MsgBox("File does not exist!\r\n" + path);
      return;
    }
    Write_Ini("Canoe", "last_dir", ParsePath(path, 16, true), g_Ini_File);
    Open_multi_file(path);
    cls_VideoFile_handler& handler = Handler();
    // A file refused (no frames among the reasons) has been told of; one that failed otherwise
    // has been reported.
    if (!handler.File_open()) {
      m_File_Path.clear();
      Update_Form_Caption();
      return;
    }
    g_Run_Mode = 10;
    if (handler.Lane_count() > 0) g_Lane_Count = handler.Lane_count();
    g_Marathon_File = handler.Marathon_mode() == "y";
    if (g_Marathon_File) {
      Set_checked("Chk_Show_lanemarks", false);
      Marathon_Options();
      if (QWidget* results = Results_Window(false)) Unload_Window(results);
      Show_Marathon_Windows(true, this);
    } else {
      Load_Lanes_from_File();
    }
    m_Delta_Reference_Mill = 0;
    Set_Focus();

    g_Show_Goalline = handler.Show_goalline();
    Set_checked("Chk_Show_Goalline", g_Show_Goalline);
    g_Flip_Lanes = handler.Lanes_flipped();
    Set_checked("Chk_Flip_Lanemarks", g_Flip_Lanes);
    g_Show_Lanes = handler.Lanes_Visible();
    Set_checked("Chk_Show_lanemarks", g_Show_Lanes);

    Set_text("Label_heatID", handler.heat_id(1));
    Control("Label_heatID")->setToolTip(QString::fromStdString(handler.File_name()));
    // The start's time of day is only shown: one that cannot be read shows as none, here and in
    // the results window, which then has no start to correct.
    const std::optional<int32_t> local_start = Heat_Local_Start(handler);
    Set_text("Label_start_time", local_start ? " " + Clock_Text(*local_start) : std::string());
    Form<Frm_results>().orig_Start_Local_Time(local_start);
    if (!g_Marathon_File) {
      Complete_Result_Array();
      Form<Frm_results>().Display_Original_Start_Time();
      Set_Captions();
    }
    Clear_Graphics();
    New_Graphics();
    Set_slider_value(1);
    Slider_play_Scroll();
    // The winner's finish field; a winner without one asks for field 0, which the field
    // display shows as the first field.
    Form<Frm_results>().GoTo_Field(0);
    Lbl_delta_time_Click();

    if (Checked("item_use_size")) {
      const std::string stored = Read_Ini("Settings", "lastformpos", g_Ini_File, "N/A");
      const std::vector<std::string> items = Split_Commas(stored);
      // A stored text that is not three numbers is left alone rather than failing the open.
      if (stored != "N/A" && items.size() >= 3) {
        int32_t top = 0, left = 0, height = 0;
        if (Caught([&] {
              top = CLng(std::floor(CDbl(items[0])));
              left = CLng(std::floor(CDbl(items[1])));
              height = CLng(std::floor(CDbl(items[2])));
            })) {
          Move_On_Screen(*this, QPoint(Twips_To_Pixels(left), Twips_To_Pixels(top)));
          Set_Outer_Height(Twips_To_Pixels(height));
        }
      }
    }
    Initialize_Obj_Line();
    Form_Resize();
  });
}

void Frm_kanot_2::Open_multi_file(const std::string& path) {
  if (path.empty()) return;
  Trapped("Open_multi_file of Form frm_kanot_2", [&] {
    cls_VideoFile_handler& handler = Handler();
    g_File_Goal_Line = {};
    handler.Set_Screen_HDC(picture_large_);
    // A file that cannot be used has been told of, a failure of the program's own reported;
    // either leaves nothing open.
    if (!Open_Usable_Recording(handler, path)) return;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    handler.Get_Goalline(x1, y1, x2, y2);
    if (x1 > 0 && y1 > 0) g_File_Goal_Line = {x1, y1, x2, y2};
    const int16_t width = handler.Width();
    const int16_t height = handler.Height();
    const bool turned = handler.RGB_Rotated();
    g_Pict_Width = turned ? height : width;
    g_Pict_Height = turned ? width : height;
    m_Rotated_Layout = turned;
    Create_obj_Graphics();
    Set_slider_range(1, std::max(1, Slider_max()));
    Set_Picture_Size();
    if (handler.Num_fields() > Slider_min()) {
      const int32_t fields = handler.QV3_Num_fields();
      if (fields > Max_Field_Number) {
        MsgBox("This recording holds " + std::to_string(fields) + " fields; only the first " +
               std::to_string(Max_Field_Number) + " (10 min 55 s) can be shown!");
      }
      Set_slider_range(1, fields);
    }
    // A file that ends inside its frames (a capture or a copy interrupted) is shown as far as it
    // goes, and the operator is told once where it ends; the file itself is left as it is.
    if (handler.Whole_Frames() < handler.Num_Frames()) {
      MsgBox(path + "\r\nThe recording ends after field " +
             Frame_Number_Text(handler.Last_Whole_Field()) + ": the file holds " +
             std::to_string(handler.Whole_Frames()) + " whole frames of the " +
             std::to_string(handler.Num_Frames()) +
             " its header names. The fields after it show no picture and take no time.");
    }
    Set_slider_value(Slider_min());
    Set_text("Lbl_Frame_size", std::to_string(g_Pict_Width) + "*" + std::to_string(g_Pict_Height) +
                                   (turned ? "R" : ""));
    Set_Focus();
    Update_Form_Caption();
    // The segment count is only shown: one that cannot be read shows as 0.
    int16_t segments = 0;
    Caught([&] { segments = handler.Header().Segments_no(); });
    Set_text("Lbl_filesize",
             std::to_string(segments) + "/" + Megabytes(handler.File_size()) + " MB");
  });
}

void Frm_kanot_2::Load_Lanes_from_File() {
  cls_VideoFile_handler& handler = Handler();
  const int16_t n = handler.Lane_count();
  Empty_Collection(g_Lanes);
  for (int16_t i = 1; i <= n; ++i) {
    Cls_lane lane;
    lane.Lane_number(i);
    lane.Lane_pos_X(15 * i);
    lane.Lane_pos_Y(20 * i);
    g_Lanes.push_back(lane);
  }
  const int16_t start = handler.Start_lane();
  for (int16_t i = 1; i <= n; ++i) {
    Cls_lane& lane = g_Lanes[static_cast<size_t>(i - 1)];
    lane.Lane_number(static_cast<int16_t>(start + i - 1));
    // The header numbers its marks from 0: with 16 lanes there is no element for mark 16. A mark
    // without its position keeps the place it was given above, and the opening goes on.
    int16_t x = 0, y = 0;
    if (Caught([&] {
          x = handler.LaneX(i);
          y = handler.LaneY(i);
        })) {
      lane.Lane_pos_X(x);
      lane.Lane_pos_Y(y);
    }
  }
}

void Frm_kanot_2::item_open_Click() {
  Trace_String("*FK2 item_open_click");
  Handle_Open_File("");
}

void Frm_kanot_2::Start_Association() {
  std::string path = m_Command_Line;
  // One pair of surrounding quotes goes; an ordinary path is taken as it is.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  if (path.empty()) return;
  // A path that names no file gets the opening's own message, not a silent empty window.
  Handle_Open_File(path);
}

void Frm_kanot_2::Open_Dropped_Files(const std::vector<std::string>& files) {
  if (files.empty()) return;
  Handle_Open_File(files.front());
}

void Frm_kanot_2::Close_File() {
  Trapped("Close_file of Form frm_kanot_2", [&] {
    if (!Recording_Open()) return;
    g_Video_File->Close_File();
    Marathon_Recording_Closed();
    g_Video_File->File_name("");
    Set_slider_value(Slider_min());
    m_File_Path.clear();
    Update_Form_Caption();
    Clear_Lane_Results();
    Set_Captions();
    Load_Overlay_Settings();
    Auto_Detect_Recording_Closed();
    Empty_Recording_Facts(*this, Control("Label_heatID"));
  });
}

void Frm_kanot_2::item_close_Click() {
  Trapped("item_close_click of Form Frm_kanot_2", [&] {
    Close_File();
    Frm_results& results = Form<Frm_results>();
    results.Clear_Results();
    results.Clear_Heat_Data();
    Update_Form_Caption();
    // The picture and the closed heat's facts go, whether or not a recording was open.
    Clear_File_Data();
  });
}

void Frm_kanot_2::Clear_File_Data() {
  Trapped("Clear_file_Data of Form frm_kanot_2", [&] {
    picture_large_->Clear();
    P_Large_refresh();
    Empty_Recording_Facts(*this, Control("Label_heatID"));
    QCoreApplication::processEvents();
  });
}

void Frm_kanot_2::Update_Recent_Files() {
  for (int i = 1; i <= 3; ++i) Set_text("item_Open_Newest_" + std::to_string(i), "");
  g_Folders[1] = Read_Ini("Canoe", "last_dir", g_Ini_File, "");
  const std::vector<std::string> list = fso_Youngest_files(g_Folders[1]);
  if (list.empty()) {
    Set_text("item_Open_Newest_0", "[no files]");
    return;
  }
  const int n = Min_Long(static_cast<int32_t>(list.size()), 4);
  for (int j = 1; j <= n; ++j) {
    const std::string& entry = list[static_cast<size_t>(j - 1)];
    const std::string name =
        entry.size() > Youngest_Name_Start ? entry.substr(Youngest_Name_Start) : std::string();
    const std::string item = "item_Open_Newest_" + std::to_string(j - 1);
    Set_text(item, name);
    Set_visible(item, true);
  }
}

void Frm_kanot_2::item_Open_Newest_Click(int Index) {
  Trapped("item_open_newest_Click of Form Frm_kanot_2", [&] {
    const std::string name = Text("item_Open_Newest_" + std::to_string(Index));
    // Neither an empty entry nor the "[no files]" entry names a recording.
    if (name.empty() || name == "[no files]" || name == "-") return;
    Handle_Open_File((std::filesystem::path(g_Folders[1]) / name).string());
  });
}

void Frm_kanot_2::item_open_last_Click() {
  Trace_String("*FK2 item_open_last_Click");
  if (g_Last_Captured_File != "N/A") {
    Handle_Open_File(g_Last_Captured_File);
  } else {
    MsgBox("Sorry, no last capture info stored!");
  }
}

void Frm_kanot_2::Open_last_File() {
  Trace_String("*Open_last_File");
  if (FileExists(g_Last_Captured_File)) {
    if (Get_File_Size(g_Last_Captured_File) > 1048575) {
      Handle_Open_File(g_Last_Captured_File);
    } else {
      MsgBox("Empty file!");
    }
  } else {
    MsgBox("No last file known!");
  }
}

bool Frm_kanot_2::Check_File_Open() {
  bool open = false;
  Trapped("Check_File_Open of Form frm_kanot_2", [&] {
    if (Recording_Open()) {
      open = true;
    } else {
      MsgBox("No file open!");
    }
  });
  return open;
}

}  // namespace zv
