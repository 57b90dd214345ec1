#pragma once
// The overlay's drawing calls (module modAPIDraw): brushes, pens, lines, ellipses and
// rectangles drawn straight into a surface's bytes, with the rules of the original's device
// context: a rectangle or ellipse covers its box without the right column and the bottom row, a
// line does not paint its last point, a dotted pen paints 3 pixels and skips 3, and the gaps of a
// dotted line take the background colour unless the background mode is transparent.
//
// Api_DC stands for a device context over a surface: the pen and brush selected into it, its
// background mode and colour and its text colour. They stay as set between calls, as they did on
// the original's device contexts.

#include <cstdint>
#include <string>

class QRect;

namespace zv {

class Surface_DC;

// The point record of the drawing calls.
struct Point_API {
  int32_t x = 0;
  int32_t y = 0;
};

namespace brush_style {
inline constexpr int32_t Solid = 0;
inline constexpr int32_t Hollow = 1;
}  // namespace brush_style
namespace pen_style {
inline constexpr int32_t Solid = 0;
inline constexpr int32_t Dot = 2;
}  // namespace pen_style

struct Api_Brush {
  int32_t style = brush_style::Solid;
  int32_t colour = 0xFFFFFF;
  int32_t hatch = 0;
};

struct Api_Pen {
  int32_t style = pen_style::Solid;
  int32_t width = 1;
  int32_t colour = 0;
};

struct Api_DC {
  explicit Api_DC(Surface_DC* surface_ = nullptr) : surface(surface_) {}
  Surface_DC* surface;
  Api_Pen pen;
  Api_Brush brush;
  bool transparent_background = false;  // SetBkMode TRANSPARENT; opaque at creation
  int32_t background_colour = 0xFFFFFF;
  int32_t text_colour = 0;
};

// Select_Brush and Select_Pen select a new brush or pen into the context and hand back the one
// it had in previous; Unselect_Delete puts the previous one back.
Api_Brush Select_Brush(Api_DC& hDC, int32_t colour, int32_t hatch, int32_t style,
                       Api_Brush& previous);
Api_Pen Select_Pen(Api_DC& hDC, int32_t style, int32_t width, int32_t colour, Api_Pen& previous);
void Unselect_Delete(Api_DC& hDC, const Api_Brush& created, const Api_Brush& previous);
void Unselect_Delete(Api_DC& hDC, const Api_Pen& created, const Api_Pen& previous);

// With the context's pen and brush. Each gives 1 when something could be drawn on (the context
// has a surface), 0 otherwise.
int32_t Line_Between(Api_DC& hDC, const Point_API& first, const Point_API& second);
int32_t Ellipse_Between(Api_DC& hDC, const Point_API& first, const Point_API& second);
int32_t Rectangle_Between(Api_DC& hDC, const Point_API& first, const Point_API& second);

// A pen (and brush) made for the one call, and the context's own put back after it.
int32_t Draw_Styled_Line(Api_DC& hDC, const Point_API& first, const Point_API& second,
                         int32_t pen_style, int32_t pen_width, int32_t pen_colour);
int32_t Draw_Styled_Ellipse(Api_DC& hDC, const Point_API& first, const Point_API& second,
                            int32_t brush_colour, int32_t hatch, int32_t brush_style,
                            int32_t pen_style, int32_t pen_width, int32_t pen_colour);
int32_t Draw_Styled_Rectangle(Api_DC& hDC, const Point_API& first, const Point_API& second,
                              int32_t brush_colour, int32_t hatch, int32_t brush_style,
                              int32_t pen_style, int32_t pen_width, int32_t pen_colour);

// A text on one line, centred both ways in the rectangle, in the context's text colour, on its
// background colour unless the background is transparent. The font is Arial of the given cell
// height and mean character width, weight 600, drawn without smoothing.
void Draw_Centred_Text(Api_DC& hDC, const QRect& box, const std::string& text, int32_t height,
                       int32_t width);

}  // namespace zv
