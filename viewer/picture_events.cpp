// Keys on the slider and the mouse on the picture.
#include "viewer/viewer_events.h"
#include "viewer/zoom.h"

namespace zv {

bool Slider_play_KeyDown(int, int) { return false; }
void Picture_large_MouseDown(int, int, float, float) {}
void Picture_large_MouseMove(int Button, int Shift, float X, float Y) {
  Zoom_Picture_MouseMove(Button, Shift, X, Y);
}
void Picture_large_MouseUp(int, int, float, float) {}

}  // namespace zv
