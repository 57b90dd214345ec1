// Keys on the slider and the mouse on the picture.
#include <cstdint>
#include <string>

#include "core/error_trap.h"
#include "core/key_states.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "viewer/auto_detect.h"
#include "viewer/form_auto_detect.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"
#include "viewer/zoom.h"

namespace zv {

namespace {

constexpr int Shift_Ctrl = 2;
constexpr int Shift_Alt = 4;

// F1 on the picture: the top delimiter at the clicked row, written into the recording. The row
// is written as a whole number, so the header reads back the same under every locale; the
// operator is told it is set only once the file holds it.
void Set_Top_Delimiter(cls_VideoFile_handler& file, float py) {
  if (Recording_Read_Only(file)) {
    MsgBox("File is read-only!", vbOKOnly);
    return;
  }
  if (Recording_Gone_Said(file)) return;
  const std::string text = std::to_string(CInt(static_cast<double>(py)));
  const std::string before = file.Hdr_spare1();
  file.Hdr_spare1(text);
  file.Write_XML_Header();
  if (Top_Delimiter_In_File(file) != text) {
    file.Hdr_spare1(before);
    QVK_Error_Handler("The top delimiter could not be stored in the recording " + file.File_name(),
                      vberr::Path_File_Access_Error, 0,
                      "Picture_large_MouseDown of Form frm_kanot_2");
    return;
  }
  MsgBox("Top delimiter set at Y= " + text, vbOKOnly);
  System_Beep();
  file.Read_Top_Delimiter();
  New_Graphics();
}

void Show_Finish_Field(int32_t field) {
  g_Viewer_window->Set_slider_value(field);
  Slider_play_Scroll();
  Set_Focus();
}

}  // namespace

bool Slider_play_KeyDown(int KeyCode, int Shift) {
  if (!g_Viewer_window) return false;
  const std::optional<int16_t> lane = Lane_Of_Key(KeyCode);
  if (!lane) return false;
  Trapped("Slider_play_KeyDown of Form frm_kanot_2", [&] {
    if (Alt_Down() || (Shift & Shift_Alt) != 0) {
      Show_Finish_Field(Go_to_Goal_field(Lane_To_Place(*lane)));
    } else if (Ctrl_Down() || (Shift & Shift_Ctrl) != 0) {
      Show_Finish_Field(Go_to_Goal_field(*lane));
    } else {
      Attach_Time(*lane, 0, false);
    }
  });
  // The key still reaches the slider, which does nothing with it.
  return false;
}

void Picture_large_MouseDown(int Button, int, float X, float Y) {
  if (!g_Viewer_window || !g_Video_File || !g_Video_File->File_open()) return;
  Trapped("Picture_large_MouseDown of Form frm_kanot_2", [&] {
    cls_VideoFile_handler& file = *g_Video_File;
    if (Button == 1 && m_Zoom_Mode) {
      m_Zoom_X = X;
      m_Zoom_Y = Y;
      DO_RGB_Zoom();
      return;
    }
    Set_Focus();
    const float px = X / m_Display_Scale / m_Current_X_stretch;
    const float py = Y / m_Display_Scale;
    if (F1_Down()) {
      Set_Top_Delimiter(file, py);
      return;
    }
    Check_within_lanes(px, py);
    if (!file.Lanes_locked()) return;
    if (F_Key_Down() && g_Current_Lane >= 0) Attach_Time(g_Current_Lane, 0, false);
    if (Button == 1 && g_Current_Lane >= 0) {
      const int16_t place = Lane_To_Place(g_Current_Lane);
      if (place > 0) {
        Show_Finish_Field(Go_to_Goal_field(place));
        g_Viewer_window->Print_Place_string(std::to_string(place));
      }
    } else if (Button == 2 && g_Current_Lane >= 0) {
      g_Popup_Lane = g_Current_Lane;
      g_Viewer_window->Popup_menu_Result();
    }
  });
}

void Picture_large_MouseMove(int Button, int Shift, float X, float Y) {
  Zoom_Picture_MouseMove(Button, Shift, X, Y);
  // The pixel under the mouse, shown in the auto-detect window while it is up.
  if (Form_Auto_detect* form = Auto_Detect_Form_If_Loaded(); form && form->isVisible()) {
    Trapped("Picture_large_MouseMove of Form Frm_kanot_2", [&] { Test_Pixel(X, Y); });
  }
}

// The focus goes back to the slider so the lane and arrow keys work right after a click.
void Picture_large_MouseUp(int, int, float, float) {
  Trapped("Picture_large_MouseUp of Form frm_kanot_2", [] {
    Set_Focus();
    if (!m_Zoom_Mode) g_Current_Lane = -1;
  });
}

}  // namespace zv
