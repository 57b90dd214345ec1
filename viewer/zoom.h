#pragma once
// The zoom box: with "Zoom" on, a box whose top-left corner is the last left-button position on
// the picture shows the field and the overlay under it stretched two times horizontally, framed
// in thick yellow. The mode and the corner are in viewer.h (m_Zoom_Mode, m_Zoom_X, m_Zoom_Y).

#include <QRect>
#include <cstdint>

namespace zv {

// Where the zoom box goes for a picture box of scale width `scale_width`: the box W x H at the
// corner (W = half the scale width, H = 0.7 W, both rounded half to even), and the field-surface
// rectangle it magnifies: half as wide as the box, as high, at the corner divided by the display
// scale.
struct Zoom_Geometry {
  QRect box;
  QRect source;
};
Zoom_Geometry Zoom_Box_Geometry(double scale_width, float zoom_x, float zoom_y,
                                float display_scale);

// The last mouse position over the picture, in picture-box units.
inline float Picture_large_Last_X = 0;
inline float Picture_large_Last_Y = 0;
// The zoom box last drawn (left, top, width, height); empty until one is drawn.
inline QRect m_Zoom_Rect;

// True when the point lies strictly inside m_Zoom_Rect.
bool Within_Zoom(float X, float Y);
// Draws the field at the slider's value again and copies an unscaled strip of the field back at
// the zoom corner while zoom is on (after an option change); the zoom box itself follows with the
// next field shown.
void Refresh_picture();

// The picture's mouse as zoom sees it. A move records the position, shows the magnifier over the
// zoom box while a button is held, and with the left button alone moves the box to the mouse.
void Zoom_Picture_MouseMove(int Button, int Shift, float X, float Y);

}  // namespace zv
