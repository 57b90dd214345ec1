// Field display and the elapsed time of the field on screen.
#include "viewer/viewer.h"

namespace zv {

void Slider_play_Scroll() {}
void Update_Frame_Time() {}
void P_Large_refresh() {
  if (g_Viewer_window) g_Viewer_window->Picture_refresh();
}
void Redraw_Field() {}
void SliderPlay_Focus() {
  if (g_Viewer_window && g_Viewer_window->Slider_visible()) g_Viewer_window->Slider_set_focus();
}
void Set_Focus() { SliderPlay_Focus(); }
void MouseWheel(int, int, int, int) {}
void Lbl_delta_time_Click() {}
void Set_Timing_Framecount() {}
void Set_Timing_Frametimestamp() {}

}  // namespace zv
