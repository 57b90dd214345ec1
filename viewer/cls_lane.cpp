/*
 * Tests whether a point hits a lane mark and paints the mark. Draw_lane takes the circle's colours
 * from time_, draws the circle and its number, then reuses the point fields for the dotted line,
 * which Do_DrawDCLine_lane reads from them. The fields therefore have to be set before each of
 * those calls.
 */
#include "viewer/cls_lane.h"

#include <QRect>
#include <string>

#include "core/globals.h"
#include "platform/vb_convert.h"
#include "viewer/drawing_primitives.h"
#include "viewer/lane_result.h"

namespace zv {

namespace {

constexpr float Half_Mark = 12.5f;
constexpr int32_t Mark_Size = 25;

constexpr int32_t RGB(int r, int g, int b) { return r | g << 8 | b << 16; }

}  // namespace

bool Cls_lane::Within(float X, float Y) const {
  const auto x = static_cast<float>(x_);
  const auto y = static_cast<float>(y_);
  return x - Half_Mark < X && X < x + Half_Mark && y - Half_Mark < Y && Y < y + Half_Mark;
}

void Cls_lane::Draw_lane(Api_DC& hDC, bool flipped) {
  // The half pixel leaves the choice of column to CLng's rounding; adding Mark_Size to the rounded
  // corner, rather than rounding the far corner too, keeps the box exactly 25 wide.
  const int32_t L = CLng(static_cast<double>(static_cast<float>(x_) - Half_Mark));
  const int32_t T = CLng(static_cast<double>(static_cast<float>(y_) - Half_Mark));
  const int32_t R = L + Mark_Size;
  const int32_t B = T + Mark_Size;
  point1_x_ = L;
  point1_y_ = T;
  point2_x_ = R;
  point2_y_ = B;
  // QRect built from two points includes both of them, hence the -1 on the right and bottom.
  const QRect text_box(QPoint(L, T + 2), QPoint(R - 1, B - 1));

  int32_t brush = RGB(255, 255, 255);
  int32_t pen = RGB(0, 0, 0);
  if (time_ == 0 || time_ == Time_None) {
    brush = RGB(200, 200, 200);
    pen = RGB(120, 120, 120);
    hDC.text_colour = pen;
    hDC.transparent_background = true;
  } else if (time_ >= 1 && time_ <= 100000000) {
    pen = RGB(0, 0, 255);
    hDC.text_colour = pen;
  } else if (time_ >= Time_DSQ && time_ < Time_None) {
    pen = RGB(255, 0, 0);
    hDC.text_colour = pen;
  }
  Draw_Styled_Ellipse(hDC, Point_API{point1_x_, point1_y_}, Point_API{point2_x_, point2_y_}, brush,
                      8, brush_style::Solid, pen_style::Solid, 2, pen);
  hDC.background_colour = RGB(255, 255, 255);

  const std::string number = std::to_string(lane_number_);
  if (number.size() == 1) {
    Draw_Centred_Text(hDC, text_box, number, 18, 8);
  } else {
    Draw_Centred_Text(hDC, text_box, number, 14, 6);
  }

  // Back from the right edge by half a mark, so the line starts near the circle's middle column.
  point2_x_ = CLng(static_cast<double>(static_cast<float>(R) - Half_Mark));
  point1_x_ = flipped ? point2_x_ - g_Lane_Line_Length : point2_x_ + g_Lane_Line_Length;
  // Three lines of width 1 start at the same column, so their dots line up into one thick dotted
  // line.
  for (const int32_t row : {B, B - 1, B + 1}) {
    point1_y_ = row;
    point2_y_ = row;
    Do_DrawDCLine_lane(hDC);
  }
}

void Cls_lane::Do_DrawDCLine_lane(Api_DC& hDC) {
  Draw_Styled_Line(hDC, Point_API{point1_x_, point1_y_}, Point_API{point2_x_, point2_y_},
                   pen_style::Dot, 1, RGB(255, 0, 0));
}

}  // namespace zv
