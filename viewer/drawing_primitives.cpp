/*
 * Paints lines, ellipses, rectangles and text on a surface through an Api_DC. The shape routines
 * work out pixels themselves and write them through Put, which drops those outside the surface;
 * text goes through the surface's QPainter instead. The Draw_Styled_ routines select a temporary
 * pen, and for filled shapes a brush, call the matching _Between routine and put the previous ones
 * back. Colours carry red in the lowest byte.
 */
#include "viewer/drawing_primitives.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "recording/surface_dc.h"

namespace zv {

namespace {

// A dotted pen paints this many pixels, then leaves as many.
constexpr int32_t Dot_Length = 3;

void Put(const Surface_DC& dc, int32_t x, int32_t y, int32_t colour) {
  if (!dc.Bits() || x < 0 || y < 0 || x >= dc.Width() || y >= dc.Height()) return;
  // Rows are stored bottom up with three bytes a pixel: in a surface 100 high, y 0 is the row at
  // index 99.
  uint8_t* p = dc.Bits() + static_cast<ptrdiff_t>(dc.Height() - 1 - y) * dc.Stride() + 3 * x;
  const auto c = static_cast<uint32_t>(colour);
  // The bytes in memory run blue, green, red, the reverse of the colour value's order from its low
  // byte.
  p[0] = static_cast<uint8_t>((c >> 16) & 0xFF);
  p[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
  p[2] = static_cast<uint8_t>(c & 0xFF);
}

// One row of pixels from x0 to x1 - 1, clipped to the surface.
void Put_Run(const Surface_DC& dc, int32_t x0, int32_t x1, int32_t y, int32_t colour) {
  if (!dc.Bits() || y < 0 || y >= dc.Height()) return;
  // Clipping before the loop keeps a run that reaches far outside from costing a step for each
  // unseen pixel.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, dc.Width());
  for (int32_t x = x0; x < x1; ++x) Put(dc, x, y, colour);
}

// The box from two corners in either order: left, top inclusive, right, bottom exclusive.
struct Box {
  int32_t left, top, right, bottom;
};
Box Box_Of(const Point_API& a, const Point_API& b) {
  return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Arial of the cell height, stretched to the mean character width asked for; made once for each
// size, as the lane marks draw their numbers at every redraw.
const QFont& Mark_Font(int32_t height, int32_t width) {
  // Entries are never removed, and a map does not move its elements when it grows, so the
  // references handed out stay valid.
  static std::map<std::pair<int32_t, int32_t>, QFont> fonts;
  auto it = fonts.find({height, width});
  if (it != fonts.end()) return it->second;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(height, 1));
  font.setWeight(QFont::DemiBold);
  font.setStyleStrategy(QFont::NoAntialias);
  const int natural = QFontMetrics(font).averageCharWidth();
  // Stretch is a percentage of the natural width: with a natural 9 and 6 asked for, 100 * 6 / 9
  // gives 66. A width of 0 leaves the font as it is.
  if (natural > 0 && width > 0) font.setStretch(std::clamp(100 * width / natural, 1, 4000));
  return fonts.emplace(std::pair{height, width}, font).first->second;
}

}  // namespace

Api_Brush Select_Brush(Api_DC& hDC, int32_t colour, int32_t hatch, int32_t style,
                       Api_Brush& previous) {
  previous = hDC.brush;
  hDC.brush = Api_Brush{style, colour, hatch};
  return hDC.brush;
}

Api_Pen Select_Pen(Api_DC& hDC, int32_t style, int32_t width, int32_t colour, Api_Pen& previous) {
  previous = hDC.pen;
  hDC.pen = Api_Pen{style, width, colour};
  return hDC.pen;
}

// Brushes are plain values here, so the created one needs no release and its parameter goes
// unused.
void Unselect_Delete(Api_DC& hDC, const Api_Brush&, const Api_Brush& previous) {
  hDC.brush = previous;
}

void Unselect_Delete(Api_DC& hDC, const Api_Pen&, const Api_Pen& previous) { hDC.pen = previous; }

int32_t Line_Between(Api_DC& hDC, const Point_API& first, const Point_API& second) {
  if (!hDC.surface) return 0;
  const Surface_DC& dc = *hDC.surface;
  // Integer line stepping: dy is kept negative and err holds the balance between the axes. From
  // (0,0) to (5,2) it paints (0,0), (1,0), (2,1), (3,1) and (4,2).
  const int32_t dx = std::abs(second.x - first.x), sx = first.x < second.x ? 1 : -1;
  const int32_t dy = -std::abs(second.y - first.y), sy = first.y < second.y ? 1 : -1;
  // Each point becomes a square of the pen's width. Width 3 reaches one pixel to every side; width
  // 2 has half 0 and grows to the right and down only.
  const int32_t half = (hDC.pen.width - 1) / 2;
  const int32_t across = std::max(hDC.pen.width, 1);
  int32_t err = dx + dy;
  int32_t x = first.x, y = first.y;
  int32_t step = 0;
  // The last point is not painted.
  while (x != second.x || y != second.y) {
    // Dots are counted in steps, not in distance: steps 0 to 2 are on, 3 to 5 off, 6 to 8 on. A
    // slanted line's dots are thus longer than a level one's.
    const bool on = hDC.pen.style != pen_style::Dot || (step / Dot_Length) % 2 == 0;
    if (on || !hDC.transparent_background) {
      const int32_t colour = on ? hDC.pen.colour : hDC.background_colour;
      for (int32_t j = 0; j < across; ++j) {
        for (int32_t i = 0; i < across; ++i) Put(dc, x - half + i, y - half + j, colour);
      }
    }
    ++step;
    // Taken once before err changes, so both axes are judged on the same value and a step can go
    // diagonally.
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return 1;
}

int32_t Ellipse_Between(Api_DC& hDC, const Point_API& first, const Point_API& second) {
  if (!hDC.surface) return 0;
  const Surface_DC& dc = *hDC.surface;
  const Box b = Box_Of(first, second);
  const double a_out = (b.right - b.left) / 2.0, b_out = (b.bottom - b.top) / 2.0;
  // A box without area still counts as drawn, and leaving here keeps the divisions below from
  // dividing by zero.
  if (a_out <= 0 || b_out <= 0) return 1;
  const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  const double pen = std::max(hDC.pen.width, 1);
  // The outline lies wholly inside the box. For a box 25 wide and high with pen 2 the radii are
  // 12.5 and 10.5, so on the middle row columns 0 and 1 take the pen and column 2 the brush.
  const double a_in = a_out - pen, b_in = b_out - pen;
  // Any style but Hollow fills solidly; the hatch value plays no part.
  const bool fill = hDC.brush.style != brush_style::Hollow;
  for (int32_t y = b.top; y < b.bottom; ++y) {
    // Pixels are judged at their centres, hence the half added.
    const double py = y + 0.5 - cy;
    for (int32_t x = b.left; x < b.right; ++x) {
      const double px = x + 0.5 - cx;
      const double outer = (px * px) / (a_out * a_out) + (py * py) / (b_out * b_out);
      if (outer > 1.0) continue;
      const bool inner =
          a_in > 0 && b_in > 0 && (px * px) / (a_in * a_in) + (py * py) / (b_in * b_in) <= 1.0;
      // When the pen is too thick to leave an inner ellipse, the whole shape takes the pen's
      // colour.
      if (!inner) {
        Put(dc, x, y, hDC.pen.colour);
      } else if (fill) {
        Put(dc, x, y, hDC.brush.colour);
      }
    }
  }
  return 1;
}

int32_t Rectangle_Between(Api_DC& hDC, const Point_API& first, const Point_API& second) {
  if (!hDC.surface) return 0;
  const Surface_DC& dc = *hDC.surface;
  const Box b = Box_Of(first, second);
  if (b.right <= b.left || b.bottom <= b.top) return 1;
  const int32_t pen = std::max(hDC.pen.width, 1);
  const bool fill = hDC.brush.style != brush_style::Hollow;
  for (int32_t y = b.top; y < b.bottom; ++y) {
    // In a box no higher than two pens every row is an edge row, so no fill appears.
    const bool edge_row = y < b.top + pen || y >= b.bottom - pen;
    if (edge_row) {
      Put_Run(dc, b.left, b.right, y, hDC.pen.colour);
      continue;
    }
    Put_Run(dc, b.left, std::min(b.left + pen, b.right), y, hDC.pen.colour);
    if (fill) Put_Run(dc, b.left + pen, b.right - pen, y, hDC.brush.colour);
    // The right edge never starts before the left one ends. With a box 3 wide and pen 2, the left
    // takes columns 0 and 1, the right column 2, and the fill run between is empty.
    Put_Run(dc, std::max(b.right - pen, b.left + pen), b.right, y, hDC.pen.colour);
  }
  return 1;
}

int32_t Draw_Styled_Line(Api_DC& hDC, const Point_API& first, const Point_API& second,
                         int32_t pen_style, int32_t pen_width, int32_t pen_colour) {
  Api_Pen previous;
  const Api_Pen made = Select_Pen(hDC, pen_style, pen_width, pen_colour, previous);
  const int32_t result = Line_Between(hDC, first, second);
  Unselect_Delete(hDC, made, previous);
  return result;
}

namespace {

// Draws a filled shape with its own brush and pen, then hands the device context its previous
// ones back, so a caller's selection survives the drawing.
int32_t Draw_Filled_Shape(Api_DC& hDC, const Point_API& first, const Point_API& second,
                          int32_t (*shape)(Api_DC&, const Point_API&, const Point_API&),
                          int32_t brush_colour, int32_t hatch, int32_t brush_style,
                          int32_t pen_style, int32_t pen_width, int32_t pen_colour) {
  Api_Brush previous_brush;
  Api_Pen previous_pen;
  const Api_Brush brush = Select_Brush(hDC, brush_colour, hatch, brush_style, previous_brush);
  const Api_Pen pen = Select_Pen(hDC, pen_style, pen_width, pen_colour, previous_pen);
  // The shape reads its pen and brush from hDC, so both must be selected before this call and
  // restored only after it.
  const int32_t result = shape(hDC, first, second);
  Unselect_Delete(hDC, brush, previous_brush);
  Unselect_Delete(hDC, pen, previous_pen);
  return result;
}

}  // namespace

int32_t Draw_Styled_Ellipse(Api_DC& hDC, const Point_API& first, const Point_API& second,
                            int32_t brush_colour, int32_t hatch, int32_t brush_style,
                            int32_t pen_style, int32_t pen_width, int32_t pen_colour) {
  return Draw_Filled_Shape(hDC, first, second, Ellipse_Between, brush_colour, hatch, brush_style,
                           pen_style, pen_width, pen_colour);
}

int32_t Draw_Styled_Rectangle(Api_DC& hDC, const Point_API& first, const Point_API& second,
                              int32_t brush_colour, int32_t hatch, int32_t brush_style,
                              int32_t pen_style, int32_t pen_width, int32_t pen_colour) {
  return Draw_Filled_Shape(hDC, first, second, Rectangle_Between, brush_colour, hatch, brush_style,
                           pen_style, pen_width, pen_colour);
}

void Draw_Centred_Text(Api_DC& hDC, const QRect& box, const std::string& text, int32_t height,
                       int32_t width) {
  if (!hDC.surface || !hDC.surface->Bits()) return;
  QPainter& painter = hDC.surface->Painter();
  // The painter belongs to the surface, so its font, pen and background are saved here and
  // restored for whoever draws next.
  painter.save();
  painter.setFont(Mark_Font(height, width));
  painter.setPen(Colour_To_QColor(hDC.text_colour));
  painter.setBackgroundMode(hDC.transparent_background ? Qt::TransparentMode : Qt::OpaqueMode);
  painter.setBackground(Colour_To_QColor(hDC.background_colour));
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
  painter.restore();
}

}  // namespace zv
